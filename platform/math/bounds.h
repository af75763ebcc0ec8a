// Axis-aligned box by centre and extents (half the size).
//
// Contains and Intersects include the boundary. Extents are kept as given: a box built with
// negative extents is empty for Contains and Intersects.
#pragma once

#include "platform/math/ray.h"
#include "platform/math/vector3.h"

namespace platform {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 Size() const { return extents * 2.0f; }
  constexpr void SetSize(Vector3 size) { extents = size * 0.5f; }
  constexpr Vector3 Min() const { return center - extents; }
  constexpr Vector3 Max() const { return center + extents; }
  constexpr void SetMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }

  constexpr void Encapsulate(Vector3 point) {
    SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
  }
  constexpr void Encapsulate(const Bounds& other) {
    Encapsulate(other.Min());
    Encapsulate(other.Max());
  }
  // Grows the size (not the extents) by `amount` on every axis.
  constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
  constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }

  constexpr bool Contains(Vector3 p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  constexpr bool Intersects(const Bounds& other) const {
    const Vector3 lo = Min(), hi = Max(), olo = other.Min(), ohi = other.Max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
           hi.z >= olo.z;
  }
  // The point of the box nearest to `p` (p itself when inside).
  constexpr Vector3 ClosestPoint(Vector3 p) const {
    return Vector3::Min(Vector3::Max(p, Min()), Max());
  }
  constexpr float SqrDistance(Vector3 p) const { return Vector3::SqrDistance(p, ClosestPoint(p)); }

  // Distance along the ray to the box; 0 when the origin is inside. False when it misses.
  bool IntersectRay(const Ray& ray, float& distance) const;
  bool IntersectRay(const Ray& ray) const {
    float unused = 0.0f;
    return IntersectRay(ray, unused);
  }

  friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
  }
};

}  // namespace platform
