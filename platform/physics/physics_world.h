// PhysicsWorld: the Bullet world behind colliders and bodies, stepped by the engine.
//
// One world per engine, made on first use and registered with Engine::SetPhysicsWorld; game
// code reaches it through Physics, Rigidbody and Collider only. A collider's shape is built at
// the next step or query after it changes, not when it is switched on. Each Step: pick up layer,
// scale and transform changes, integrate, write dynamic poses back, then report contacts (enter
// / stay / exit for triggers, enter / exit for collisions) to the components of both objects,
// and of their bodies' objects when those differ.
//
// Report order depends only on object ids, never on addresses: first the enters and stays, then
// the exits, each group sorted by the pair's (lower id, higher id); within a pair the collider
// with the lower id hears first. Ids compare by slot, then generation.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/math/ray.h"
#include "platform/physics/collision.h"
#include "platform/scene/physics_world.h"

namespace platform {

class Collider;
class Rigidbody;

namespace detail {
struct WorldImpl;
}

class PhysicsWorld final : public IPhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the current engine, made and registered on first use; null without an engine.
  static PhysicsWorld* Get();
  // The world of the current engine if it has been made.
  static PhysicsWorld* Existing();

  void Step(float fixedDeltaTime) override;

  bool Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers, RaycastHit* hit,
               std::vector<RaycastHit>* all);
  void SetIgnore(Collider* a, Collider* b, bool ignore);
  bool IsIgnored(const Collider* a, const Collider* b) const;

  std::size_t ColliderCount() const;
  std::size_t BodyCount() const;
  // Collider shapes built so far (diagnostics: shapes are built lazily, once per change).
  std::size_t ShapeBuildCount() const;

  // Component side.
  void Add(Collider* collider);
  void Remove(Collider* collider);
  void Add(Rigidbody* body);
  void Remove(Rigidbody* body);
  void MarkAttachmentsDirty();
  // Every pair is filtered again at the next step (layer matrix changed).
  void RefilterAll();
  // Brings attachments and the body's shape up to date (queries between steps).
  void Prepare(Rigidbody* body);
  void OnTriggerChanged(Collider* collider);
  void OnKinematicChanged(Rigidbody* body);

  detail::WorldImpl& Impl() { return *_impl; }

 private:
  std::unique_ptr<detail::WorldImpl> _impl;
};

}  // namespace platform
