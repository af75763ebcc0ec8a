/*
 * Finds where a ray enters a box by narrowing one distance interval across the three axes.
 */
#include "platform/math/bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slab test.
  float tMin = 0.0f;
  // The interval starts at 0, so a box wholly behind the origin misses and an origin inside gives
  // distance 0.
  float tMax = std::numeric_limits<float>::infinity();
  const Vector3 lo = Min(), hi = Max();
  for (int axis = 0; axis < 3; ++axis) {
    const float origin = ray.origin[axis];
    const float dir = ray.direction[axis];
    // A ray parallel to this slab never crosses its planes; it misses if it starts outside them,
    // otherwise the axis sets no limit.
    if (std::fabs(dir) < 1e-12f) {
      if (origin < lo[axis] || origin > hi[axis]) {
        distance = 0.0f;
        return false;
      }
      continue;
    }
    float t0 = (lo[axis] - origin) / dir;
    float t1 = (hi[axis] - origin) / dir;
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    if (tMin > tMax) {
      distance = 0.0f;
      return false;
    }
  }
  distance = tMin;
  return true;
}

}  // namespace platform
