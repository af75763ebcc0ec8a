// ForceArea: a box trigger that pulls every dynamic body inside it onto a plane (through
// toTransform's position, normal its forward axis) until the collider's face that points
// against the forward axis rests on the plane. Kinematic bodies are left alone.
#pragma once

#include "platform/math/plane.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class ForceArea : public platform::Component {
  PLATFORM_COMPONENT(ForceArea)

 public:
  platform::Handle<platform::Transform> toTransform;
  float frequency = 10.0f;
  float damping = 4.0f;

  void OnCreate() override;
  void OnContactStay(platform::Collider* other) override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Handle<platform::BoxCollider> _cachedBoxCollider;
  platform::Plane _plane;
};
