/*
 * Converts quaternions to and from Euler angles, axis and angle, and directions, and interpolates
 * between them. Slerp and RotateTowards both work through SlerpUnclamped, which hands nearly equal
 * rotations to LerpUnclamped. LookRotation builds a basis for FromBasis, or falls back to
 * FromToRotation when up gives no sideways axis. Degenerate input ends in Identity rather than NaN
 * where a length must be divided by. The functions share no state.
 */
#include "platform/math/quaternion.h"

#include <cmath>

namespace platform {
namespace {

// Brings an angle into [0, 360), so -30 becomes 330. fmod keeps the sign of its input, hence the
// first correction.
float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // Adding 360 to a tiny negative such as -1e-9 rounds to exactly 360 in float, which must become
  // 0.
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}

// Rotation from orthonormal basis columns (right, up, forward).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch takes a square root for one component and divides by s, four times that component,
  // to get the others. Choosing the largest diagonal element when the trace is not positive keeps
  // s well away from zero. A half turn about y has diagonal (-1, 1, -1), so the m11 branch gives s
  // = 4 and y = 1.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  const float hx = x * Mathf::Deg2Rad * 0.5f;
  const float hy = y * Mathf::Deg2Rad * 0.5f;
  const float hz = z * Mathf::Deg2Rad * 0.5f;
  const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
  const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
  const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
  return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
  const Quaternion q = Normalize(*this);
  // Matrix elements of R = Ry * Rx * Rz that the angles come from.
  const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
  // m12 is -sin(x). The clamp stops rounding from pushing the value past 1, where asin gives NaN.
  const float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ax, ay, az;
  // Here cos(x) is a positive factor of both arguments of each atan2 and cancels out. Close to 90
  // degrees it vanishes and those four elements carry no usable angle.
  if (std::fabs(sinX) < 0.99999f) {
    ax = std::asin(sinX);
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
    ax = sinX > 0.0f ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
    // With z taken as 0 the first column is (cos y, 0, -sin y), which stays readable. Euler(90,
    // 30, 20) comes back as (90, 10, 0).
    ay = std::atan2(-m20, m00);
    az = 0.0f;
  }
  return {WrapDegrees(ax * Mathf::Rad2Deg), WrapDegrees(ay * Mathf::Rad2Deg),
          WrapDegrees(az * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
  const Vector3 n = axis.Normalized();
  if (n == Vector3::Zero) return Identity;
  const float half = angle * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = Normalize(*this);
  // q and -q are the same rotation; w >= 0 keeps the angle within [0, 180]. A 270 degree turn is
  // reported as 90 about the opposite axis.
  if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
  angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  const float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
  // s is the sine of half the angle. With almost no turn the axis is undefined, so a fixed unit
  // axis is returned.
  axis = s > 1e-6f ? Vector3{q.x / s, q.y / s, q.z / s} : Vector3::Right;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  if (f == Vector3::Zero) return Identity;
  Vector3 r = Vector3::Cross(up, f).Normalized();
  if (r == Vector3::Zero) {
    // Up parallel to forward: turn the plain forward onto f by the shortest arc.
    return FromToRotation(Vector3::Forward, f);
  }
  // f and r are perpendicular unit vectors, so u needs no normalising.
  const Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a == Vector3::Zero || b == Vector3::Zero) return Identity;
  const float d = Vector3::Dot(a, b);
  // For opposite directions both the cross product and 1 + d vanish, so the formula below has no
  // axis. Any axis perpendicular to a serves for the half turn.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::Right, a);
    // Right gives no perpendicular when a lies along it, so Up is used instead.
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up, a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // The parts have lengths sin(angle) and 1 + cos(angle), which normalise to the sine and cosine
  // of half the angle. For a quarter turn, 1 and 1 become 0.707 and 0.707.
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosine = Dot(a, b);
  if (cosine < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  // Under about 3.6 degrees of rotation the sine below nears zero, and a normalised lerp is almost
  // the same curve.
  if (cosine > 0.9995f) return LerpUnclamped(a, b, t);
  const float angle = std::acos(Mathf::Clamp(cosine, -1.0f, 1.0f));
  const float sine = std::sin(angle);
  const float wa = std::sin((1.0f - t) * angle) / sine;
  const float wb = std::sin(t * angle) / sine;
  return Normalize(
      {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize(
      {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Avoids dividing by zero. A negative maxDegreesDelta gives a negative t and turns away from the
  // target.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float d = std::min(std::fabs(Dot(Normalize(a), Normalize(b))), 1.0f);
  // acos is steep near 1, so rounding would show up as a false angle. The cutoff makes turns under
  // about 0.16 degrees read as 0, and RotateTowards then returns its target.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(Quaternion q) {
  const float length = std::sqrt(Dot(q, q));
  // The finite test also catches NaN components and a length that overflowed.
  if (length < Mathf::Epsilon * 8.0f || !std::isfinite(length)) return Identity;
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

bool Quaternion::ApproxEqual(Quaternion a, Quaternion b) {
  return std::fabs(Dot(Normalize(a), Normalize(b))) > 1.0f - 1e-6f;
}

}  // namespace platform
