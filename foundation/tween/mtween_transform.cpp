#include "foundation/tween/mtween_transform.h"

namespace MTweens {

void MTweenPositionBase::UpdateInternal(float t) {
  platform::Transform* transform = target.Get();
  if (transform == nullptr) return;
  const platform::Vector3 p = platform::Vector3::LerpUnclamped(startPosition, endPosition, t);
  if (space == Space::Self) {
    transform->SetLocalPosition(p);
  } else if (space == Space::World) {
    transform->SetPosition(p);
  }
}

void MTweenScaleBase::UpdateInternal(float t) {
  if (platform::Transform* transform = target.Get()) {
    transform->SetLocalScale(platform::Vector3::LerpUnclamped(startScale, endScale, t));
  }
}

platform::Quaternion MTweenRotationBase::Rotation(RotationType type, const platform::Vector3& a,
                                                  const platform::Vector3& b, float t) {
  if (type == RotationType::Euler) {
    return platform::Quaternion::Euler(platform::Vector3::Slerp(a, b, t));
  }
  return platform::Quaternion::LerpUnclamped(platform::Quaternion::Euler(a),
                                             platform::Quaternion::Euler(b), t);
}

void MTweenRotationBase::UpdateInternal(float t) {
  platform::Transform* transform = target.Get();
  if (transform == nullptr) return;
  const platform::Quaternion q = Rotation(rotationType, startRotation, endRotation, t);
  if (space == Space::Self) {
    transform->SetLocalRotation(q);
  } else if (space == Space::World) {
    transform->SetRotation(q);
  }
}

}  // namespace MTweens
