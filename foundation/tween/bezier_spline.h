// A chain of cubic Bezier curves: control points in the object's local space, three per
// curve plus the shared first point (curve i uses points 3i .. 3i+3).
//
// Look-ups clamp the curve index to the existing curves and give world-space results; a
// spline with fewer than four points has no curve and yields its object's position.
#pragma once

#include <array>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"

class BezierSpline : public platform::Component {
  PLATFORM_COMPONENT(BezierSpline)

 public:
  std::vector<platform::Vector3> points;

  int CurveCount() const;
  // The four world-space control points of curve `index`.
  std::array<platform::Vector3, 4> GetCurve(int index) const;
  platform::Vector3 GetPointForCurveAtIndex(int index, float t) const;
  // Unit direction of travel along curve `index` at t.
  platform::Vector3 GetDirectionForCurveAtIndex(int index, float t) const;

 private:
  int ClampIndex(int index) const;
};
