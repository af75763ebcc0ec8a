/*
 * Implements the Vector2 operations that need a square root or an angle. Lengths are compared as
 * squares first, so the root in MoveTowards and ClampMagnitude is taken just when the vector must
 * be rescaled.
 */
#include "platform/math/vector2.h"

#include <cmath>

namespace platform {

namespace {

// Below this squared length product a direction counts as zero when measuring angles.
constexpr float kAngleMinSqrProduct = 1e-15f;

}  // namespace

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  const Vector2 delta = target - current;
  const float sqrDistance = delta.SqrMagnitude();
  // The zero test prevents a division by zero below. A negative step skips the arrival test and
  // moves away from the target.
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
  // Assumes a unit normal: (1, -1) against (0, 1) gives (1, 1).
  return direction - 2.0f * Dot(normal, direction) * normal;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < kAngleMinSqrProduct) return 0.0f;
  // Rounding can push the ratio slightly past 1, where acos would return NaN.
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // A zero cross product counts as positive, so opposite vectors give +180.
  const float sign = (from.x * to.y - from.y * to.x) >= 0.0f ? 1.0f : -1.0f;
  return Angle(from, to) * sign;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  const float sqrLength = v.SqrMagnitude();
  if (sqrLength > maxLength * maxLength) return v / std::sqrt(sqrLength) * maxLength;
  return v;
}

}  // namespace platform
