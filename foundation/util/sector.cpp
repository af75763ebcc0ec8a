/*
 * Tests points against a circular sector and draws random directions and points within it. The
 * point tests pass the sector's own sizes on to CommonUtility. A random point is a random
 * direction scaled by a distance between the two radii and added to the position.
 */
#include "foundation/util/sector.h"

#include "foundation/util/common_utility.h"
#include "platform/math/quaternion.h"
#include "platform/math/random.h"

using platform::Quaternion;
using platform::Random;
using platform::Vector3;

bool Sector::IsPointInside3D(Vector3 point, Vector3 position, Vector3 direction) const {
  return CommonUtility::IsPointInsideSector3D(point, position, direction, angle, radius, minRadius);
}

bool Sector::IsPointInside2D(platform::Vector2 point, platform::Vector2 position,
                             platform::Vector2 direction) const {
  return CommonUtility::IsPointInsideSector2D(point, position, direction, angle, radius, minRadius);
}

Vector3 Sector::GetRandomPoint3D(Vector3 position, Vector3 direction) const {
  return position + GetRandomDirection3D(position, direction) * Random::Range(minRadius, radius);
}

// Builds the direction in a local frame whose Forward is the sector's axis, then look turns it
// towards the requested direction.
Vector3 Sector::GetRandomDirection3D(Vector3 position, Vector3 direction) const {
  (void)position;
  const Quaternion look = Quaternion::LookRotation(direction, Vector3::Up);
  const platform::Vector2 inPlane = Random::InsideUnitCircle().Normalized();
  const Vector3 spinAxis(inPlane.x, inPlane.y, 0.0f);
  const Quaternion spin = Quaternion::AngleAxis(Random::Range(0.0f, 360.0f) * 0.5f, spinAxis);
  const Vector3 tiltAxis = spin * Vector3::Up;
  // The opening angle is split over both sides of the axis: 60 gives tilts from -30 to 30. An axis
  // not perpendicular to Forward moves it by less, so the result stays within the half angle.
  const Quaternion tilt = Quaternion::AngleAxis(Random::Range(-angle, angle) * 0.5f, tiltAxis);
  return look * (tilt * Vector3::Forward);
}

Vector3 Sector::GetRandomPoint2D(Vector3 position, Vector3 direction, Vector3 up) const {
  return position + GetRandomDirection2D(direction, up) * Random::Range(minRadius, radius);
}

Vector3 Sector::GetRandomDirection2D(Vector3 direction, Vector3 up) const {
  // Turning about up keeps any part of direction that lies along up, so pass a direction
  // perpendicular to it to stay in the plane.
  const Quaternion turn = Quaternion::AngleAxis(Random::Range(-angle, angle) * 0.5f, up);
  return (turn * direction).Normalized();
}
