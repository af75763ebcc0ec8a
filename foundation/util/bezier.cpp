/*
 * Evaluates quadratic and cubic Bezier curves from their weighted control points and measures
 * cubic ones as polylines. Both length methods sample the cubic point formula: one doubles its
 * segments until two passes agree, the other uses a fixed count. The type of the last argument
 * picks between them, so 4 means four segments and 4.0f means a tolerance.
 */
#include "foundation/util/bezier.h"

#include <cmath>

#include "platform/math/mathf.h"

using platform::Mathf;
using platform::Vector3;

Vector3 Bezier::GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
  t = Mathf::Clamp01(t);
  const float u = 1.0f - t;
  return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

// The result is the derivative by t, not a unit direction: at t = 0 it is 2 * (p1 - p0), and it is
// zero there when p0 and p1 coincide.
Vector3 Bezier::GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
  t = Mathf::Clamp01(t);
  return 2.0f * (1.0f - t) * (p1 - p0) + 2.0f * t * (p2 - p1);
}

Vector3 Bezier::GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  t = Mathf::Clamp01(t);
  const float u = 1.0f - t;
  return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

Vector3 Bezier::GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  t = Mathf::Clamp01(t);
  const float u = 1.0f - t;
  return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

float Bezier::GetApproximatedLength(const std::vector<Vector3>& points) {
  float length = 0.0f;
  // Starting at 1 keeps i - 1 valid and makes an empty or one-point list return 0.
  for (size_t i = 1; i < points.size(); ++i) length += Vector3::Distance(points[i - 1], points[i]);
  return length;
}

float Bezier::GetBezierLength(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float precision) {
  // The first pass only splits the chord once, so its length can match the chord by
  // accident (a symmetric S-curve); always compare at least two subdivided passes.
  float length = Vector3::Distance(p0, p3);
  float previous = 0.0f;
  int segments = 1;
  for (int pass = 1; pass <= static_cast<int>(MAX_ITERATIONS); ++pass) {
    previous = length;
    // Segments run 2, 4, 8 and so on, up to 256 in the eighth pass.
    segments *= 2;
    length = 0.0f;
    Vector3 last = p0;
    for (int i = 1; i <= segments; ++i) {
      // The last point is p3 itself, so the polyline ends exactly on the curve's end.
      const Vector3 point =
          i == segments ? p3 : GetPoint(p0, p1, p2, p3, static_cast<float>(i) / segments);
      length += Vector3::Distance(last, point);
      last = point;
    }
    if (pass >= 2 && std::fabs(length - previous) <= precision) break;
  }
  return length;
}

float Bezier::GetBezierLength(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int subDivisions) {
  if (subDivisions < 1) subDivisions = 1;
  const float step = 1.0f / static_cast<float>(subDivisions);
  float length = 0.0f;
  Vector3 last = p0;
  for (int i = 1;; ++i) {
    const float t = static_cast<float>(i) * step;
    const Vector3 point = GetPoint(p0, p1, p2, p3, t);
    length += Vector3::Distance(last, point);
    last = point;
    // The index bound ends the loop even when rounding leaves step * subDivisions just below 1.
    if (t >= 1.0f || i >= subDivisions) break;
  }
  return length;
}
