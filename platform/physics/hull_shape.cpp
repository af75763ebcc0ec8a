#include "platform/physics/hull_shape.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace platform::detail {

namespace {

// Edge directions closer than this per component count as one.
constexpr float EDGE_WELD = 1e-6f;
// Steps of the search for the inner box used to skip axes in contact clipping.
constexpr int BOX_STEPS = 1024;

// Cells as wide as the weld distance: two directions in one cell are one edge direction. A
// near twin in a neighbouring cell stays as an extra axis, which costs a test and changes no
// result.
std::uint64_t EdgeKey(const btVector3& e) {
  auto q = [](btScalar c) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(c / EDGE_WELD)) +
                                      (1 << 21)) &
           0x3FFFFFu;
  };
  return q(e.x()) | (q(e.y()) << 22) | (q(e.z()) << 44);
}

void AddUniqueEdges(btConvexPolyhedron& poly) {
  std::unordered_set<std::uint64_t> seenPairs;
  std::unordered_set<std::uint64_t> cells;
  seenPairs.reserve(static_cast<std::size_t>(poly.m_vertices.size()) * 4);
  cells.reserve(static_cast<std::size_t>(poly.m_vertices.size()) * 4);
  for (int f = 0; f < poly.m_faces.size(); ++f) {
    const btAlignedObjectArray<int>& idx = poly.m_faces[f].m_indices;
    for (int j = 0; j < idx.size(); ++j) {
      int a = idx[j], b = idx[(j + 1) % idx.size()];
      if (a < b) std::swap(a, b);
      const std::uint64_t pair = (static_cast<std::uint64_t>(a) << 32) | static_cast<unsigned>(b);
      if (!seenPairs.insert(pair).second) continue;  // the neighbour face's side of it
      btVector3 e = poly.m_vertices[b] - poly.m_vertices[a];
      e.normalize();
      if (cells.count(EdgeKey(-e)) || !cells.insert(EdgeKey(e)).second) continue;
      poly.m_uniqueEdges.push_back(e);
    }
  }
}

// Centre, inner radius and inner box for the early-outs of contact clipping. The inner box
// shrinks along its longest axis until it fits, then grows across; fitting is monotone in the
// extents, so each search halves instead of stepping.
void SetInnerObjects(btConvexPolyhedron& poly) {
  btScalar area = 0;
  btVector3 center(0, 0, 0);
  for (int i = 0; i < poly.m_faces.size(); ++i) {
    const btAlignedObjectArray<int>& idx = poly.m_faces[i].m_indices;
    const btVector3& p0 = poly.m_vertices[idx[0]];
    for (int j = 1; j + 1 < idx.size(); ++j) {
      const btVector3& p1 = poly.m_vertices[idx[j]];
      const btVector3& p2 = poly.m_vertices[idx[j + 1]];
      const btScalar a = ((p0 - p1).cross(p0 - p2)).length() * 0.5f;
      center += a * ((p0 + p1 + p2) / 3.0f);
      area += a;
    }
  }
  if (area > 0) {
    center /= area;
  } else {
    for (int i = 0; i < poly.m_vertices.size(); ++i) center += poly.m_vertices[i];
    center /= static_cast<btScalar>(poly.m_vertices.size());
  }
  poly.m_localCenter = center;

  poly.m_radius = FLT_MAX;
  for (int i = 0; i < poly.m_faces.size(); ++i) {
    const btScalar* pl = poly.m_faces[i].m_plane;
    const btScalar dist = std::fabs(center.dot(btVector3(pl[0], pl[1], pl[2])) + pl[3]);
    poly.m_radius = std::min(poly.m_radius, dist);
  }
  btVector3 lo(FLT_MAX, FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
  for (int i = 0; i < poly.m_vertices.size(); ++i) {
    lo.setMin(poly.m_vertices[i]);
    hi.setMax(poly.m_vertices[i]);
  }
  poly.mC = hi + lo;
  poly.mE = hi - lo;

  const btScalar r = poly.m_radius / std::sqrt(3.0f);
  const int longest = poly.mE.maxAxis();
  btVector3& ext = poly.m_extents;
  ext.setValue(r, r, r);
  // Shrink: the first step at which the box fits.
  const btScalar shrink = (poly.mE[longest] * 0.5f - r) / BOX_STEPS;
  std::vector<btScalar> along(BOX_STEPS);
  along[0] = poly.mE[longest] * 0.5f;
  for (int j = 1; j < BOX_STEPS; ++j) along[j] = along[j - 1] - shrink;
  auto fitsAlong = [&](int j) {
    ext[longest] = along[j];
    return poly.testContainment();
  };
  int first = 0, last = BOX_STEPS;  // first fitting step in [first, last]
  while (first < last) {
    const int mid = (first + last) / 2;
    if (fitsAlong(mid)) {
      last = mid;
    } else {
      first = mid + 1;
    }
  }
  if (first == BOX_STEPS) {
    ext.setValue(r, r, r);
    return;
  }
  ext[longest] = along[first];
  // Grow across: the last step that still fits.
  const btScalar grow = (poly.m_radius - r) / BOX_STEPS;
  const int e0 = (1 << longest) & 3;
  const int e1 = (1 << e0) & 3;
  std::vector<btScalar> across(BOX_STEPS + 1);
  std::vector<btScalar> across1(BOX_STEPS + 1);
  across[0] = ext[e0];
  across1[0] = ext[e1];
  for (int j = 1; j <= BOX_STEPS; ++j) {
    across[j] = across[j - 1] + grow;
    across1[j] = across1[j - 1] + grow;
  }
  auto fitsAcross = [&](int j) {
    ext[e0] = across[j];
    ext[e1] = across1[j];
    return poly.testContainment();
  };
  int good = 0, bad = BOX_STEPS + 1;  // fits at good; first misfit in (good, bad]
  while (bad - good > 1) {
    const int mid = (good + bad) / 2;
    if (fitsAcross(mid)) {
      good = mid;
    } else {
      bad = mid;
    }
  }
  ext[e0] = across[good];
  ext[e1] = across1[good];
}

}  // namespace

std::unique_ptr<btConvexHullShape> BuildHullShape(const std::vector<Vector3>& points,
                                                  float margin) {
  // Many points: the shape keeps the hull's vertices, and the faces come from the hull of
  // those (the computer rounds its vertices, so this is the hull the shape really has).
  btConvexHullComputer outline;
  outline.compute(&points[0].x, sizeof(Vector3), static_cast<int>(points.size()), 0.0f, 0.0f);
  const bool reduce = points.size() > 8;
  btConvexHullComputer conv;
  if (reduce) {
    const btAlignedObjectArray<btVector3>& ov = outline.vertices;
    if (ov.size() < 4) return nullptr;
    conv.compute(&ov[0].x(), sizeof(btVector3), ov.size(), 0.0f, 0.0f);
  }
  const btConvexHullComputer& faces = reduce ? conv : outline;
  const btAlignedObjectArray<btVector3>& v = faces.vertices;
  if (v.size() < 4 || faces.faces.size() < 4) return nullptr;

  btConvexPolyhedron poly;
  poly.m_vertices = v;
  poly.m_faces.reserve(faces.faces.size());  // growing would copy every face
  // The computer's faces are planar polygons already; the normal comes from the first two edges.
  for (int i = 0; i < faces.faces.size(); ++i) {
    btFace& face = poly.m_faces.expand();
    face.m_indices.clear();
    btVector3 edges[2];
    int edgeCount = 0;
    const btConvexHullComputer::Edge* first = &faces.edges[faces.faces[i]];
    const btConvexHullComputer::Edge* e = first;
    do {
      face.m_indices.push_back(e->getSourceVertex());
      if (edgeCount < 2) {
        edges[edgeCount++] = (v[e->getTargetVertex()] - v[e->getSourceVertex()]).normalized();
      }
      e = e->getNextEdgeOfFace();
    } while (e != first);
    const btVector3 n = edges[0].cross(edges[1]).normalized();
    btScalar lowest = BT_LARGE_FLOAT;
    for (int k = 0; k < face.m_indices.size(); ++k) {
      lowest = std::min(lowest, v[face.m_indices[k]].dot(n));
    }
    face.m_plane[0] = n.x();
    face.m_plane[1] = n.y();
    face.m_plane[2] = n.z();
    face.m_plane[3] = -lowest;
  }
  AddUniqueEdges(poly);
  SetInnerObjects(poly);

  // The hull's own vertices; a few points stay as given.
  auto shape = std::make_unique<btConvexHullShape>();
  if (reduce) {
    const btAlignedObjectArray<btVector3>& ov = outline.vertices;
    for (int i = 0; i < ov.size(); ++i) shape->addPoint(ov[i], false);
  } else {
    for (const Vector3& p : points) shape->addPoint(btVector3(p.x, p.y, p.z), false);
  }
  shape->setMargin(margin);
  shape->recalcLocalAabb();
  shape->setPolyhedralFeatures(poly);
  return shape;
}

}  // namespace platform::detail
