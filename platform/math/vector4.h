// Four-component float vector (homogeneous points, tangents with handedness, packed values).
//
// `operator==` is exact and component-wise; ApproxEqual uses the engine tolerance (squared
// distance below 1e-10). Normalising a vector of length 1e-5 or less yields the zero vector.
#pragma once

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

// A value of four floats in which w takes part in length, dot product, distance and comparison
// just like x, y and z.
struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  static constexpr float kEqualSqrDistance = 1e-10f;
  // Compared with a plain length, whereas kEqualSqrDistance is compared with a squared one.
  static constexpr float kNormalizeMinLength = 1e-5f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Lets a Vector3 and a w be written as a braced pair, such as {v, 0.0f}.
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  // Explicit, so a Vector3 does not turn into a Vector4 unnoticed with w = 0.
  constexpr explicit Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}

  static const Vector4 Zero, One;

  // Indices 0 to 2 select x, y and z; other values fall through to w without a range check.
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  // Drops w without dividing by it, so a homogeneous point with w other than 1 is not projected.
  constexpr Vector3 XYZ() const { return {x, y, z}; }
  constexpr Vector2 XY() const { return {x, y}; }

  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  Vector4 Normalized() const;
  void Normalize() { *this = Normalized(); }

  static constexpr float Dot(Vector4 a, Vector4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // May use the subtraction operator declared further down, because member bodies are compiled
  // once the struct is complete.
  static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  // Chosen per component, so the result can mix parts of both inputs.
  static constexpr Vector4 Min(Vector4 a, Vector4 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z,
            a.w < b.w ? a.w : b.w};
  }
  static constexpr Vector4 Max(Vector4 a, Vector4 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z,
            a.w > b.w ? a.w : b.w};
  }
  // Computed as a start plus a scaled difference: t = 0 gives a for finite input, and t outside 0
  // to 1 extrapolates.
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
  }
  // Limiting t first keeps the result between the two ends.
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
  static Vector4 Project(Vector4 v, Vector4 onNormal);
  static Vector4 ClampMagnitude(Vector4 v, float maxLength);
  static constexpr bool ApproxEqual(Vector4 a, Vector4 b) {
    // Squared lengths are compared to avoid a root; a difference in w alone is enough to make the
    // vectors unequal.
    return (a - b).SqrMagnitude() < kEqualSqrDistance;
  }

  friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  }
  friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  }
  friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
  friend constexpr Vector4 operator*(Vector4 a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
  }
  friend constexpr Vector4 operator*(float d, Vector4 a) { return a * d; }
  // A zero divisor is not checked here; Normalized tests the length before using this operator.
  friend constexpr Vector4 operator/(Vector4 a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
  }
  // The compound forms reuse the binary operators, so a change to those carries over.
  constexpr Vector4& operator+=(Vector4 b) { return *this = *this + b; }
  constexpr Vector4& operator-=(Vector4 b) { return *this = *this - b; }
  constexpr Vector4& operator*=(float d) { return *this = *this * d; }
  constexpr Vector4& operator/=(float d) { return *this = *this / d; }
  friend constexpr bool operator==(Vector4 a, Vector4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  }
};

// Defined outside the struct because its type must be complete before a constexpr object of it can
// exist.
inline constexpr Vector4 Vector4::Zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::One{1.0f, 1.0f, 1.0f, 1.0f};

inline Vector4 Vector4::Normalized() const {
  const float length = Magnitude();
  // Tiny vectors return Zero, so callers that need a unit vector must handle that result.
  return length > kNormalizeMinLength ? *this / length : Zero;
}

}  // namespace platform
