// An infinite plane: unit normal n and distance d with Dot(n, p) + d == 0 for points on it.
//
// Signed distances are positive on the side the normal points to. A plane from a (near) zero
// normal or three collinear points has a zero normal and puts every point at distance d.
#pragma once

#include <cmath>

#include "platform/math/ray.h"
#include "platform/math/vector3.h"

namespace platform {

struct Plane {
  Vector3 normal;
  float distance = 0.0f;

  Plane() = default;
  Plane(Vector3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}
  Plane(Vector3 inNormal, Vector3 inPoint) { SetNormalAndPosition(inNormal, inPoint); }
  // Normal = normalise(Cross(b - a, c - a)).
  Plane(Vector3 a, Vector3 b, Vector3 c) { Set3Points(a, b, c); }

  void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint) {
    normal = inNormal.Normalized();
    distance = -Vector3::Dot(normal, inPoint);
  }
  void Set3Points(Vector3 a, Vector3 b, Vector3 c) {
    normal = Vector3::Cross(b - a, c - a).Normalized();
    distance = -Vector3::Dot(normal, a);
  }

  constexpr float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
  // True on the positive side (strictly).
  constexpr bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
  constexpr bool SameSide(Vector3 a, Vector3 b) const {
    const float da = GetDistanceToPoint(a);
    const float db = GetDistanceToPoint(b);
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
  }
  constexpr Vector3 ClosestPointOnPlane(Vector3 p) const {
    return p - normal * GetDistanceToPoint(p);
  }
  void Flip() {
    normal = -normal;
    distance = -distance;
  }
  Plane Flipped() const { return Plane(-normal, -distance); }

  // Distance along the ray to the plane in `enter`. False (enter = 0) when the ray is parallel
  // to the plane; false with a negative `enter` when the plane lies behind the origin.
  bool Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(along) < 1e-6f) {
      enter = 0.0f;
      return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
  }
};

}  // namespace platform
