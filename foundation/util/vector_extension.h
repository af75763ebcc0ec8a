// Conversions between 2- and 3-vectors. A Vector2Int maps to the ground plane (x, 0, y).
#pragma once

#include "foundation/util/vector2_int.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

// Converts between 2- and 3-component vectors by dropping z or filling it with 0. Add and Sub
// convert b first, so the z of a passes through unchanged.
class VectorExtension {
 public:
  static constexpr platform::Vector2 ToVector2(platform::Vector3 v) { return {v.x, v.y}; }
  static constexpr platform::Vector3 ToVector3(platform::Vector2 v) { return {v.x, v.y, 0.0f}; }
  static constexpr platform::Vector3 Add(platform::Vector3 a, platform::Vector2 b) {
    return a + ToVector3(b);
  }
  static constexpr platform::Vector3 Sub(platform::Vector3 a, platform::Vector2 b) {
    return a - ToVector3(b);
  }
};

// Here y becomes z, unlike in the float conversions above: (3, 5) gives (3, 0, 5).
class Vector2IntExtension {
 public:
  static constexpr platform::Vector3 ToVector3(Vector2Int v) {
    return {static_cast<float>(v.x), 0.0f, static_cast<float>(v.y)};
  }
};
