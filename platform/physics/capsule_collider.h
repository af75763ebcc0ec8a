// Capsule collider: `Height` end to end (caps included) along axis `Direction` (0 x, 1 y, 2 z)
// with `Radius`, around `Center`. A height below twice the radius gives a sphere.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class CapsuleCollider : public Collider {
  PLATFORM_COMPONENT(CapsuleCollider)

 public:
  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider&) = default;

  const Vector3& Center() const { return _center; }
  void SetCenter(const Vector3& center);
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  float Height() const { return _height; }
  void SetHeight(float height);
  int Direction() const { return _direction; }
  // 0, 1 or 2; other values log an error and keep the axis.
  void SetDirection(int axis);

 protected:
  bool BuildShape(const Vector3& scale, detail::ShapeBuild& out) const override;
  Vector3 ClosestLocalPoint(const Vector3& local, const Vector3& scale) const override;

 private:
  Vector3 _center{0.0f, 0.0f, 0.0f};
  float _radius = 0.5f;
  float _height = 2.0f;
  int _direction = 1;
};

}  // namespace platform
