// Quadratic and cubic Bezier curves: points, first derivatives and lengths.
//
// The parameter t is clamped to [0, 1] first, so t beyond the ends gives the end points.
#pragma once

#include <vector>

#include "platform/math/vector3.h"

class Bezier {
 public:
  static constexpr float LENGTH_CALCULATION_EPSILON = 0.1f;
  static constexpr float MAX_ITERATIONS = 8.0f;

  using Vector3 = platform::Vector3;

  static Vector3 GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t);
  static Vector3 GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, float t);
  static Vector3 GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
  static Vector3 GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);

  // Sum of the distances between consecutive points.
  static float GetApproximatedLength(const std::vector<Vector3>& points);
  // Halves the parameter step until two successive polyline lengths differ by no more
  // than precision (at least twice, at most MAX_ITERATIONS passes).
  static float GetBezierLength(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float precision);
  // Polyline through subDivisions equal parameter steps (below 1 counts as 1).
  static float GetBezierLength(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int subDivisions);
};
