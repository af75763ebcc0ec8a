// Tweens of a transform: position, local scale and rotation, on scene objects and on UI
// rectangles (whose transform they drive).
//
// Position and scale interpolate without clamping, so an overshooting curve carries the
// target past its end value. Rotation by Euler spherically interpolates the two angle
// vectors (an interval of 300 degrees turns the long way round); Default interpolates the two
// rotations.
#pragma once

#include "foundation/tween/mtween.h"
#include "foundation/tween/tween_targets.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/handle.h"
#include "platform/scene/transform.h"

namespace MTweens {

class MTweenPositionBase : public MTween {
 public:
  Space space = Space::Self;
  platform::Handle<platform::Transform> target;
  platform::Vector3 startPosition;
  platform::Vector3 endPosition;

  platform::Transform* Target() const { return target.Get(); }
  const platform::Vector3& StartPosition() const { return startPosition; }
  void SetStartPosition(const platform::Vector3& p) { startPosition = p; }
  const platform::Vector3& EndPosition() const { return endPosition; }
  void SetEndPosition(const platform::Vector3& p) { endPosition = p; }
  Space GetSpace() const { return space; }
  void SetSpace(Space s) { space = s; }
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }

 protected:
  MTweenPositionBase() = default;
  MTweenPositionBase(const MTweenPositionBase&) = default;
  void UpdateInternal(float t) override;
};

class MTweenPosition : public MTweenPositionBase {
  PLATFORM_COMPONENT(MTweenPosition)
};

// Drives the transform of a UI rectangle.
class MTweenUIPosition : public MTweenPositionBase {
  PLATFORM_COMPONENT(MTweenUIPosition)
};

class MTweenScaleBase : public MTween {
 public:
  platform::Handle<platform::Transform> target;
  platform::Vector3 startScale;
  platform::Vector3 endScale{1.0f, 1.0f, 1.0f};

  platform::Transform* Target() const { return target.Get(); }
  const platform::Vector3& StartScale() const { return startScale; }
  void SetStartScale(const platform::Vector3& s) { startScale = s; }
  const platform::Vector3& EndScale() const { return endScale; }
  void SetEndScale(const platform::Vector3& s) { endScale = s; }
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }

 protected:
  MTweenScaleBase() = default;
  MTweenScaleBase(const MTweenScaleBase&) = default;
  void UpdateInternal(float t) override;
};

class MTweenScale : public MTweenScaleBase {
  PLATFORM_COMPONENT(MTweenScale)
};

class MTweenUIScale : public MTweenScaleBase {
  PLATFORM_COMPONENT(MTweenUIScale)
};

class MTweenRotationBase : public MTween {
 public:
  enum class RotationType { Euler = 0, Default = 1 };

  Space space = Space::Self;
  RotationType rotationType = RotationType::Euler;
  platform::Handle<platform::Transform> target;
  platform::Vector3 startRotation;  // Euler angles, degrees
  platform::Vector3 endRotation;

  platform::Transform* Target() const { return target.Get(); }
  const platform::Vector3& StartRotation() const { return startRotation; }
  void SetStartRotation(const platform::Vector3& r) { startRotation = r; }
  const platform::Vector3& EndRotation() const { return endRotation; }
  void SetEndRotation(const platform::Vector3& r) { endRotation = r; }
  Space GetSpace() const { return space; }
  void SetSpace(Space s) { space = s; }
  RotationType GetRotationType() const { return rotationType; }
  void SetRotationType(RotationType type) { rotationType = type; }
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }

  static platform::Quaternion Rotation(RotationType type, const platform::Vector3& a,
                                       const platform::Vector3& b, float t);

 protected:
  MTweenRotationBase() = default;
  MTweenRotationBase(const MTweenRotationBase&) = default;
  void UpdateInternal(float t) override;
};

class MTweenRotation : public MTweenRotationBase {
  PLATFORM_COMPONENT(MTweenRotation)
};

class MTweenUIRotation : public MTweenRotationBase {
  PLATFORM_COMPONENT(MTweenUIRotation)
};

}  // namespace MTweens
