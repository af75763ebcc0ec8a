// Contact records handed to components by the physics world.
//
// A Collision is built for one side of a touching pair: `collider` is the OTHER collider, the
// contact normals point away from it (towards the receiver). Pointers are valid only during the
// call that receives them. An exit record carries no contact points.
#pragma once

#include <vector>

#include "platform/math/vector3.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;
  // Negative while penetrating.
  float separation = 0.0f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other's body, or null
  Vector3 relativeVelocity;        // the other's velocity minus the receiver's, at the contact
  Vector3 impulse;                 // total impulse the solver applied this step
  std::vector<ContactPoint> contacts;

  GameObject* GetGameObject() const;
  Transform* GetTransform() const;
  int ContactCount() const { return static_cast<int>(contacts.size()); }
  // A default point (with an error) out of range.
  ContactPoint GetContact(int index) const;
};

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;

  Transform* GetTransform() const;
};

}  // namespace platform
