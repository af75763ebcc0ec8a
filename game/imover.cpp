/*
 * Limits a tool's position to a rectangle or circle around the area's centre.
 */
#include "game/imover.h"

#include "platform/math/mathf.h"

using platform::Mathf;
using platform::Vector3;

Vector3 RestrictiveArea::ClampPosition(const Vector3& position) const {
  const platform::Transform* area = areaTransform.Get();
  if (!area) return position;
  const Vector3 c = area->LocalPosition();
  if (!useRoundArea) {
    const float halfWidth = areaWidth * 0.5f;
    const float halfDepth = areaDepth * 0.5f;
    // With centre x 1 and width 4 the limits are -1 and 3, so x 5 becomes 3.
    return Vector3(Mathf::Clamp(position.x, c.x - halfWidth, c.x + halfWidth), 0.0f,
                   Mathf::Clamp(position.z, c.z - halfDepth, c.z + halfDepth));
  }
  const Vector3 centre(c.x, 0.0f, c.z);
  // With radius 2, an offset of (3, 0, 4) has length 5 and shrinks to (1.2, 0, 1.6).
  return centre + Vector3::ClampMagnitude(position - centre, radius);
}
