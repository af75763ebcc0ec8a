// Unit quaternion rotation (x, y, z imaginary, w real).
//
// Convention: left-handed, Y-up world (right = +x, up = +y, forward = +z). A positive angle
// turns by the left-hand rule: thumb along the axis, fingers curl the positive way. So a
// positive turn about +y takes forward to right, about +x takes forward to down, about +z
// takes right to up. Euler(x, y, z) applies z first, then x, then y: q = qy * qx * qz.
// `a * b` rotates by b first, then by a. `operator==` is exact; ApproxEqual compares rotations.
#pragma once

#include "platform/math/vector3.h"

namespace platform {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion Identity;

  // Degrees; z first, then x, then y.
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // The inverse of Euler, each angle in [0, 360).
  Vector3 EulerAngles() const;
  // Rotation of `angle` degrees about `axis` (normalised here; a zero axis gives Identity).
  static Quaternion AngleAxis(float angle, Vector3 axis);
  void ToAngleAxis(float& angle, Vector3& axis) const;
  // Rotation whose forward (+z) is `forward` and whose up (+y) is as close to `up` as possible.
  // A zero forward gives Identity; an up parallel to forward picks another up.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up);
  // Shortest rotation taking direction `from` to direction `to`.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  // Shortest-path interpolations; results are normalised. The plain forms clamp t to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns `from` towards `to` by at most `maxDegreesDelta`.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

  static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations.
  static float Angle(Quaternion a, Quaternion b);
  // Unit length; a (near) zero quaternion gives Identity.
  static Quaternion Normalize(Quaternion q);
  Quaternion Normalized() const { return Normalize(*this); }
  // Same rotation within a dot-product tolerance of 1e-6 (q and -q count as equal).
  static bool ApproxEqual(Quaternion a, Quaternion b);

  friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + 2w (u x v) + 2 u x (u x v), u = (x, y, z).
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
  }
  Quaternion& operator*=(Quaternion b) { return *this = *this * b; }
  friend constexpr bool operator==(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  }
};

inline constexpr Quaternion Quaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace platform
