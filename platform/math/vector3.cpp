/*
 * Implements the Vector3 operations on angles, projections and interpolation. Degenerate input is
 * handled before dividing: short vectors fall back to zero or to linear interpolation, and
 * parallel ones get a substitute axis. Slerp clamps t and leaves the work to SlerpUnclamped, and
 * ProjectOnPlane subtracts what Project returns.
 */
#include "platform/math/vector3.h"

#include <cmath>

namespace platform {

namespace {

// Below this squared length product a direction counts as zero when measuring angles.
constexpr float kAngleMinSqrProduct = 1e-15f;

}  // namespace

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 delta = target - current;
  const float sqrDistance = delta.SqrMagnitude();
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqrLength = onNormal.SqrMagnitude();
  if (sqrLength < kEqualSqrDistance) return Zero;
  // Dividing by the squared length lets onNormal have a length other than 1.
  return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  return v - Project(v, planeNormal);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < kAngleMinSqrProduct) return 0.0f;
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float angle = Angle(from, to);
  // The cross product is orthogonal to both vectors; the sign tells whether it points to the same
  // side as axis.
  const float sign = Dot(axis, Cross(from, to)) >= 0.0f ? 1.0f : -1.0f;
  return angle * sign;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  const float sqrLength = v.SqrMagnitude();
  if (sqrLength > maxLength * maxLength) return v / std::sqrt(sqrLength) * maxLength;
  return v;
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  const float lengthA = a.Magnitude();
  const float lengthB = b.Magnitude();
  // A vector this short has no usable direction to turn.
  if (lengthA <= kNormalizeMinLength || lengthB <= kNormalizeMinLength) {
    return LerpUnclamped(a, b, t);
  }
  const Vector3 dirA = a / lengthA;
  const Vector3 dirB = b / lengthB;
  const float length = lengthA + (lengthB - lengthA) * t;
  const float cosine = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  // Nearly parallel directions have a cross product too small to give a reliable axis.
  if (angle < 1e-5f) return LerpUnclamped(dirA, dirB, t).Normalized() * length;
  Vector3 axis = Cross(dirA, dirB);
  if (axis.SqrMagnitude() < kEqualSqrDistance) {
    // Opposite directions: turn about any axis orthogonal to a.
    axis = Cross(dirA, std::fabs(dirA.x) < 0.9f ? Right : Up);
  }
  axis = axis.Normalized();
  // Rodrigues' rotation of dirA about axis by angle * t (dirA is orthogonal to axis).
  const float turn = angle * t;
  const Vector3 rotated = dirA * std::cos(turn) + Cross(axis, dirA) * std::sin(turn);
  return rotated * length;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
  // Must come first: the subtraction below removes the tangent's part along normal correctly just
  // for unit length. For normal (0, 3, 0) and tangent (1, 1, 0) it leaves (1, 0, 0).
  normal = normal.Normalized();
  Vector3 t = tangent - normal * Dot(normal, tangent);
  if (t.Magnitude() <= kNormalizeMinLength) {
    t = Cross(normal, std::fabs(normal.x) < 0.9f ? Right : Up);
  }
  tangent = t.Normalized();
}

}  // namespace platform
