// Transform: the pose of a scene object and its place in the hierarchy.
//
// Local position, rotation and scale are relative to the parent; world values are computed
// through the parents on demand. SetParent keeps the world pose by default (as does
// Instantiate with keepWorldPose); with keepWorldPose = false the local values stay. The
// transform owns its children (the scene objects below it); the hierarchy of a template stays
// within templates and that of a live scene within live scenes.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/object.h"

namespace platform {

class GameObject;
namespace detail {
class World;
}

class Transform {
 public:
  explicit Transform(GameObject* owner);
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  GameObject& GetGameObject() const { return *_owner; }
  // For Handle<Transform>: the transform lives and dies with its object.
  bool IsDestroyed() const;
  const ObjectId& Id() const;

  // Local pose.
  const Vector3& LocalPosition() const { return _localPosition; }
  void SetLocalPosition(const Vector3& p) { _localPosition = p; }
  const Quaternion& LocalRotation() const { return _localRotation; }
  void SetLocalRotation(const Quaternion& r) { _localRotation = r; }
  const Vector3& LocalScale() const { return _localScale; }
  void SetLocalScale(const Vector3& s) { _localScale = s; }
  Vector3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);

  // World pose.
  Vector3 Position() const;
  void SetPosition(const Vector3& p);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& r);
  Vector3 EulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
  // World scale, exact for unrotated hierarchies (like any lossy scale).
  Vector3 LossyScale() const;

  // Axes in world space.
  Vector3 Right() const;
  Vector3 Up() const;
  Vector3 Forward() const;

  // Points get position, rotation and scale; vectors rotation and scale; directions rotation.
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 TransformVector(const Vector3& local) const;
  Vector3 TransformDirection(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 InverseTransformVector(const Vector3& world) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;
  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const;

  void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
  // Rotates so that Forward() points at `target` (world), with `up` as the up hint.
  void LookAt(const Vector3& target, const Vector3& up);
  // Identity local pose (position 0, rotation identity, scale 1).
  void ResetLocal();

  // Hierarchy.
  Transform* Parent() const { return _parent; }
  Transform& Root();
  // Re-parents (nullptr: root of the object's scene). Refused with an error when it would make a
  // cycle, mix a template with a live scene, or the object is destroyed.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  std::size_t ChildCount() const { return _children.size(); }
  // nullptr (with an error) when out of range.
  Transform* GetChild(std::size_t index) const;
  // Direct child by name, or a path "a/b/c" of names.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);  // clamped to the last place
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Destroys every child (deferred, like Destroy).
  void DestroyChildren();

 private:
  friend class GameObject;
  friend class Scene;
  friend class detail::World;

  GameObject* _owner;
  Transform* _parent = nullptr;
  std::vector<std::unique_ptr<GameObject>> _children;
  Vector3 _localPosition{0.0f, 0.0f, 0.0f};
  Quaternion _localRotation{0.0f, 0.0f, 0.0f, 1.0f};
  Vector3 _localScale{1.0f, 1.0f, 1.0f};
};

}  // namespace platform
