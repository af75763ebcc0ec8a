// Three-component float vector: positions, directions and scales in the left-handed, Y-up
// world (right = +x, up = +y, forward = +z).
//
// `operator==` is exact and component-wise (so it stays transitive); use ApproxEqual for the
// engine tolerance: equal when the squared distance is below 1e-10. Normalising a vector of
// length 1e-5 or less yields the zero vector. The slicing geometry relies on both numbers.
#pragma once

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/math/vector2.h"

namespace platform {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  static constexpr float kEqualSqrDistance = 1e-10f;
  static constexpr float kNormalizeMinLength = 1e-5f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  // z = 0 (screen positions, joystick vectors).
  constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

  static const Vector3 Zero, One, Up, Down, Left, Right, Forward, Back;

  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr Vector2 XY() const { return {x, y}; }

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const;
  void Normalize() { *this = Normalized(); }

  static Vector3 Normalize(Vector3 v) { return v.Normalized(); }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Cross(Right, Up) == Forward in this left-handed world (Cross(Up, Forward) == Right).
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b);
  static constexpr float SqrDistance(Vector3 a, Vector3 b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Spherical interpolation of direction and linear interpolation of length (t clamped).
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  // Projection on `onNormal`; zero when `onNormal` is (near) zero.
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
    const float f = -2.0f * Dot(normal, direction);
    return {f * normal.x + direction.x, f * normal.y + direction.y, f * normal.z + direction.z};
  }
  // Unsigned angle in degrees, 0 when either vector is (near) zero.
  static float Angle(Vector3 from, Vector3 to);
  // Angle in degrees, its sign that of the rotation about `axis` (left-hand rule).
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  // Normalises `normal` and makes `tangent` a unit vector orthogonal to it (in the same plane
  // as the original tangent); a tangent parallel to the normal is replaced by any orthogonal one.
  static void OrthoNormalize(Vector3& normal, Vector3& tangent);
  static constexpr bool ApproxEqual(Vector3 a, Vector3 b) {
    return SqrDistance(a, b) < kEqualSqrDistance;
  }

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
  }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
  friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
  friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
  constexpr Vector3& operator+=(Vector3 b) { return *this = *this + b; }
  constexpr Vector3& operator-=(Vector3 b) { return *this = *this - b; }
  constexpr Vector3& operator*=(float d) { return *this = *this * d; }
  constexpr Vector3& operator/=(float d) { return *this = *this / d; }
  friend constexpr bool operator==(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  }
};

inline constexpr Vector3 Vector3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::Back{0.0f, 0.0f, -1.0f};

inline Vector3 Vector3::Normalized() const {
  const float length = Magnitude();
  return length > kNormalizeMinLength ? *this / length : Zero;
}

inline float Vector3::Distance(Vector3 a, Vector3 b) { return std::sqrt(SqrDistance(a, b)); }

}  // namespace platform
