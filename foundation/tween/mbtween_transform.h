// Older-family tweens of a transform: local or world position, position between two
// transforms, rotation and local scale. Each uses its own transform when no target is set.
//
// "Open" kinds (position, world position, scale) interpolate without clamping, so curves
// may overshoot; the transform-to-transform position and the rotations clamp.
#pragma once

#include <functional>

#include "foundation/tween/mbtween_base.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/handle.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"

class MBTweenPosition : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenPosition)

 public:
  platform::Vector3 startPosition;
  platform::Vector3 endPosition;
  platform::Handle<platform::Transform> target;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }
  // Moves `transform` from its local position to `position` over `duration`.
  static MBTweenPosition* MoveTo(platform::Transform& transform, const platform::Vector3& position,
                                 float duration);

 protected:
  void UpdateTweenWithFactor(float factor) override;
};

class MBTweenPositionGlobal : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenPositionGlobal)

 public:
  std::function<void(const platform::Vector3&)> OnUpdateValue;
  platform::Vector3 startPosition;
  platform::Vector3 endPosition;
  platform::Handle<platform::Transform> target;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }
  static MBTweenPositionGlobal* MoveTo(platform::Transform& transform,
                                       const platform::Vector3& position, float duration);

 protected:
  void UpdateTweenWithFactor(float factor) override;
};

class MBTweenPositionTransform : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenPositionTransform)

 public:
  platform::Handle<platform::Transform> startTransform;
  platform::Handle<platform::Transform> finishTransform;
  platform::Handle<platform::Transform> target;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;
  static MBTweenPositionTransform* Move(platform::GameObject& object, platform::Transform& from,
                                        platform::Transform& to, float duration);

 protected:
  void UpdateTweenWithFactor(float factor) override;
};

class MBTweenRotation : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenRotation)

 public:
  platform::Vector3 startRotation;  // Euler angles, degrees
  platform::Vector3 endRotation;
  platform::Handle<platform::Transform> target;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }
  static MBTweenRotation* RotateTo(platform::Transform& transform, const platform::Vector3& euler,
                                   float duration);

 protected:
  void UpdateTweenWithFactor(float factor) override;
};

class MBTweenRotationEulers : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenRotationEulers)

 public:
  platform::Vector3 startRotation;
  platform::Vector3 endRotation;
  platform::Handle<platform::Transform> target;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }
  static MBTweenRotationEulers* RotateTo(platform::Transform& transform,
                                         const platform::Vector3& euler, float duration);

 protected:
  void UpdateTweenWithFactor(float factor) override;
};

class MBTweenScale : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenScale)

 public:
  platform::Vector3 startScale;
  platform::Vector3 endScale{1.0f, 1.0f, 1.0f};
  platform::Handle<platform::Transform> target;
  platform::Handle<platform::RectTransform> uiTarget;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;
  // Scales from the current local scale; both end events are replaced by empty ones.
  static MBTweenScale* ScaleTo(platform::Transform& transform, const platform::Vector3& scale,
                               float duration, float delay = 0.0f);

 protected:
  void UpdateTweenWithFactor(float factor) override;
};

namespace detail {
// The object's component T, added when it has none.
template <class T>
T* GetOrAddTween(platform::GameObject& object) {
  T* tween = object.GetComponent<T>();
  return tween ? tween : object.AddComponent<T>();
}
}  // namespace detail
