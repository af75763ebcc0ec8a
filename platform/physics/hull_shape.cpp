#include "platform/physics/hull_shape.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace platform::detail {

namespace {

// Edge directions closer than this per component count as one.
constexpr float EDGE_WELD = 1e-6f;
// Steps of the search for the inner box used to skip axes in contact clipping.
constexpr int BOX_STEPS = 1024;
// When a hull is reduced: its largest flat faces (at most LARGE_FACES, each at least
// LARGE_FACE_SHARE of the surface) keep OUTLINE_DIRECTIONS outline corners and stay where they
// are; the other points move out by at most MAX_GROWTH, in at most GROW_PASSES passes, until the
// volume is within GOOD_ENOUGH of the full one.
constexpr btScalar LARGE_FACE_SHARE = 0.06f;
constexpr std::size_t LARGE_FACES = 3;
constexpr int OUTLINE_DIRECTIONS = 6;
constexpr btScalar MAX_GROWTH = 1.15f;
constexpr int GROW_PASSES = 1;
constexpr double GOOD_ENOUGH = 0.98;

btVector3 ToBtPoint(const Vector3& p) { return {p.x, p.y, p.z}; }
Vector3 FromBtPoint(const btVector3& p) { return {p.x(), p.y(), p.z()}; }

// A shape whose face data is built in place instead of being copied in through
// setPolyhedralFeatures (a copy allocates every face again). Bullet frees it with the shape.
template <class Shape>
class FaceDataShape final : public Shape {
 public:
  using Shape::Shape;
  btConvexPolyhedron& NewPolyhedron() {
    this->m_polyhedron = new (btAlignedAlloc(sizeof(btConvexPolyhedron), 16)) btConvexPolyhedron();
    return *this->m_polyhedron;
  }
};

bool SameDirection(const btVector3& a, const btVector3& b) {
  return std::fabs(a.x() - b.x()) <= EDGE_WELD && std::fabs(a.y() - b.y()) <= EDGE_WELD &&
         std::fabs(a.z() - b.z()) <= EDGE_WELD;
}

// Directions whose support points are kept first: the six axes, the twelve edge and eight
// corner diagonals (the bounds stay exact along the axes), then an icosahedron's twelve corners
// and its twenty face centres.
std::vector<btVector3> MakeSupportDirections() {
  std::vector<btVector3> dirs;
  for (int x = -1; x <= 1; ++x) {
    for (int y = -1; y <= 1; ++y) {
      for (int z = -1; z <= 1; ++z) {
        if (x == 0 && y == 0 && z == 0) continue;
        dirs.push_back(btVector3(static_cast<btScalar>(x), static_cast<btScalar>(y),
                                 static_cast<btScalar>(z)));
      }
    }
  }
  std::stable_sort(dirs.begin(), dirs.end(), [](const btVector3& a, const btVector3& b) {
    return a.length2() < b.length2();
  });
  const btScalar g = (1.0f + std::sqrt(5.0f)) * 0.5f;
  const btVector3 ico[12] = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0},
                             {0, -1, g}, {0, 1, g}, {0, -1, -g}, {0, 1, -g},
                             {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
  for (const btVector3& d : ico) dirs.push_back(d);
  static const int TRIS[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                  {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                  {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                  {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (const auto& t : TRIS) dirs.push_back(ico[t[0]] + ico[t[1]] + ico[t[2]]);
  for (btVector3& d : dirs) d.normalize();
  return dirs;
}

double HullVolume(const btConvexHullComputer& hull) {
  const btAlignedObjectArray<btVector3>& v = hull.vertices;
  double volume = 0.0;
  for (int f = 0; f < hull.faces.size(); ++f) {
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
    const btVector3& a = v[first->getSourceVertex()];
    for (const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
         e->getNextEdgeOfFace() != first; e = e->getNextEdgeOfFace()) {
      const btVector3& b = v[e->getSourceVertex()];
      const btVector3& c = v[e->getNextEdgeOfFace()->getSourceVertex()];
      volume += static_cast<double>((a - v[0]).dot((b - v[0]).cross(c - v[0]))) / 6.0;
    }
  }
  return volume;
}

// A flat face of the full shape: its plane, its area and its corners (indices into the points).
struct FlatFace {
  btVector3 normal;
  btScalar offset = 0;  // normal . x on the face
  btScalar area = 0;
  std::vector<int> corners;
};

// What a reduction starts from: the points to choose among, the shape's flat faces, its volume
// and centre.
struct FullShape {
  std::vector<btVector3> points;
  std::vector<FlatFace> faces;  // largest first
  btScalar surface = 0;
  double volume = 0;
  btVector3 centre{0, 0, 0};
};

// The full shape from its hull.
void FromHull(const btConvexHullComputer& hull, FullShape& out) {
  const btAlignedObjectArray<btVector3>& v = hull.vertices;
  out.points.assign(&v[0], &v[0] + v.size());
  btVector3 weighted(0, 0, 0);
  for (int f = 0; f < hull.faces.size(); ++f) {
    FlatFace face;
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
    const btVector3& p0 = v[first->getSourceVertex()];
    btVector3 sum(0, 0, 0);
    const btConvexHullComputer::Edge* e = first;
    do {
      face.corners.push_back(e->getSourceVertex());
      const btConvexHullComputer::Edge* next = e->getNextEdgeOfFace();
      if (e != first && next != first) {
        const btVector3& b = v[e->getSourceVertex()];
        const btVector3& c = v[next->getSourceVertex()];
        sum += (b - p0).cross(c - p0);
        const btScalar t = (p0 - v[0]).dot((b - v[0]).cross(c - v[0])) / 6.0f;
        out.volume += t;
        weighted += t * (v[0] + p0 + b + c) * 0.25f;
      }
      e = next;
    } while (e != first);
    face.area = sum.length() * 0.5f;
    face.normal = face.area > 0 ? sum / (2.0f * face.area) : btVector3(0, 1, 0);
    face.offset = face.normal.dot(p0);
    out.surface += face.area;
    out.faces.push_back(std::move(face));
  }
  out.centre = out.volume > 0 ? weighted / static_cast<btScalar>(out.volume) : v[0];
}

// The full shape from a closed, outward-wound triangle mesh, without computing its hull: the
// flat faces are the groups of triangles on one supporting plane. False when the mesh encloses
// no volume (the hull is computed then).
bool FromMesh(const std::vector<Vector3>& points, const std::vector<std::uint32_t>& triangles,
              FullShape& out) {
  out.points.resize(points.size());
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (std::size_t i = 0; i < points.size(); ++i) {
    out.points[i] = ToBtPoint(points[i]);
    lo.setMin(out.points[i]);
    hi.setMax(out.points[i]);
  }
  const btScalar size = (hi - lo).length();
  if (!(size > 0)) return false;
  struct Tri {
    std::int64_t nx, ny, nz, d;  // the quantised plane
    btScalar area;
    std::uint32_t index;
    bool operator<(const Tri& o) const {
      if (nx != o.nx) return nx < o.nx;
      if (ny != o.ny) return ny < o.ny;
      if (nz != o.nz) return nz < o.nz;
      if (d != o.d) return d < o.d;
      return index < o.index;
    }
  };
  std::vector<Tri> tris;
  tris.reserve(triangles.size() / 3);
  btVector3 weighted(0, 0, 0);
  double volume = 0.0;
  const btScalar planeStep = size * 1e-4f;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const std::uint32_t ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
    if (ia >= points.size() || ib >= points.size() || ic >= points.size()) return false;
    const btVector3& a = out.points[ia];
    const btVector3& b = out.points[ib];
    const btVector3& c = out.points[ic];
    const btScalar v = a.dot(b.cross(c)) / 6.0f;
    volume += v;
    weighted += v * (a + b + c) * 0.25f;
    const btVector3 n = (b - a).cross(c - a);
    const btScalar twice = n.length();
    if (!(twice > 0)) continue;
    const btVector3 u = n / twice;
    tris.push_back({std::llround(u.x() * 1e3f), std::llround(u.y() * 1e3f),
                    std::llround(u.z() * 1e3f), std::llround(u.dot(a) / planeStep), twice * 0.5f,
                    static_cast<std::uint32_t>(t / 3)});
    out.surface += twice * 0.5f;
  }
  if (!(volume > 0.0)) return false;
  out.volume = volume;
  out.centre = weighted / static_cast<btScalar>(volume);
  std::sort(tris.begin(), tris.end());
  std::vector<char> seen(points.size(), 0);
  for (std::size_t i = 0; i < tris.size();) {
    std::size_t j = i;
    btScalar area = 0;
    while (j < tris.size() && tris[j].nx == tris[i].nx && tris[j].ny == tris[i].ny &&
           tris[j].nz == tris[i].nz && tris[j].d == tris[i].d) {
      area += tris[j].area;
      ++j;
    }
    if (area >= out.surface * LARGE_FACE_SHARE) {
      FlatFace face;
      face.area = area;
      const std::size_t t0 = tris[i].index * 3;
      face.normal = (out.points[triangles[t0 + 1]] - out.points[triangles[t0]])
                        .cross(out.points[triangles[t0 + 2]] - out.points[triangles[t0]])
                        .normalized();
      face.offset = face.normal.dot(out.points[triangles[t0]]);
      for (std::size_t k = i; k < j; ++k) {
        for (int c = 0; c < 3; ++c) {
          const std::uint32_t vi = triangles[tris[k].index * 3 + static_cast<std::size_t>(c)];
          if (!seen[vi]) {
            seen[vi] = 1;
            face.corners.push_back(static_cast<int>(vi));
          }
        }
      }
      for (const int c : face.corners) seen[static_cast<std::size_t>(c)] = 0;
      // Only a face on the outside of the shape is a face of its hull.
      bool supporting = true;
      for (const btVector3& p : out.points) {
        if (face.normal.dot(p) > face.offset + planeStep) {
          supporting = false;
          break;
        }
      }
      if (supporting) out.faces.push_back(std::move(face));
    }
    i = j;
  }
  return true;
}

// Reduces a round shape to at most MAX_HULL_POINTS points that keep it: the outline corners of
// its large flat faces (cut faces) stay as they are, so pieces still rest flat; the rest are the
// support points of evenly spread directions, taken in the shape's bounding box so long shapes
// are covered as well as round ones. A polytope on fewer vertices is smaller, so those are moved
// out from the centre until the volume matches, never past the bounds or a kept face. `reduced`
// holds the last hull computed. Same shape, same points.
bool ReduceHull(FullShape& full, btConvexHullComputer& reduced) {
  static const std::vector<btVector3> DIRECTIONS = MakeSupportDirections();
  const std::vector<btVector3>& v = full.points;
  const int n = static_cast<int>(v.size());
  std::vector<char> taken(v.size(), 0);
  std::vector<btVector3> kept;
  std::vector<char> onFace;
  kept.reserve(MAX_HULL_POINTS);
  auto keep = [&](int i, bool face) {
    if (taken[static_cast<std::size_t>(i)] || kept.size() >= MAX_HULL_POINTS) return;
    taken[static_cast<std::size_t>(i)] = 1;
    kept.push_back(v[static_cast<std::size_t>(i)]);
    onFace.push_back(face ? 1 : 0);
  };

  std::stable_sort(full.faces.begin(), full.faces.end(),
                   [](const FlatFace& a, const FlatFace& b) { return a.area > b.area; });
  std::size_t large = 0;
  while (large < full.faces.size() && large < LARGE_FACES &&
         full.faces[large].area >= full.surface * LARGE_FACE_SHARE) {
    ++large;
  }
  for (std::size_t k = 0; k < large; ++k) {
    const FlatFace& face = full.faces[k];
    btVector3 u, w;
    btPlaneSpace1(face.normal, u, w);
    for (int d = 0; d < OUTLINE_DIRECTIONS; ++d) {
      const btScalar a = static_cast<btScalar>(d) * SIMD_2_PI / OUTLINE_DIRECTIONS;
      const btVector3 dir = u * std::cos(a) + w * std::sin(a);
      int best = face.corners[0];
      for (const int c : face.corners) {
        if (v[static_cast<std::size_t>(c)].dot(dir) > v[static_cast<std::size_t>(best)].dot(dir)) {
          best = c;
        }
      }
      keep(best, true);
    }
  }

  btVector3 lo = v[0], hi = v[0];
  for (const btVector3& p : v) {
    lo.setMin(p);
    hi.setMax(p);
  }
  const btVector3 half = (hi - lo) * 0.5f + btVector3(1e-9f, 1e-9f, 1e-9f);
  for (const btVector3& dir : DIRECTIONS) {
    // The support point of `dir` on the shape squashed into a unit box.
    const btVector3 d(dir.x() / half.x(), dir.y() / half.y(), dir.z() / half.z());
    int best = 0;
    btScalar bestDot = v[0].dot(d);
    for (int i = 1; i < n; ++i) {
      const btScalar dot = v[static_cast<std::size_t>(i)].dot(d);
      if (dot > bestDot) {
        bestDot = dot;
        best = i;
      }
    }
    keep(best, false);
  }

  // Kept face corners do not move, and the bounds and faces clip the others: a second pass
  // makes up what the first lost there.
  btScalar grown = 1.0f;
  for (int pass = 0;; ++pass) {
    reduced.compute(&kept[0].x(), sizeof(btVector3), static_cast<int>(kept.size()), 0.0f, 0.0f);
    if (reduced.vertices.size() < 4 || reduced.faces.size() < 4) return false;
    if (pass == GROW_PASSES) return true;
    const double keptVolume = HullVolume(reduced);
    if (!(keptVolume > 0.0) || keptVolume >= full.volume * GOOD_ENOUGH || grown >= MAX_GROWTH) {
      return true;
    }
    // Face corners stay: the moving points make up for them (their share of the points stands
    // in for their share of the volume).
    const double fixed = static_cast<double>(std::count(onFace.begin(), onFace.end(), 1)) /
                         static_cast<double>(kept.size());
    const double cube = (full.volume / keptVolume - fixed) / std::max(1.0 - fixed, 0.25);
    const btScalar grow =
        std::min(static_cast<btScalar>(std::cbrt(std::max(cube, 1.0))), MAX_GROWTH / grown);
    grown *= grow;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (onFace[i]) continue;
      btVector3 p = full.centre + (kept[i] - full.centre) * grow;
      p.setMax(lo);
      p.setMin(hi);
      for (std::size_t k = 0; k < large; ++k) {
        const btScalar over = full.faces[k].normal.dot(p) - full.faces[k].offset;
        if (over > 0) p -= full.faces[k].normal * over;
      }
      kept[i] = p;
    }
  }
}

// The hull the shape keeps: `reduced` when the points were many, else `full` (null when the
// points span no volume).
const btConvexHullComputer* ComputeHull(const std::vector<Vector3>& points,
                                        const std::vector<std::uint32_t>* triangles,
                                        btConvexHullComputer& full, btConvexHullComputer& reduced) {
  if (points.size() < 4) return nullptr;
  FullShape shape;
  if (points.size() > MAX_HULL_POINTS && triangles && FromMesh(points, *triangles, shape) &&
      ReduceHull(shape, reduced)) {
    return &reduced;
  }
  full.compute(&points[0].x, sizeof(Vector3), static_cast<int>(points.size()), 0.0f, 0.0f);
  if (full.vertices.size() < 4 || full.faces.size() < 4) return nullptr;
  if (full.vertices.size() <= static_cast<int>(MAX_HULL_POINTS)) return &full;
  shape = FullShape();
  FromHull(full, shape);
  return ReduceHull(shape, reduced) ? &reduced : &full;
}

void AddUniqueEdges(btConvexPolyhedron& poly) {
  // Each edge appears in two faces; its direction (or the opposite) once in the list. Hulls are
  // small (see MAX_HULL_POINTS), so a linear look-up beats any set.
  std::vector<std::uint64_t> pairs;
  pairs.reserve(static_cast<std::size_t>(poly.m_vertices.size()) * 3);
  for (int f = 0; f < poly.m_faces.size(); ++f) {
    const btAlignedObjectArray<int>& idx = poly.m_faces[f].m_indices;
    for (int j = 0; j < idx.size(); ++j) {
      int a = idx[j], b = idx[(j + 1) % idx.size()];
      if (a < b) std::swap(a, b);
      pairs.push_back((static_cast<std::uint64_t>(a) << 32) | static_cast<unsigned>(b));
    }
  }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  for (const std::uint64_t pair : pairs) {
    const int a = static_cast<int>(pair >> 32);
    const int b = static_cast<int>(pair & 0xFFFFFFFFu);
    btVector3 e = poly.m_vertices[b] - poly.m_vertices[a];
    e.normalize();
    bool known = false;
    for (int k = 0; k < poly.m_uniqueEdges.size() && !known; ++k) {
      const btVector3& u = poly.m_uniqueEdges[k];
      known = SameDirection(u, e) || SameDirection(u, -e);
    }
    if (!known) poly.m_uniqueEdges.push_back(e);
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

std::vector<Vector3> SimplifyHullPoints(const std::vector<Vector3>& points,
                                        const std::vector<std::uint32_t>* triangles) {
  if (points.size() <= MAX_HULL_POINTS) return points;
  btConvexHullComputer full, reduced;
  const btConvexHullComputer* hull = ComputeHull(points, triangles, full, reduced);
  std::vector<Vector3> out;
  if (!hull) return out;
  for (int i = 0; i < hull->vertices.size(); ++i) out.push_back(FromBtPoint(hull->vertices[i]));
  return out;
}

std::unique_ptr<btConvexHullShape> BuildHullShape(const std::vector<Vector3>& points, float margin,
                                                  const std::vector<std::uint32_t>* triangles) {
  btConvexHullComputer full, reduced;
  const btConvexHullComputer* faces = ComputeHull(points, triangles, full, reduced);
  if (!faces) return nullptr;
  const btAlignedObjectArray<btVector3>& v = faces->vertices;

  auto shape = std::make_unique<FaceDataShape<btConvexHullShape>>(
      &v[0].x(), v.size(), static_cast<int>(sizeof(btVector3)));
  btConvexPolyhedron& poly = shape->NewPolyhedron();
  poly.m_vertices = v;
  poly.m_faces.reserve(faces->faces.size());  // growing would copy every face
  // The computer's faces are planar polygons already; the normal comes from the first two edges.
  for (int i = 0; i < faces->faces.size(); ++i) {
    btFace& face = poly.m_faces.expand();
    face.m_indices.clear();
    btVector3 edges[2];
    int edgeCount = 0;
    const btConvexHullComputer::Edge* first = &faces->edges[faces->faces[i]];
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

  shape->setMargin(margin);
  shape->recalcLocalAabb();
  return shape;
}

std::unique_ptr<btBoxShape> BuildBoxShape(const btVector3& half, float margin) {
  auto box = std::make_unique<btBoxShape>(half);
  box->setMargin(margin);
  // The box's faces, edges and inner box are known: no hull computation, no inner-box search.
  btConvexPolyhedron poly;
  for (int i = 0; i < 8; ++i) {
    poly.m_vertices.push_back(btVector3((i & 1) ? half.x() : -half.x(),
                                        (i & 2) ? half.y() : -half.y(),
                                        (i & 4) ? half.z() : -half.z()));
  }
  // Corners of each face, counter-clockwise seen from outside.
  static const int FACES[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                  {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  static const float NORMALS[6][3] = {{-1, 0, 0}, {1, 0, 0},  {0, -1, 0},
                                      {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
  for (int f = 0; f < 6; ++f) {
    btFace& face = poly.m_faces.expand();
    face.m_indices.clear();
    for (int k = 0; k < 4; ++k) face.m_indices.push_back(FACES[f][k]);
    const int axis = f / 2;
    face.m_plane[0] = NORMALS[f][0];
    face.m_plane[1] = NORMALS[f][1];
    face.m_plane[2] = NORMALS[f][2];
    face.m_plane[3] = -half[axis];
  }
  poly.m_uniqueEdges.push_back(btVector3(1, 0, 0));
  poly.m_uniqueEdges.push_back(btVector3(0, 1, 0));
  poly.m_uniqueEdges.push_back(btVector3(0, 0, 1));
  poly.m_localCenter.setValue(0, 0, 0);
  poly.m_radius = std::min({half.x(), half.y(), half.z()});
  poly.mC.setValue(0, 0, 0);
  poly.mE = half * 2.0f;
  poly.m_extents = half;
  box->setPolyhedralFeatures(poly);
  return box;
}

}  // namespace platform::detail
