// Internal to platform/physics: convex hull shapes with face data for contact clipping.
//
// Builds a convex hull shape with the face data Bullet's initializePolyhedralFeatures would
// give, without its quadratic edge search and stepped inner-box search. Faces let flat faces
// rest with full contact patches. A round hull is reduced to at most MAX_HULL_POINTS of its
// vertices (the render mesh keeps all of its own). Null when the points span no volume (fewer
// than four hull vertices or faces); Bullet's own path then handles the flat case.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/vector3.h"

namespace platform::detail {

// Hulls keep at most this many points: enough for volume and bounds within a few per cent of
// the full hull, and a flat cut face stays flat.
inline constexpr std::size_t MAX_HULL_POINTS = 32;

// `triangles`, when given, are a closed outward-wound mesh over `points`: its flat faces and
// volume then come from the mesh and the full hull is never computed.
std::unique_ptr<btConvexHullShape> BuildHullShape(
    const std::vector<Vector3>& points, float margin,
    const std::vector<std::uint32_t>* triangles = nullptr);

// The points the hull of `points` keeps (all of them while there are few).
std::vector<Vector3> SimplifyHullPoints(const std::vector<Vector3>& points,
                                        const std::vector<std::uint32_t>* triangles = nullptr);

// A box of the given half extents with its face data, built directly.
std::unique_ptr<btBoxShape> BuildBoxShape(const btVector3& half, float margin);

}  // namespace platform::detail
