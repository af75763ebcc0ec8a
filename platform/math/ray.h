// A half-line: an origin and a unit direction (normalised on construction).
#pragma once

#include "platform/math/vector3.h"

namespace platform {

struct Ray {
  Vector3 origin;
  Vector3 direction{0.0f, 0.0f, 1.0f};

  Ray() = default;
  // `direction` is normalised; a (near) zero direction stays zero.
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
