/*
 * Look-ups pass through GetCurve, which clamps the index and moves the points to world space
 * before Bezier evaluates them; t is passed on as given.
 */
#include "foundation/tween/bezier_spline.h"

#include <algorithm>

#include "foundation/util/bezier.h"
#include "platform/scene/game_object.h"

int BezierSpline::CurveCount() const {
  // Seven points give (7 - 1) / 3 = 2 curves; an eighth is ignored until a third curve is
  // complete.
  return points.size() < 4 ? 0 : static_cast<int>((points.size() - 1) / 3);
}

int BezierSpline::ClampIndex(int index) const {
  // The inner max keeps the upper bound at 0 when there are no curves, as std::clamp needs.
  return std::clamp(index, 0, std::max(0, CurveCount() - 1));
}

std::array<platform::Vector3, 4> BezierSpline::GetCurve(int index) const {
  std::array<platform::Vector3, 4> curve;
  const platform::Transform& t = GetTransform();
  if (CurveCount() == 0) {
    curve.fill(t.Position());
    return curve;
  }
  const std::size_t first = static_cast<std::size_t>(ClampIndex(index)) * 3;
  for (std::size_t i = 0; i < 4; ++i) curve[i] = t.TransformPoint(points[first + i]);
  return curve;
}

platform::Vector3 BezierSpline::GetPointForCurveAtIndex(int index, float t) const {
  const auto c = GetCurve(index);
  return Bezier::GetPoint(c[0], c[1], c[2], c[3], t);
}

platform::Vector3 BezierSpline::GetDirectionForCurveAtIndex(int index, float t) const {
  const auto c = GetCurve(index);
  return Bezier::GetFirstDerivative(c[0], c[1], c[2], c[3], t).Normalized();
}
