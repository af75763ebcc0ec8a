// Rigidbody: puts its object (and the colliders on it and below it) under the physics world.
//
// A dynamic body owns its world pose: after every step the world writes the pose back to the
// transform, and re-parenting never moves it; a transform moved by game code between steps
// teleports the body (velocity kept). A kinematic body follows its transform every step and
// pushes dynamic bodies. A dynamic body below a kinematic body's object rides with it: the
// carrier's moves take it along without also pushing it, and its velocity is relative to the
// carrier; other bodies push it as usual. Centre of mass and inertia come from the colliders'
// shapes. Drag is a per-second coefficient: speed falls by exp(-drag * t). Angular velocity is in
// radians per second. Forces added between steps act in the next step.
#pragma once

#include <memory>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace platform {

class PhysicsWorld;

namespace detail {
struct BodyState;
struct WorldImpl;
}  // namespace detail

enum class ForceMode { kForce, kAcceleration, kImpulse, kVelocityChange };
enum class CollisionDetectionMode { kDiscrete, kContinuous };

class Rigidbody : public Component {
  PLATFORM_COMPONENT(Rigidbody)

 public:
  Rigidbody();
  // Copies the design data (mass, drag, flags), not the motion.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float Mass() const { return _mass; }
  // Values <= 0 log an error and keep the mass.
  void SetMass(float mass);
  float Drag() const { return _drag; }
  void SetDrag(float drag);  // clamped to >= 0
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);  // clamped to >= 0
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool use);
  bool IsKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool kinematic);
  CollisionDetectionMode GetCollisionDetectionMode() const { return _detection; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  Vector3 Velocity() const;
  void SetVelocity(const Vector3& velocity);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(const Vector3& radiansPerSecond);
  // Velocity of the body at a world point.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  // Pose of the body's object as the world sees it.
  Vector3 Position() const;
  Quaternion Rotation() const;
  // Kinematic: reach the pose in the next step (pushing what is in the way). Dynamic: teleport.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  // Centre of mass from the object's position, along the object's (rotated, unscaled) axes.
  Vector3 CenterOfMass() const;
  Vector3 WorldCenterOfMass() const;
  // Principal moments of inertia (diagonal); the principal axes are the object's axes.
  Vector3 InertiaTensor() const;
  Quaternion InertiaTensorRotation() const { return Quaternion::Identity; }

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::kForce);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::kForce);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                          ForceMode mode = ForceMode::kForce);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::kForce);
  void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::kForce);

  void WakeUp();
  void Sleep();
  bool IsSleeping() const;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnRemove() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  friend struct detail::WorldImpl;

  detail::BodyState* State() const;

  float _mass = 1.0f;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
  bool _useGravity = true;
  bool _isKinematic = false;
  CollisionDetectionMode _detection = CollisionDetectionMode::kDiscrete;
  mutable std::unique_ptr<detail::BodyState> _state;
};

}  // namespace platform
