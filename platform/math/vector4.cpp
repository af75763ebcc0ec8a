/*
 * Implements the Vector4 operations that rescale a vector, treating w as a fourth coordinate equal
 * to the others.
 */
#include "platform/math/vector4.h"

#include <cmath>

namespace platform {

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
  const Vector4 delta = target - current;
  const float sqrDistance = delta.SqrMagnitude();
  // A zero distance returns here, before the division by its root.
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::Project(Vector4 v, Vector4 onNormal) {
  const float sqrLength = onNormal.SqrMagnitude();
  if (sqrLength < kEqualSqrDistance) return Zero;
  // The quotient corrects for an onNormal that is not of unit length.
  return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector4 Vector4::ClampMagnitude(Vector4 v, float maxLength) {
  const float sqrLength = v.SqrMagnitude();
  // Shorter vectors skip the root and come back unchanged.
  if (sqrLength > maxLength * maxLength) return v / std::sqrt(sqrLength) * maxLength;
  return v;
}

}  // namespace platform
