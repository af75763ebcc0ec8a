// Procedural ingredient meshes: closed, outward-wound solids of about unit size, centred on the
// origin (the cross product of a triangle's edges points out of the solid).
//
// Round shapes are tubes swept along a straight or bent axis with a radius profile that closes
// to a point at both ends; boxes have four vertices per face. Every mesh carries normals,
// tangents and uvs. Generators clamp their segment counts to workable minimums.
#pragma once

#include <vector>

#include "cutting/slicing/mesh_data.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace content {

// One ring of a swept tube: the distance along the axis and the radius there.
struct ProfileRing {
  float along = 0.0f;
  float radius = 0.0f;
};

// A tube along the x axis, bent up (+y) by `bendDegrees` over its length, centred on its
// bounds. The first and last ring must have radius 0 (they become the poles).
Kerfwright::MeshData SweptTube(const std::vector<ProfileRing>& profile, int segments,
                               float bendDegrees = 0.0f);

// Profiles. An ellipsoid of the given length and radius; a capsule (hemispherical ends);
// a tapered capsule whose radius falls from `radius` at the head to `tipRadius` at the tip.
std::vector<ProfileRing> EllipsoidProfile(float length, float radius, int rings);
std::vector<ProfileRing> CapsuleProfile(float length, float radius, int capRings, int bodyRings);
std::vector<ProfileRing> TaperedProfile(float length, float radius, float tipRadius, int capRings,
                                        int bodyRings);

// Ellipsoid with the three radii (x, y, z), poles on the y axis.
Kerfwright::MeshData Ellipsoid(const platform::Vector3& radii, int segments, int rings);
// Axis-aligned box of the given size.
Kerfwright::MeshData Box(const platform::Vector3& size);
// Prism along z of a convex outline in the xy plane (counter-clockwise), `depth` deep.
Kerfwright::MeshData ConvexPrism(const std::vector<platform::Vector2>& outline, float depth);

// Mesh checks: the signed volume (positive when wound outward) and the number of directed
// edges, after welding equal positions, that have no twin running the other way (0 when closed).
double SignedVolume(const Kerfwright::MeshData& mesh);
int UnmatchedEdges(const Kerfwright::MeshData& mesh);

}  // namespace content
