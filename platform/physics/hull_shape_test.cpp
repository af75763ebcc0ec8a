/*
 * These tests check that thinning a point cloud for a convex hull keeps its solid shape, and that
 * the built Bullet shapes carry the expected face data. The generators make ellipsoids, optionally
 * cut flat, either as loose points or as a closed triangle mesh. Measure reduces a cloud to
 * volume, bounds and hull vertex count, so each test can compare the source with what
 * SimplifyHullPoints kept. The mesh test also hands over the triangle indices, and the last two
 * tests use boxes, whose faces and edges can be counted by hand.
 */
#include "platform/physics/hull_shape.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <LinearMath/btConvexHullComputer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/mathf.h"

namespace platform::detail {
namespace {

struct HullFacts {
  double volume = 0.0;
  Vector3 lo, hi;
  int vertices = 0;
};

// Sums signed tetrahedra that share the hull vertex `o` and stand on the triangles of each face.
// `points` must not be empty, since the first element is read both for its address and for the
// bounds.
HullFacts Measure(const std::vector<Vector3>& points) {
  btConvexHullComputer hull;
  hull.compute(&points[0].x, sizeof(Vector3), static_cast<int>(points.size()), 0.0f, 0.0f);
  HullFacts f;
  f.vertices = hull.vertices.size();
  const btVector3& o = hull.vertices[0];
  for (int i = 0; i < hull.faces.size(); ++i) {
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[i]];
    const btVector3& a = hull.vertices[first->getSourceVertex()];
    // Fans each face out from `a`. A quad with corners 0,1,2,3 gives the triangles 0,1,2 and
    // 0,2,3; the loop stops once the next edge is `first`, because that triangle would be
    // degenerate.
    for (const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
         e->getNextEdgeOfFace() != first; e = e->getNextEdgeOfFace()) {
      const btVector3& b = hull.vertices[e->getSourceVertex()];
      const btVector3& c = hull.vertices[e->getNextEdgeOfFace()->getSourceVertex()];
      f.volume += static_cast<double>((a - o).dot((b - o).cross(c - o))) / 6.0;
    }
  }
  // Seeded from a real point: starting at the origin would stretch the bounds of a shape that does
  // not contain it.
  f.lo = f.hi = points[0];
  for (const Vector3& p : points) {
    f.lo = Vector3::Min(f.lo, p);
    f.hi = Vector3::Max(f.hi, p);
  }
  return f;
}

// An ellipsoid with radii r, cut off above y = cutY (a flat face there when cutY < r.y).
std::vector<Vector3> CutEllipsoid(Vector3 r, float cutY, int rings, int segments) {
  std::vector<Vector3> points;
  for (int i = 0; i <= rings; ++i) {
    // Latitude runs from -PI/2 to PI/2 inclusive, so both pole rows put all their segments on
    // practically one point. The simplifier is thus also fed near-duplicates.
    const float a = Mathf::PI * (static_cast<float>(i) / rings - 0.5f);
    for (int j = 0; j < segments; ++j) {
      const float b = 2.0f * Mathf::PI * static_cast<float>(j) / segments;
      Vector3 p{r.x * std::cos(a) * std::cos(b), r.y * std::sin(a),
                r.z * std::cos(a) * std::sin(b)};
      if (p.y > cutY) {
        // On the cut face: where this meridian meets the plane.
        const float s = std::sqrt(std::max(0.0f, 1.0f - (cutY / r.y) * (cutY / r.y)));
        // Every row above the cut lands on the same rim point of its meridian. For the banana
        // slice cutY / r.y = 0.3 / 0.5 = 0.6, so s = 0.8 and the rim radius is 0.1 * 0.8 = 0.08.
        p = {r.x * s * std::cos(b), cutY, r.z * s * std::sin(b)};
      }
      points.push_back(p);
    }
  }
  return points;
}

TEST(HullShapeTest, ReducedHullKeepsVolumeBoundsAndFlatFace) {
  struct Case {
    const char* what;
    std::vector<Vector3> points;
    float flatY;  // the cut face's height, or NAN
  };
  const Case cases[] = {
      {"whole tomato", CutEllipsoid({0.3f, 0.27f, 0.3f}, 1.0f, 12, 24), NAN},
      {"half tomato", CutEllipsoid({0.3f, 0.27f, 0.3f}, 0.0f, 12, 24), 0.0f},
      {"tomato cap", CutEllipsoid({0.3f, 0.27f, 0.3f}, -0.15f, 12, 24), -0.15f},
      {"cucumber", CutEllipsoid({0.12f, 0.12f, 0.6f}, 1.0f, 10, 20), NAN},
      {"banana slice", CutEllipsoid({0.1f, 0.5f, 0.1f}, 0.3f, 16, 16), 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HullFacts full = Measure(c.points);
    // Without more hull vertices than the limit, the simplifier could return its input and the
    // checks below would prove nothing.
    ASSERT_GT(full.vertices, static_cast<int>(MAX_HULL_POINTS));
    const std::vector<Vector3> kept = SimplifyHullPoints(c.points);
    ASSERT_LE(kept.size(), MAX_HULL_POINTS);
    const HullFacts reduced = Measure(kept);
    EXPECT_GT(reduced.volume, full.volume * 0.95) << reduced.volume / full.volume;
    // A hull over a subset of the points cannot outgrow the full one, so this limit catches kept
    // points that lie outside the source.
    EXPECT_LT(reduced.volume, full.volume * 1.03);
    for (int axis = 0; axis < 3; ++axis) {
      // The tolerance follows the shape: a width of 0.6 allows 0.012 on either side.
      const float size = full.hi[axis] - full.lo[axis];
      EXPECT_NEAR(reduced.lo[axis], full.lo[axis], size * 0.02f) << axis;
      EXPECT_NEAR(reduced.hi[axis], full.hi[axis], size * 0.02f) << axis;
    }
    // NAN marks a shape without a cut. It has to be skipped, as comparisons with NAN are false and
    // the count would stay at zero.
    if (!std::isnan(c.flatY)) {
      int onFace = 0;
      for (const Vector3& p : kept) onFace += std::fabs(p.y - c.flatY) < 1e-5f;
      EXPECT_GE(onFace, 6);  // the cut face stays a face, not a ridge
    }
  }
}

// A closed mesh of the same shape: latitude rings from the bottom pole up to the cut, and a fan
// over the cut face (or the top pole). Wound outwards.
struct MeshShape {
  std::vector<Vector3> points;
  std::vector<std::uint32_t> triangles;
};

MeshShape CutEllipsoidMesh(Vector3 r, float cutY, int rings, int segments) {
  MeshShape m;
  // Latitude of the cut. The clamp keeps asin defined when the cut lies beyond a pole.
  const float top = std::asin(std::clamp(cutY / r.y, -1.0f, 1.0f));
  m.points.push_back({0, -r.y, 0});  // bottom pole
  for (int i = 1; i <= rings; ++i) {
    // Spreads the rings evenly in angle so that the last one falls on the cut itself; no point
    // needs projecting as in CutEllipsoid.
    const float a = -Mathf::PI * 0.5f + (top + Mathf::PI * 0.5f) * static_cast<float>(i) / rings;
    for (int j = 0; j < segments; ++j) {
      const float b = 2.0f * Mathf::PI * static_cast<float>(j) / segments;
      m.points.push_back(
          {r.x * std::cos(a) * std::cos(b), r.y * std::sin(a), r.z * std::cos(a) * std::sin(b)});
    }
  }
  // Index of a ring vertex: rings count from 1 because index 0 is the bottom pole, and j wraps to
  // close the seam. With 24 segments ring(2, 24) is 1 + 24 + 0 = 25, the first vertex of ring 2.
  const auto ring = [&](int i, int j) {
    return static_cast<std::uint32_t>(1 + (i - 1) * segments + (j % segments));
  };
  m.points.push_back({0, r.y * std::sin(top), 0});  // centre of the cut face
  const auto cap = static_cast<std::uint32_t>(m.points.size() - 1);
  for (int j = 0; j < segments; ++j) {
    m.triangles.insert(m.triangles.end(), {0, ring(1, j + 1), ring(1, j)});
    for (int i = 1; i < rings; ++i) {
      m.triangles.insert(m.triangles.end(), {ring(i, j), ring(i, j + 1), ring(i + 1, j + 1)});
      m.triangles.insert(m.triangles.end(), {ring(i, j), ring(i + 1, j + 1), ring(i + 1, j)});
    }
    m.triangles.insert(m.triangles.end(), {ring(rings, j), ring(rings, j + 1), cap});
  }
  // Six times the signed volume; only its sign is used. The mesh is closed, so the sign holds even
  // for the tomato cap, which does not contain the origin. Swapping two corners of every triangle
  // turns the whole surface, which works because neighbouring triangles already agree in winding.
  double volume = 0.0;
  for (std::size_t t = 0; t < m.triangles.size(); t += 3) {
    const Vector3& a = m.points[m.triangles[t]];
    volume +=
        Vector3::Dot(a, Vector3::Cross(m.points[m.triangles[t + 1]], m.points[m.triangles[t + 2]]));
  }
  if (volume < 0.0) {
    for (std::size_t t = 0; t < m.triangles.size(); t += 3) {
      std::swap(m.triangles[t + 1], m.triangles[t + 2]);
    }
  }
  return m;
}

TEST(HullShapeTest, MeshPathKeepsVolumeBoundsAndFlatFaceWithoutTheFullHull) {
  struct Case {
    const char* what;
    MeshShape mesh;
    float flatY;
  };
  const Case cases[] = {
      {"half tomato", CutEllipsoidMesh({0.3f, 0.27f, 0.3f}, 0.0f, 10, 24), 0.0f},
      {"tomato cap", CutEllipsoidMesh({0.3f, 0.27f, 0.3f}, -0.15f, 8, 24), -0.15f},
      {"banana end", CutEllipsoidMesh({0.1f, 0.5f, 0.1f}, 0.3f, 14, 16), 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HullFacts full = Measure(c.mesh.points);
    const std::vector<Vector3> kept = SimplifyHullPoints(c.mesh.points, &c.mesh.triangles);
    // Fewer than four points cannot span a volume.
    ASSERT_GE(kept.size(), 4u);
    ASSERT_LE(kept.size(), MAX_HULL_POINTS);
    const HullFacts reduced = Measure(kept);
    EXPECT_GT(reduced.volume, full.volume * 0.95) << reduced.volume / full.volume;
    EXPECT_LT(reduced.volume, full.volume * 1.03) << reduced.volume / full.volume;
    for (int axis = 0; axis < 3; ++axis) {
      const float size = full.hi[axis] - full.lo[axis];
      EXPECT_NEAR(reduced.lo[axis], full.lo[axis], size * 0.02f) << axis;
      EXPECT_NEAR(reduced.hi[axis], full.hi[axis], size * 0.02f) << axis;
    }
    int onFace = 0;
    for (const Vector3& p : kept) onFace += std::fabs(p.y - c.flatY) < 1e-5f;
    EXPECT_GE(onFace, 6);
    // The shape builder must respect the same point limit when given the triangles.
    auto shape = BuildHullShape(c.mesh.points, 0.002f, &c.mesh.triangles);
    ASSERT_NE(shape, nullptr);
    EXPECT_LE(shape->getNumPoints(), static_cast<int>(MAX_HULL_POINTS));
  }
}

TEST(HullShapeTest, FewPointsAreKeptAsTheyAre) {
  const std::vector<Vector3> box{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  EXPECT_EQ(SimplifyHullPoints(box).size(), box.size());
  auto shape = BuildHullShape(box, 0.001f);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->getNumPoints(), 8);
  ASSERT_NE(shape->getConvexPolyhedron(), nullptr);
  // Six faces means coplanar triangles were merged into quads; unmerged, a box would have twelve.
  // Parallel edges count once, which leaves three directions.
  EXPECT_EQ(shape->getConvexPolyhedron()->m_faces.size(), 6);
  EXPECT_EQ(shape->getConvexPolyhedron()->m_uniqueEdges.size(), 3);
}

TEST(HullShapeTest, BuiltBoxHasTheFaceDataBulletWouldGive) {
  const btVector3 half(0.5f, 0.1f, 0.25f);
  auto mine = BuildBoxShape(half, 0.002f);
  btBoxShape theirs(half);
  theirs.setMargin(0.002f);
  // Bullet fills in the polyhedron only on this call; before it getConvexPolyhedron returns null.
  theirs.initializePolyhedralFeatures();
  const btConvexPolyhedron& a = *mine->getConvexPolyhedron();
  const btConvexPolyhedron& b = *theirs.getConvexPolyhedron();
  ASSERT_EQ(a.m_faces.size(), b.m_faces.size());
  EXPECT_EQ(a.m_uniqueEdges.size(), b.m_uniqueEdges.size());
  // Same set of planes.
  for (int i = 0; i < a.m_faces.size(); ++i) {
    // Face order may differ, so each plane is searched for among Bullet's, comparing the normal (k
    // = 0..2) and the offset (k = 3).
    bool found = false;
    for (int j = 0; j < b.m_faces.size() && !found; ++j) {
      found = true;
      for (int k = 0; k < 4; ++k) {
        found = found && std::fabs(a.m_faces[i].m_plane[k] - b.m_faces[j].m_plane[k]) < 1e-5f;
      }
    }
    EXPECT_TRUE(found) << "face " << i;
  }
  EXPECT_NEAR(a.m_radius, b.m_radius, 1e-4f);
  for (int k = 0; k < 3; ++k) {
    // The extents may not reach past the box, but may fall short of Bullet's by up to 0.001.
    EXPECT_LE(a.m_extents[k], half[k] + 1e-6f);
    EXPECT_GE(a.m_extents[k], b.m_extents[k] - 1e-3f);
  }
}

}  // namespace
}  // namespace platform::detail
