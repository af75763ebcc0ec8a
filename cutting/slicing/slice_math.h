// Inline vector arithmetic for the slicer's inner loops.
//
// Plain float maths on the platform's vector types, so the hot loops stay free of calls.
// The two tolerance rules (equality below a squared distance of 1e-10, zero from
// normalising at a length of 1e-5 or less) are the platform's own and are used through
// SameAsZero / SamePoint / NormalizeOrZero below.
#pragma once

#include <cmath>

#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace Kerfwright {

using platform::Color32;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

namespace detail {

inline float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline Vector3 Cross(const Vector3& a, const Vector3& b) {
  return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline Vector3 Sub(const Vector3& a, const Vector3& b) {
  return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

inline float SqrDistance(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
  return Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

// The platform's equality rule: squared distance below 1e-10.
inline bool SamePoint(const Vector3& a, const Vector3& b) { return SqrDistance(a, b) < 1e-10f; }
inline bool SameAsZero(const Vector3& a) { return Dot(a, a) < 1e-10f; }

// The platform's normalising rule: the zero vector at a length of 1e-5 or less.
inline Vector3 NormalizeOrZero(const Vector3& v) {
  const float length = std::sqrt(Dot(v, v));
  if (!(length > 1e-5f)) return Vector3(0.0f, 0.0f, 0.0f);
  return Vector3(v.x / length, v.y / length, v.z / length);
}

}  // namespace detail
}  // namespace Kerfwright
