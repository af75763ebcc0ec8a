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

// Faces whose normals agree this closely are merged into one polygon.
constexpr float FACE_WELD = 0.999f;
// Edge directions closer than this per component count as one (as Bullet's own builder).
constexpr float EDGE_WELD = 1e-6f;
// Steps of the search for the inner box used to skip axes in contact clipping.
constexpr int BOX_STEPS = 1024;

struct HullFace {
  std::vector<int> indices;
  btVector3 normal;
  btScalar d;  // plane: normal . x + d, <= 0 inside
};

void SetPlane(const btAlignedObjectArray<btVector3>& v, HullFace& f) {
  // Newell's normal: robust for slivers, outward for a counter-clockwise polygon.
  btVector3 n(0, 0, 0);
  const std::size_t count = f.indices.size();
  for (std::size_t i = 0; i < count; ++i) {
    const btVector3& a = v[f.indices[i]];
    const btVector3& b = v[f.indices[(i + 1) % count]];
    n += btVector3((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()),
                   (a.x() - b.x()) * (a.y() + b.y()));
  }
  const btScalar len = n.length();
  f.normal = len > 0 ? n / len : btVector3(0, 0, 0);
  btScalar lowest = BT_LARGE_FLOAT;
  for (int i : f.indices) lowest = std::min(lowest, v[i].dot(f.normal));
  f.d = -lowest;
}

// The counter-clockwise (about `normal`) outline of the union of coplanar faces.
std::vector<int> MergedOutline(const btAlignedObjectArray<btVector3>& v,
                               const std::vector<const HullFace*>& group,
                               const btVector3& normal) {
  btVector3 u, w;
  btPlaneSpace1(normal, u, w);  // u x w = normal
  struct P {
    btScalar x, y;
    int index;
  };
  std::vector<P> pts;
  for (const HullFace* f : group) {
    for (int i : f->indices) {
      if (std::none_of(pts.begin(), pts.end(), [i](const P& p) { return p.index == i; })) {
        pts.push_back({v[i].dot(u), v[i].dot(w), i});
      }
    }
  }
  std::sort(pts.begin(), pts.end(),
            [](const P& a, const P& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](const P& o, const P& a, const P& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  // Monotone chain.
  std::vector<P> hull(pts.size() * 2);
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  std::vector<int> out;
  for (std::size_t i = 0; i + 1 < k; ++i) out.push_back(hull[i].index);
  return out;
}

std::uint64_t EdgeKey(const btVector3& e) {
  auto q = [](btScalar c) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(c / EDGE_WELD)) +
                                      (1 << 21)) &
           0x3FFFFFu;
  };
  return q(e.x()) | (q(e.y()) << 22) | (q(e.z()) << 44);
}

bool IsAlmostZero(const btVector3& v) {
  return std::fabs(v.x()) <= EDGE_WELD && std::fabs(v.y()) <= EDGE_WELD &&
         std::fabs(v.z()) <= EDGE_WELD;
}

void AddUniqueEdges(btConvexPolyhedron& poly) {
  std::unordered_set<std::uint64_t> seenPairs;
  std::unordered_set<std::uint64_t> cells;
  for (int f = 0; f < poly.m_faces.size(); ++f) {
    const btAlignedObjectArray<int>& idx = poly.m_faces[f].m_indices;
    for (int j = 0; j < idx.size(); ++j) {
      int a = idx[j], b = idx[(j + 1) % idx.size()];
      if (a < b) std::swap(a, b);
      const std::uint64_t pair = (static_cast<std::uint64_t>(a) << 32) | static_cast<unsigned>(b);
      if (!seenPairs.insert(pair).second) continue;  // the neighbour face's side of it
      btVector3 e = poly.m_vertices[b] - poly.m_vertices[a];
      e.normalize();
      if (cells.count(EdgeKey(e)) || cells.count(EdgeKey(-e))) {
        // Same cell: a repeat only when within the weld distance; else still unique.
        bool found = false;
        for (int p = 0; p < poly.m_uniqueEdges.size() && !found; ++p) {
          found = IsAlmostZero(poly.m_uniqueEdges[p] - e) || IsAlmostZero(poly.m_uniqueEdges[p] + e);
        }
        if (found) continue;
      }
      cells.insert(EdgeKey(e));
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
  btConvexHullComputer conv;
  conv.compute(&points[0].x, sizeof(Vector3), static_cast<int>(points.size()), 0.0f, 0.0f);
  const btAlignedObjectArray<btVector3>& v = conv.vertices;
  if (v.size() < 4 || conv.faces.size() < 4) return nullptr;

  std::vector<HullFace> faces(static_cast<std::size_t>(conv.faces.size()));
  for (int i = 0; i < conv.faces.size(); ++i) {
    HullFace& f = faces[static_cast<std::size_t>(i)];
    const btConvexHullComputer::Edge* first = &conv.edges[conv.faces[i]];
    const btConvexHullComputer::Edge* e = first;
    do {
      f.indices.push_back(e->getSourceVertex());
      e = e->getNextEdgeOfFace();
    } while (e != first);
    SetPlane(v, f);
  }

  btConvexPolyhedron poly;
  poly.m_vertices = v;
  // Merge groups of nearly coplanar faces into their common outline.
  std::vector<int> todo(faces.size());
  for (std::size_t i = 0; i < faces.size(); ++i) todo[i] = static_cast<int>(i);
  std::vector<const HullFace*> group;
  while (!todo.empty()) {
    const HullFace& ref = faces[static_cast<std::size_t>(todo.back())];
    todo.pop_back();
    group.assign(1, &ref);
    std::erase_if(todo, [&](int i) {
      const HullFace& other = faces[static_cast<std::size_t>(i)];
      if (ref.normal.dot(other.normal) <= FACE_WELD) return false;
      group.push_back(&other);
      return true;
    });
    btFace& out = poly.m_faces.expand();
    out.m_indices.clear();
    const std::vector<int> outline =
        group.size() > 1 ? MergedOutline(v, group, ref.normal) : ref.indices;
    for (int i : outline) out.m_indices.push_back(i);
    out.m_plane[0] = ref.normal.x();
    out.m_plane[1] = ref.normal.y();
    out.m_plane[2] = ref.normal.z();
    out.m_plane[3] = ref.d;
  }
  AddUniqueEdges(poly);
  SetInnerObjects(poly);

  // The hull's own vertices; a few points stay as given.
  auto shape = std::make_unique<btConvexHullShape>();
  if (points.size() > 8) {
    for (int i = 0; i < v.size(); ++i) shape->addPoint(v[i], false);
  } else {
    for (const Vector3& p : points) shape->addPoint(btVector3(p.x, p.y, p.z), false);
  }
  shape->setMargin(margin);
  shape->recalcLocalAabb();
  shape->setPolyhedralFeatures(poly);
  return shape;
}

}  // namespace platform::detail
