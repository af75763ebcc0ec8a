// Two-component float vector (screen positions, joystick input, texture coordinates).
//
// `operator==` is exact and component-wise (so it stays transitive); use ApproxEqual for the
// engine tolerance: equal when the squared distance is below 1e-10. Normalising a vector of
// length 1e-5 or less yields the zero vector.
#pragma once

#include <cmath>

#include "platform/math/mathf.h"

namespace platform {

// A plain value of two floats; operations take and return copies, apart from Normalize and the
// compound assignments, which change the object in place.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  // Compared with a squared distance, so it corresponds to a distance of 1e-5.
  static constexpr float kEqualSqrDistance = 1e-10f;
  static constexpr float kNormalizeMinLength = 1e-5f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  // Declared here and defined after the struct, because a constexpr member of the struct's own
  // type needs the type to be complete.
  static const Vector2 Zero, One, Up, Down, Left, Right;

  // Index 0 selects x and other values select y, without a range check.
  constexpr float& operator[](int i) { return i == 0 ? x : y; }
  constexpr float operator[](int i) const { return i == 0 ? x : y; }

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  Vector2 Normalized() const;
  void Normalize() { *this = Normalized(); }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b);
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Works per component, so the result may equal neither input: (1, 5) and (4, 2) give (1, 2).
  static constexpr Vector2 Min(Vector2 a, Vector2 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }
  // A t outside 0 to 1 extrapolates: from 0 to 2 with t = 1.5 gives 3.
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
  static Vector2 Reflect(Vector2 direction, Vector2 normal);
  // A quarter turn counter-clockwise, with the length kept: Right becomes Up.
  static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
  // Unsigned angle in degrees, 0 when either vector is (near) zero.
  static float Angle(Vector2 from, Vector2 to);
  // Angle in degrees, positive counter-clockwise from `from` to `to`.
  static float SignedAngle(Vector2 from, Vector2 to);
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  // Strictly below the limit: an offset of 9.4e-6 passes, while 1.1e-5 squares to 1.21e-10 and
  // fails.
  static constexpr bool ApproxEqual(Vector2 a, Vector2 b) {
    return Vector2(a.x - b.x, a.y - b.y).SqrMagnitude() < kEqualSqrDistance;
  }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
  friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
  // There is no check for d = 0; callers such as Normalized test the length first.
  friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
  constexpr Vector2& operator+=(Vector2 b) { return *this = *this + b; }
  constexpr Vector2& operator-=(Vector2 b) { return *this = *this - b; }
  constexpr Vector2& operator*=(float d) { return *this = *this * d; }
  constexpr Vector2& operator/=(float d) { return *this = *this / d; }
  // Float comparison rules apply: 0 equals -0, and a NaN component makes a vector unequal even to
  // itself.
  friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
};

inline constexpr Vector2 Vector2::Zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::One{1.0f, 1.0f};
inline constexpr Vector2 Vector2::Up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::Down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::Left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::Right{1.0f, 0.0f};

inline Vector2 Vector2::Normalized() const {
  const float length = Magnitude();
  // The length test also guards the division. A NaN length fails the comparison and therefore
  // yields Zero.
  return length > kNormalizeMinLength ? *this / length : Zero;
}

inline float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

}  // namespace platform
