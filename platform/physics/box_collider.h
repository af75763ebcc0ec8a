// Box collider: an oriented box of `Size` around `Center` (object-local units).
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class BoxCollider : public Collider {
  PLATFORM_COMPONENT(BoxCollider)

 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider&) = default;

  const Vector3& Center() const { return _center; }
  void SetCenter(const Vector3& center);
  const Vector3& Size() const { return _size; }
  // Negative components are taken as their absolute value.
  void SetSize(const Vector3& size);

 protected:
  bool BuildShape(const Vector3& scale, detail::ShapeBuild& out) const override;
  Vector3 ClosestLocalPoint(const Vector3& local, const Vector3& scale) const override;

 private:
  Vector3 _center{0.0f, 0.0f, 0.0f};
  Vector3 _size{1.0f, 1.0f, 1.0f};
};

}  // namespace platform
