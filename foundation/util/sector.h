// A circular sector: an opening angle (degrees) between a minimum and a maximum radius,
// pointed along a direction.
#pragma once

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

struct Sector {
  float angle = 0.0f;
  float radius = 0.0f;
  float minRadius = 0.0f;

  bool IsPointInside3D(platform::Vector3 point, platform::Vector3 position,
                       platform::Vector3 direction) const;
  bool IsPointInside2D(platform::Vector2 point, platform::Vector2 position,
                       platform::Vector2 direction) const;
  // A uniform distance in [minRadius, radius] along GetRandomDirection3D.
  platform::Vector3 GetRandomPoint3D(platform::Vector3 position, platform::Vector3 direction) const;
  platform::Vector3 GetRandomDirection3D(platform::Vector3 position,
                                         platform::Vector3 direction) const;
  // The 2D forms work in the plane whose normal is up.
  platform::Vector3 GetRandomPoint2D(platform::Vector3 position, platform::Vector3 direction,
                                     platform::Vector3 up) const;
  platform::Vector3 GetRandomDirection2D(platform::Vector3 direction, platform::Vector3 up) const;
};
