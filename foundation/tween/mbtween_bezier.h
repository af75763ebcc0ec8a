// Older-family tweens along Bezier curves: through 3 or 4 points (quadratic or cubic),
// through the current positions of 3 or 4 transforms, or along a BezierSpline.
//
// Another number of points leaves the target where it is, with a warning once per run.
#pragma once

#include <functional>
#include <vector>

#include "foundation/tween/bezier_spline.h"
#include "foundation/tween/mbtween_base.h"
#include "platform/math/vector3.h"
#include "platform/scene/handle.h"
#include "platform/scene/transform.h"

class MBTweenBezierCurve : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenBezierCurve)

 public:
  std::vector<platform::Vector3> bezierPoints;
  platform::Handle<platform::Transform> target;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }
  static MBTweenBezierCurve* Move(platform::GameObject& object,
                                  std::vector<platform::Vector3> points, float duration);

 protected:
  void RefreshValues() override { _warned = false; }
  void UpdateTweenWithFactor(float factor) override;

 private:
  bool _warned = false;
};

class MBTweenTransformBezierCurve : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenTransformBezierCurve)

 public:
  std::vector<platform::Handle<platform::Transform>> bezierPoints;
  platform::Handle<platform::Transform> target;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;
  static MBTweenTransformBezierCurve* Move(
      platform::GameObject& object, std::vector<platform::Handle<platform::Transform>> points,
      float duration);

 protected:
  void RefreshValues() override { _warned = false; }
  void UpdateTweenWithFactor(float factor) override;

 private:
  bool _warned = false;
};

// Moves its target along one curve of a spline, optionally turning one axis along it.
class MBTweenBezierSplineMover : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenBezierSplineMover)

 public:
  enum class FollowVector {
    FollowForward,
    FollowBackward,
    FollowLeft,
    FollowRight,
    FollowUp,
    FollowDown
  };

  platform::Handle<BezierSpline> spline;
  platform::Handle<platform::Transform> target;
  int curveIndex = 0;
  bool applyDirection = false;
  FollowVector followVector = FollowVector::FollowForward;
  float followDamping = 0.3f;
  EasingMethod initialEasingMethod = EasingMethod::None;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;
  // Plays curve by curve from firstIndex to secondIndex at `speed` units a second, then
  // calls onFinished.
  void MoveBetweenSplines(int firstIndex, int secondIndex, float speed,
                          std::function<void()> onFinished);

 protected:
  void UpdateTweenWithFactor(float factor) override;

 private:
  bool _movingBetweenSplines = false;
};
