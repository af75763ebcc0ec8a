// A snapshot of a local pose: position, rotation and scale.
#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

struct TransformData {
  platform::Vector3 position;
  platform::Quaternion rotation = platform::Quaternion::Identity;
  platform::Vector3 scale{1.0f, 1.0f, 1.0f};

  // Positions and scales linearly, rotation by normalised interpolation; factor clamped.
  static TransformData Lerp(const TransformData& first, const TransformData& second, float factor);
};
