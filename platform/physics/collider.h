// Collider: the base of every collision shape on a scene object.
//
// A collider belongs to the nearest Rigidbody on its own object or a parent (AttachedRigidbody),
// else it is static. It takes part in the physics world while it is active and enabled; a
// trigger only reports contacts (OnContactEnter/Stay/Exit) and never pushes. Switching a
// collider (or its trigger flag) on reports enter for what it already overlaps at the next step;
// switching it off or destroying it reports no exit. Shapes follow the lossy scale of their
// object; a small margin (MARGIN) suits objects of a few centimetres.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/math/bounds.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace platform {

class Rigidbody;
class PhysicsWorld;

namespace detail {
struct ColliderState;
struct ShapeBuild;
struct WorldImpl;
}  // namespace detail

class Collider : public Component {
 public:
  static constexpr float MARGIN = 0.002f;

  Collider();
  Collider(const Collider& other);
  ~Collider() override;

  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);

  // The body this collider moves with, or null (static, or not in the world).
  Rigidbody* AttachedRigidbody() const;
  // World-space axis-aligned bounds (of the object's position when not in the world).
  Bounds GetBounds() const;
  // The point of the collider nearest to `position` (the position itself when inside).
  Vector3 ClosestPoint(const Vector3& position) const;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnRemove() override;

 protected:
  // Builds the shape for the object's current lossy scale into `out`; false when the collider
  // has no valid shape (the collider then touches nothing).
  virtual bool BuildShape(const Vector3& scale, detail::ShapeBuild& out) const = 0;
  // Nearest point in the collider object's local (scaled) space.
  virtual Vector3 ClosestLocalPoint(const Vector3& local, const Vector3& scale) const = 0;
  // Design data changed: rebuild the shape at the next step.
  void MarkShapeDirty();
  // For mesh colliders: the mesh changed since the shape was built.
  virtual bool ShapeOutdated() const { return false; }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  friend struct detail::WorldImpl;

  bool _isTrigger = false;
  std::unique_ptr<detail::ColliderState> _state;
};

}  // namespace platform
