/*
 * Turns the eased factor of a tween into a world position on a Bezier curve. The first two kinds
 * share one helper that picks the quadratic or cubic formula by the number of points; one stores
 * positions, the other reads transforms anew at each update. The spline mover plays one curve of a
 * spline per run and can turn its target along the path. Longer trips are chained: each run's
 * completion action starts the next curve until the target index is reached.
 */
#include "foundation/tween/mbtween_bezier.h"

#include <array>

#include "foundation/tween/mbtween_transform.h"
#include "foundation/util/bezier.h"
#include "platform/log/log.h"
#include "platform/math/quaternion.h"
#include "platform/scene/game_object.h"

namespace {

constexpr const char* POINTS_WARNING = "MBTweenBezierCurve: bezier points count should be 3 or 4!";

// Leaves out untouched and returns false for other counts, so callers must test the result before
// using the point.
bool PointOnCurve(const platform::Vector3* p, std::size_t count, float t, platform::Vector3& out) {
  if (count == 3) {
    out = Bezier::GetPoint(p[0], p[1], p[2], t);
    return true;
  }
  if (count == 4) {
    out = Bezier::GetPoint(p[0], p[1], p[2], p[3], t);
    return true;
  }
  return false;
}

}  // namespace

void MBTweenBezierCurve::OnCreate() {
  MBTweenBase::OnCreate();
  if (!target) target = &GetTransform();
}

void MBTweenBezierCurve::UpdateTweenWithFactor(float factor) {
  platform::Vector3 p;
  if (!PointOnCurve(bezierPoints.data(), bezierPoints.size(), factor, p)) {
    if (!_warned) platform::LogWarning(POINTS_WARNING);
    // RefreshValues clears this flag at the start of a run, so a wrong point count warns once
    // instead of on each frame, and again after a restart.
    _warned = true;
    return;
  }
  if (platform::Transform* t = target.Get()) t->SetPosition(p);
}

MBTweenBezierCurve* MBTweenBezierCurve::Move(platform::GameObject& object,
                                             std::vector<platform::Vector3> points,
                                             float duration) {
  auto* tween = detail::GetOrAddTween<MBTweenBezierCurve>(object);
  tween->target = &object.GetTransform();
  tween->bezierPoints = std::move(points);
  tween->SetEndState(0.0f, duration);
  return tween;
}

void MBTweenTransformBezierCurve::OnCreate() {
  MBTweenBase::OnCreate();
  if (!target) target = &GetTransform();
}

// Without this a cloned tween would keep following the points and moving the target of its source.
void MBTweenTransformBezierCurve::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(bezierPoints);
  map.RemapInPlace(target);
}

void MBTweenTransformBezierCurve::UpdateTweenWithFactor(float factor) {
  std::array<platform::Vector3, 4> positions;
  std::size_t live = 0;
  for (const auto& handle : bezierPoints) {
    // Handles are resolved at each update, so the curve bends along when its points move during a
    // run.
    const platform::Transform* t = handle.Get();
    if (t == nullptr || live == positions.size()) {
      live = 0;  // a missing or fifth point: not a curve
      break;
    }
    positions[live++] = t->Position();
  }
  platform::Vector3 p;
  // Resetting live to 0 makes the counts differ whenever the loop broke off, for example 0 against
  // 5. An empty list gives 0 on both sides and is turned down by PointOnCurve.
  if (live != bezierPoints.size() || !PointOnCurve(positions.data(), live, factor, p)) {
    if (!_warned) platform::LogWarning(POINTS_WARNING);
    _warned = true;
    return;
  }
  if (platform::Transform* t = target.Get()) t->SetPosition(p);
}

MBTweenTransformBezierCurve* MBTweenTransformBezierCurve::Move(
    platform::GameObject& object, std::vector<platform::Handle<platform::Transform>> points,
    float duration) {
  auto* tween = detail::GetOrAddTween<MBTweenTransformBezierCurve>(object);
  tween->target = &object.GetTransform();
  tween->bezierPoints = std::move(points);
  tween->SetEndState(0.0f, duration);
  return tween;
}

void MBTweenBezierSplineMover::OnCreate() {
  MBTweenBase::OnCreate();
  if (!target) target = &GetTransform();
}

void MBTweenBezierSplineMover::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(spline);
  map.RemapInPlace(target);
}

void MBTweenBezierSplineMover::UpdateTweenWithFactor(float factor) {
  const BezierSpline* path = spline.Get();
  if (path == nullptr) {
    // When this happens inside the final step, the completion action still follows, so a chain
    // without a spline also reaches its end.
    SetEnabled(false);
    return;
  }
  platform::Transform* t = target.Get();
  if (t == nullptr) return;
  t->SetPosition(path->GetPointForCurveAtIndex(curveIndex, factor));
  if (!applyDirection) return;
  const platform::Vector3 d = path->GetDirectionForCurveAtIndex(curveIndex, factor);
  // Damping is applied per update: at 0.3 the axis covers 30% of the way to the path direction.
  // From factor 0.95 on it takes the direction in full, so a forward run ends aligned.
  const float k = factor >= 0.95f ? 1.0f : followDamping;
  using platform::Quaternion;
  using platform::Vector3;
  switch (followVector) {
    case FollowVector::FollowForward:
      t->SetRotation(Quaternion::LookRotation(Vector3::Lerp(t->Forward(), d, k), t->Up()));
      break;
    case FollowVector::FollowBackward:
      t->SetRotation(Quaternion::LookRotation(Vector3::Lerp(t->Forward(), -d, k), t->Up()));
      break;
    case FollowVector::FollowLeft:
      // The right axis is turned against the path, which makes the left side face along it.
      t->SetRotation(Quaternion::FromToRotation(Vector3::Right, Vector3::Lerp(t->Right(), -d, k)));
      break;
    case FollowVector::FollowRight:
      t->SetRotation(Quaternion::FromToRotation(Vector3::Right, Vector3::Lerp(t->Right(), d, k)));
      break;
    case FollowVector::FollowUp:
      t->SetRotation(Quaternion::FromToRotation(Vector3::Up, Vector3::Lerp(t->Up(), d, k)));
      break;
    case FollowVector::FollowDown:
      t->SetRotation(Quaternion::FromToRotation(Vector3::Up, Vector3::Lerp(t->Up(), -d, k)));
      break;
  }
}

void MBTweenBezierSplineMover::MoveBetweenSplines(int firstIndex, int secondIndex, float speed,
                                                  std::function<void()> onFinished) {
  // The completion action calls this method again for each further curve. Only the first call may
  // save the easing, since by then later calls would find None and lose the original.
  if (!_movingBetweenSplines) {
    initialEasingMethod = easingMethod;
    _movingBetweenSplines = true;
  }
  // Linear steps keep easing from slowing the target at the joints between curves.
  easingMethod = EasingMethod::None;
  if (firstIndex == secondIndex) {
    easingMethod = initialEasingMethod;
    _movingBetweenSplines = false;
    // The easing, flag and action are put back before the callback runs, so the callback can start
    // another chain from a clean state.
    OnCompleteAction = nullptr;
    if (onFinished) onFinished();
    return;
  }
  const BezierSpline* path = spline.Get();
  const bool up = secondIndex > firstIndex;
  // Index n is the joint before curve n. Going up from 1 plays curve 1 forward; going down from 2
  // plays curve 1 backward.
  curveIndex = up ? firstIndex : firstIndex - 1;
  float length = 0.0f;
  if (path != nullptr) {
    const auto c = path->GetCurve(curveIndex);
    length = Bezier::GetBezierLength(c[0], c[1], c[2], c[3], Bezier::LENGTH_CALCULATION_EPSILON);
  }
  // A curve 3 units long at speed 6 takes 0.5 s. A speed of zero or less gives a run of no length,
  // which finishes on its next tick.
  const float runDuration = speed > 0.0f ? length / speed : 0.0f;
  const int next = up ? firstIndex + 1 : firstIndex - 1;
  OnCompleteAction = [this, next, secondIndex, speed, onFinished] {
    MoveBetweenSplines(next, secondIndex, speed, onFinished);
  };
  if (up) {
    SetEndState(0.0f, runDuration);
  } else {
    SetBeginState(0.0f, runDuration);
  }
}
