// Internal to platform/physics: the Bullet objects behind colliders and bodies.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace platform {

class Collider;
class Rigidbody;
class PhysicsWorld;

namespace detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// What a Bullet collision object stands for.
struct ObjectRef {
  Collider* collider = nullptr;  // a collider with its own collision object
  Rigidbody* body = nullptr;     // a body (its colliders are compound children)
};

// One built shape: the shape in the collider's frame (offset from its object, scaled).
struct ShapeBuild {
  bool needConvex = false;  // in: the shape moves with a dynamic body
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> triangles;  // storage of a triangle-mesh shape
  Vector3 offset;                             // shape origin in object space (scaled)
  Quaternion rotation;                        // shape rotation in object space
  Vector3 centroid;                           // volume centre in object space (scaled)
  float volume = 0.0f;
};

struct ColliderState {
  PhysicsWorld* world = nullptr;
  Rigidbody* body = nullptr;  // attached body
  int childIndex = -1;        // index in the body's compound
  ShapeBuild build;
  bool hasShape = false;
  bool shapeDirty = true;
  Vector3 builtScale{1.0f, 1.0f, 1.0f};
  int layer = 0;
  std::unique_ptr<btCollisionObject> object;  // own object (static or trigger)
  ObjectRef ref;
  Vector3 lastPosition;
  Quaternion lastRotation;
  // Pose relative to the attached body's object when it is a compound child.
  Vector3 relPosition;
  Quaternion relRotation;
};

struct BodyState {
  PhysicsWorld* world = nullptr;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;  // the shape while no collider has one
  std::unique_ptr<btRigidBody> body;
  ObjectRef ref;
  std::vector<Collider*> children;  // compound child i is children[i]
  // The only collider, when its shape serves as the body's shape without a compound.
  Collider* direct = nullptr;
  bool inWorld = false;
  bool compoundDirty = true;
  Vector3 com;  // centre of mass in object axes, relative to the object position
  Vector3 lastPosition;
  Quaternion lastRotation;
  bool hasPendingPose = false;
  Vector3 pendingPosition;
  Quaternion pendingRotation;
  int layer = 0;
};

}  // namespace detail
}  // namespace platform
