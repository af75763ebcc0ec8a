// Tweens of a transform: position, local scale and rotation, of a scene object's Transform
// or of a UI element's RectTransform (whose Transform they drive).
//
// Position and scale interpolate without clamping, so an overshooting curve carries the
// target past its end value. Rotation by Euler spherically interpolates the two angle
// vectors (30 to 330 degrees turns the long way round, through 180); Default interpolates the
// two rotations.
#pragma once

#include "foundation/tween/mtween.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/handle.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"

namespace MTweens {

// World or parent-relative coordinates.
enum class Space { World = 0, Self = 1 };

namespace detail {
inline platform::Transform* TransformOf(platform::Transform* t) { return t; }
// Overloads picked by the target type let one template serve both component kinds. Null stays
// null, so the callers need a single check on the result.
inline platform::Transform* TransformOf(platform::RectTransform* r) {
  return r ? &r->GetTransform() : nullptr;
}
}  // namespace detail

// Moves a target between two points. Each step derives the position from the end points and the
// factor alone, so steps can come in either order without drift, and a position set by other code
// is overwritten at the next step.
template <class TargetT>
class MTweenPositionOf : public MTween {
 public:
  Space space = Space::Self;
  // Resolved anew at each step; while it gives null, steps do nothing.
  platform::Handle<TargetT> target;
  platform::Vector3 startPosition;
  platform::Vector3 endPosition;

  TargetT* Target() const { return target.Get(); }
  const platform::Vector3& StartPosition() const { return startPosition; }
  void SetStartPosition(const platform::Vector3& p) { startPosition = p; }
  const platform::Vector3& EndPosition() const { return endPosition; }
  void SetEndPosition(const platform::Vector3& p) { endPosition = p; }
  Space GetSpace() const { return space; }
  void SetSpace(Space s) { space = s; }
  // target is the one handle this class adds. Another handle added here would need its own remap
  // call.
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }

 protected:
  // The factor may lie outside 0 to 1: from x = 0 to x = 10, a factor of 1.2 puts the target at
  // 12.
  void UpdateInternal(float t) override {
    platform::Transform* transform = detail::TransformOf(target.Get());
    if (transform == nullptr) return;
    const platform::Vector3 p = platform::Vector3::LerpUnclamped(startPosition, endPosition, t);
    // The same vector means an offset from the parent or a point in the world, depending on space.
    // A value that is neither writes nothing.
    if (space == Space::Self) {
      transform->SetLocalPosition(p);
    } else if (space == Space::World) {
      transform->SetPosition(p);
    }
  }
};

// Fixes the target type and declares the component; the behaviour is all in the template.
class MTweenPosition : public MTweenPositionOf<platform::Transform> {
  PLATFORM_COMPONENT(MTweenPosition)
};

// Writes the position of the RectTransform's Transform, not its anchored position.
class MTweenUIPosition : public MTweenPositionOf<platform::RectTransform> {
  PLATFORM_COMPONENT(MTweenUIPosition)
};

// Scales a target between two sizes. There is no choice of space as for position and rotation: the
// value is written as local scale.
template <class TargetT>
class MTweenScaleOf : public MTween {
 public:
  platform::Handle<TargetT> target;
  platform::Vector3 startScale;
  platform::Vector3 endScale{1.0f, 1.0f, 1.0f};

  TargetT* Target() const { return target.Get(); }
  const platform::Vector3& StartScale() const { return startScale; }
  void SetStartScale(const platform::Vector3& s) { startScale = s; }
  const platform::Vector3& EndScale() const { return endScale; }
  void SetEndScale(const platform::Vector3& s) { endScale = s; }
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }

 protected:
  // Unclamped factors can turn the scale negative: from 1 to 0, a factor of 1.1 gives -0.1, which
  // mirrors the target.
  void UpdateInternal(float t) override {
    if (platform::Transform* transform = detail::TransformOf(target.Get())) {
      transform->SetLocalScale(platform::Vector3::LerpUnclamped(startScale, endScale, t));
    }
  }
};

class MTweenScale : public MTweenScaleOf<platform::Transform> {
  PLATFORM_COMPONENT(MTweenScale)
};

class MTweenUIScale : public MTweenScaleOf<platform::RectTransform> {
  PLATFORM_COMPONENT(MTweenUIScale)
};

// TweenRotation tests for Euler alone, so any other value behaves as Default.
enum class RotationType { Euler = 0, Default = 1 };

// Rotation(type, a, b, t) of the rotation tweens (a and b are Euler angles in degrees).
platform::Quaternion TweenRotation(RotationType type, const platform::Vector3& a,
                                   const platform::Vector3& b, float t);

// Turns a target between two sets of angles. The interpolation is left to TweenRotation, which
// doesn't depend on the target type; this class resolves the target and picks the space.
template <class TargetT>
class MTweenRotationOf : public MTween {
 public:
  using RotationType = MTweens::RotationType;

  Space space = Space::Self;
  RotationType rotationType = RotationType::Euler;
  platform::Handle<TargetT> target;
  // Kept as angles, not as a rotation, so 30 and 390 degrees remain different ends for Euler
  // interpolation although they describe the same orientation.
  platform::Vector3 startRotation;  // Euler angles, degrees
  platform::Vector3 endRotation;

  TargetT* Target() const { return target.Get(); }
  const platform::Vector3& StartRotation() const { return startRotation; }
  void SetStartRotation(const platform::Vector3& r) { startRotation = r; }
  const platform::Vector3& EndRotation() const { return endRotation; }
  void SetEndRotation(const platform::Vector3& r) { endRotation = r; }
  Space GetSpace() const { return space; }
  void SetSpace(Space s) { space = s; }
  RotationType GetRotationType() const { return rotationType; }
  void SetRotationType(RotationType type) { rotationType = type; }
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }

 protected:
  void UpdateInternal(float t) override {
    platform::Transform* transform = detail::TransformOf(target.Get());
    if (transform == nullptr) return;
    const platform::Quaternion q = TweenRotation(rotationType, startRotation, endRotation, t);
    // Local rotation is relative to the parent, so a turning parent carries the target along
    // between steps; the world branch overrides the parent's turn at each step.
    if (space == Space::Self) {
      transform->SetLocalRotation(q);
    } else if (space == Space::World) {
      transform->SetRotation(q);
    }
  }
};

class MTweenRotation : public MTweenRotationOf<platform::Transform> {
  PLATFORM_COMPONENT(MTweenRotation)
};

// Turns the Transform behind a RectTransform; otherwise the same as MTweenRotation.
class MTweenUIRotation : public MTweenRotationOf<platform::RectTransform> {
  PLATFORM_COMPONENT(MTweenUIRotation)
};

}  // namespace MTweens
