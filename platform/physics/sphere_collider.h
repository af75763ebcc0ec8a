// Sphere collider: `Radius` around `Center`; the radius scales with the largest scale axis.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class SphereCollider : public Collider {
  PLATFORM_COMPONENT(SphereCollider)

 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider&) = default;

  const Vector3& Center() const { return _center; }
  void SetCenter(const Vector3& center);
  float Radius() const { return _radius; }
  // Negative radii are taken as their absolute value.
  void SetRadius(float radius);

 protected:
  bool BuildShape(const Vector3& scale, detail::ShapeBuild& out) const override;
  Vector3 ClosestLocalPoint(const Vector3& local, const Vector3& scale) const override;

 private:
  Vector3 _center{0.0f, 0.0f, 0.0f};
  float _radius = 0.5f;
};

}  // namespace platform
