/*
 * Checks the ear-clipping fill by its results: triangles must index existing points, keep the
 * outline's winding and add up to the polygon's area. Polygon turns flat outlines into points and
 * edge pairs, the Fill helper runs a Triangulator over them, and signed areas of input and output
 * are compared. A table of named shapes covers the ordinary cases and random outlines in several
 * planes the rounding ones. The other tests pin down fan filling, hole bridges, broken chains, bad
 * indices, the job system path and the point-in-triangle tools.
 */
#include "cutting/slicing/triangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace Kerfwright {
namespace {

using Outline = std::vector<Vector2>;
const Vector3 kNormal(0.0f, 0.0f, 1.0f);

// Loops in the xy plane, each closed by edges (f, f+1) ... (last, f), as a cut face gives them.
struct Polygon {
  std::vector<Vector3> points;
  std::vector<int> edges;

  // Index f is taken before the loop's points are added, so each loop is numbered after the ones
  // before it. With two four-corner loops the second has f = 4 and edges (4, 5), (5, 6), (6, 7),
  // (7, 4), which never link to the first.
  explicit Polygon(const std::vector<Outline>& loops) {
    for (const Outline& loop : loops) {
      const int f = static_cast<int>(points.size());
      const int n = static_cast<int>(loop.size());
      for (int k = 0; k < n; ++k) {
        points.emplace_back(loop[k].x, loop[k].y, 0.0f);
        edges.push_back(f + k);
        edges.push_back(k + 1 < n ? f + k + 1 : f);
      }
    }
  }
};

// Shoelace sum, positive for counter-clockwise loops and negative for clockwise ones, so adding an
// outline and its holes gives the net area: kSquare4 gives 16, kHole -4, the ring 12. The products
// are summed in double so long loops gather little rounding error.
float SignedArea(const Outline& loop) {
  double sum = 0.0;
  for (std::size_t k = 0; k < loop.size(); ++k) {
    const Vector2& p = loop[k];
    const Vector2& q = loop[(k + 1) % loop.size()];
    sum += double(p.x) * q.y - double(q.x) * p.y;
  }
  return static_cast<float>(sum * 0.5);
}

// Half the cross product measured along kNormal, so a clockwise triangle comes out negative. It
// gives the true area only for points in a plane of constant z.
float TriangleArea(const std::vector<Vector3>& p, int a, int b, int c) {
  return 0.5f * Vector3::Dot(Vector3::Cross(p[b] - p[a], p[c] - p[a]), kNormal);
}

Outline Circle(int n, float r, bool clockwise = false) {
  Outline out;
  for (int k = 0; k < n; ++k) {
    const float angle = (clockwise ? -2.0f : 2.0f) * std::numbers::pi_v<float> * k / n;
    out.emplace_back(r * std::cos(angle), r * std::sin(angle));
  }
  return out;
}

// Corners alternate between the two radii in steps of pi / tips, so there are twice as many
// corners as tips. Star(5, 1.0f, 0.4f) has ten; its inner corners are concave because 0.4 is below
// cos(pi / 5), about 0.81, where they would lie on the line between neighbouring tips.
Outline Star(int tips, float outer, float inner) {
  Outline out;
  for (int k = 0; k < 2 * tips; ++k) {
    const float angle = std::numbers::pi_v<float> * k / tips;
    const float r = k % 2 == 0 ? outer : inner;
    out.emplace_back(r * std::cos(angle), r * std::sin(angle));
  }
  return out;
}

Outline Reversed(Outline o) { return Outline(o.rbegin(), o.rend()); }

// Asks for neither new edges nor triangle edges and checks that the call leaves both as none.
std::vector<int> Fill(Triangulator& triangulator) {
  std::optional<std::vector<int>> newEdges, newTriangleEdges;
  std::vector<int> triangles;
  triangulator.Fill(newEdges, triangles, newTriangleEdges);
  EXPECT_FALSE(newEdges.has_value());
  EXPECT_FALSE(newTriangleEdges.has_value());
  return triangles;
}

struct CoverCase {
  std::string name;
  std::vector<Outline> loops;  // outlines counter-clockwise, holes clockwise
  // A simple loop of n corners gives n - 2 triangles. A hole adds its own corners plus two for the
  // bridge, so kSquare4 with kHole gives 4 + 4 + 2 - 2 = 8.
  int expectedTriangles;       // -1: not checked
};

class TriangulatorCoverTest : public ::testing::TestWithParam<CoverCase> {};

// The triangles cover the polygon exactly once: no triangle is flipped and the absolute areas
// add up to the polygon's area.
TEST_P(TriangulatorCoverTest, CoversThePolygonOnce) {
  const CoverCase& c = GetParam();
  const Polygon polygon(c.loops);
  float area = 0.0f;
  for (const Outline& loop : c.loops) area += SignedArea(loop);

  Triangulator triangulator(polygon.points, polygon.edges, kNormal);
  const std::vector<int> triangles = Fill(triangulator);
  ASSERT_EQ(triangles.size() % 3, 0u);
  float absolute = 0.0f;
  for (std::size_t k = 0; k < triangles.size(); k += 3) {
    for (int i = 0; i < 3; ++i) {
      // The indices must be proved in range before TriangleArea reads the points with them; ASSERT
      // leaves the test at the first bad one.
      ASSERT_GE(triangles[k + i], 0);
      ASSERT_LT(triangles[k + i], static_cast<int>(polygon.points.size()));
    }
    const float a = TriangleArea(polygon.points, triangles[k], triangles[k + 1], triangles[k + 2]);
    // The small negative margin lets through zero-area triangles, which collinear corners can
    // give, when rounding tips them below zero.
    EXPECT_GE(a, -1e-5f) << "flipped triangle " << k / 3;
    // Absolute values keep a flipped triangle from cancelling an overlap: a gap makes the sum too
    // small, an overlap too large.
    absolute += std::fabs(a);
  }
  EXPECT_NEAR(absolute, area, 1e-4f * std::max(1.0f, area));
  if (c.expectedTriangles >= 0) {
    EXPECT_EQ(static_cast<int>(triangles.size() / 3), c.expectedTriangles);
  }
  EXPECT_EQ(triangulator.ValidateConcavities(), 0);
}

const Outline kSquare4 = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
const Outline kHole = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};  // clockwise

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores. Listing the hole first in one case shows that winding, not position,
// decides which loop is the outline.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TriangulatorCoverTest,
    ::testing::Values(
        CoverCase{"triangle", {{{0, 0}, {1, 0}, {0, 1}}}, 1},
        CoverCase{"convex_hexagon", {Circle(6, 1.0f)}, 4},
        CoverCase{"convex_64", {Circle(64, 2.0f)}, 62},
        CoverCase{"collinear_midpoints",
                  {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
                  6},
        CoverCase{"l_shape", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, 4},
        CoverCase{"star", {Star(5, 1.0f, 0.4f)}, 8},
        CoverCase{"star_64", {Star(64, 1.0f, 0.7f)}, 126},
        CoverCase{"comb",
                  {{{0, 0},
                    {7, 0},
                    {7, 3},
                    {6, 3},
                    {6, 1},
                    {5, 1},
                    {5, 3},
                    {4, 3},
                    {4, 1},
                    {3, 1},
                    {3, 3},
                    {2, 3},
                    {2, 1},
                    {1, 1},
                    {1, 3},
                    {0, 3}}},
                  14},
        // Clipping the long base first shortens the loop; the notch corners at its end must
        // still refuse the ears that would cover them.
        CoverCase{"u_shape_long_base",
                  {{{0, 0},
                    {1, 0},
                    {2, 0},
                    {3, 0},
                    {4, 0},
                    {5, 0},
                    {6, 0},
                    {7, 0},
                    {8, 0},
                    {9, 0},
                    {10, 0},
                    {10, 10},
                    {6, 10},
                    {6, 2},
                    {4, 2},
                    {4, 10},
                    {0, 10}}},
                  15},
        CoverCase{"ring_with_hole", {kSquare4, kHole}, 8},
        CoverCase{"ring_hole_listed_first", {kHole, kSquare4}, 8},
        CoverCase{"round_ring", {Circle(16, 2.0f), Circle(8, 1.0f, true)}, 24},
        CoverCase{
            "two_islands", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{3, 0}, {5, 0}, {5, 1}, {3, 1}}}, 4},
        CoverCase{"two_holes",
                  {{{0, 0}, {6, 0}, {6, 3}, {0, 3}},
                   {{1, 1}, {1, 2}, {2, 2}, {2, 1}},
                   {{4, 1}, {4, 2}, {5, 2}, {5, 1}}},
                  14}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return info.param.name; });

// Cut points carry rounding noise along the plane normal; whether a corner is inside an ear is
// decided in the plane, so the fill covers exactly the outline for any plane orientation.
TEST(TriangulatorTest, NoiseAlongTheNormalNeverLetsTheFillLeaveTheOutline) {
  // Each u, v, n is a right-handed set with cross(u, v) = n, so an outline that is
  // counter-clockwise in u and v stays so about n.
  struct Plane {
    const char* name;
    Vector3 u, v, n;
  };
  const Vector3 tilted = Vector3(0.3f, -0.5f, 0.8f).Normalized();
  const Vector3 tiltedU = Vector3::Cross(tilted, Vector3(1, 0, 0)).Normalized();
  const Plane planes[] = {
      {"axis-aligned", Vector3(1, 0, 0), Vector3(0, 1, 0), kNormal},
      {"axis-aligned, other axis", Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(1, 0, 0)},
      {"tilted", tiltedU, Vector3::Cross(tilted, tiltedU), tilted},
  };
  // The fixed seed repeats the same outlines from run to run. The generator is not restarted
  // between planes, so they do not share one set of outlines.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> radius(0.3f, 1.0f);
  // Of the order of float rounding for coordinates near 1, where neighbouring values are about
  // 1.2e-7 apart.
  std::uniform_real_distribution<float> noise(-1.5e-7f, 1.5e-7f);
  std::uniform_int_distribution<int> corners(5, 18);
  for (const Plane& plane : planes) {
    int wrong = 0;
    for (int trial = 0; trial < 2000; ++trial) {
      // A random star-shaped (so simple, mostly concave) outline, counter-clockwise.
      const int n = corners(random);
      Outline outline;
      for (int k = 0; k < n; ++k) {
        // With at least five corners the step is at most 72 degrees, so the outline goes round the
        // origin once whatever radii are drawn.
        const float angle = 2.0f * std::numbers::pi_v<float> * k / n;
        const float r = radius(random);
        outline.emplace_back(r * std::cos(angle), r * std::sin(angle));
      }
      Polygon polygon({outline});
      for (std::size_t k = 0; k < polygon.points.size(); ++k) {
        const Vector3 p = polygon.points[k];
        polygon.points[k] = plane.u * p.x + plane.v * p.y + plane.n * noise(random);
      }
      Triangulator triangulator(polygon.points, polygon.edges, plane.n);
      const std::vector<int> triangles = Fill(triangulator);
      double area = 0.0;
      bool flipped = false;
      for (std::size_t k = 0; k + 2 < triangles.size(); k += 3) {
        const std::vector<Vector3>& p = polygon.points;
        const Vector3 cross = Vector3::Cross(p[triangles[k + 1]] - p[triangles[k]],
                                             p[triangles[k + 2]] - p[triangles[k]]);
        const float along = 0.5f * Vector3::Dot(cross, plane.n);
        // The signed sum alone could hide a flipped triangle balanced by an overlap, so flips are
        // tracked separately. Slivers down to -1e-6 pass as rounding.
        flipped = flipped || along < -1e-6f;
        area += along;
      }
      const double expected = SignedArea(outline);
      if (flipped || std::fabs(area - expected) > 1e-4 * expected) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << plane.name;
  }
}

TEST(TriangulatorTest, KeepsTheOutlineWindingAndAddsNoEdgesForATriangle) {
  const Polygon polygon({{{0, 0}, {1, 0}, {0, 1}}});
  Triangulator triangulator(polygon.points, polygon.edges, kNormal);
  EXPECT_EQ(Fill(triangulator), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(triangulator.edges.size(), 6u);  // no diagonal was needed
}

// A clockwise loop has every corner concave: the ear pass gives up after one sweep and the
// loop is fan-filled (the result is wound like the loop).
TEST(TriangulatorTest, FanFillsALoopWhoseEarsAreAllRefused) {
  const Polygon polygon({Reversed(kSquare4)});
  Triangulator triangulator(polygon.points, polygon.edges, kNormal);
  const std::vector<int> triangles = Fill(triangulator);
  ASSERT_EQ(triangles.size(), 6u);
  float area = 0.0f;
  for (std::size_t k = 0; k < triangles.size(); k += 3) {
    area += TriangleArea(polygon.points, triangles[k], triangles[k + 1], triangles[k + 2]);
  }
  EXPECT_NEAR(area, -16.0f, 1e-4f);
}

TEST(TriangulatorTest, MergesAHoleThroughTwoBridgeEdgesAndDropsTheDuplicate) {
  const Polygon polygon({kSquare4, kHole});
  Triangulator triangulator(polygon.points, polygon.edges, kNormal);
  Fill(triangulator);
  EXPECT_EQ(triangulator.duplicateEdges.size(), 1u);
  // Counts ints, not edges: two loops of four edges at two ints each, without the bridges.
  EXPECT_EQ(triangulator.originalEdgeCount, 16);
  EXPECT_TRUE(triangulator.loops.empty());
}

TEST(TriangulatorTest, LogsEveryBreakInTheChainAndFillsTheLoopsThatClose) {
  Polygon polygon({{{0, 0}, {1, 0}, {0, 1}}});
  // A stray edge between two new points, a second one, then a closed square.
  const Polygon square({{{3, 0}, {4, 0}, {4, 1}, {3, 1}}});
  // Taken before the square is appended, so the square's points become 3 to 6 and the four stray
  // points 7 to 10.
  const int offset = static_cast<int>(polygon.points.size());
  polygon.points.insert(polygon.points.end(), square.points.begin(), square.points.end());
  for (const Vector3& p : {Vector3(9, 9, 0), Vector3(9, 8, 0), Vector3(7, 7, 0), Vector3(7, 6, 0)})
    polygon.points.push_back(p);
  // Adds edges (7, 8) and (9, 10). They go in ahead of the square's edges, so the square comes
  // after both breaks in the list.
  for (int index : {4, 5, 6, 7}) polygon.edges.push_back(offset + index);
  for (int index : square.edges) polygon.edges.push_back(index + offset);

  platform::LogCapture log;
  Triangulator triangulator(polygon.points, polygon.edges, kNormal);
  const std::vector<int> triangles = Fill(triangulator);
  // A break after each stray edge.
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "The edges do not form an edge loop!"), 2);
  EXPECT_EQ(triangles.size(), 3u * 3u);  // the triangle and the square
  std::vector<int> again;
  std::optional<std::vector<int>> edges, triangleEdges;
  triangulator.Fill(edges, again, triangleEdges);  // filled once: nothing more logged
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "The edges do not form an edge loop!"), 2);
}

TEST(TriangulatorTest, RefusesEdgesNamingMissingPoints) {
  const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Index 7 is past the three points and appears in two edges, yet a single message is expected.
  // The chain itself closes, so the range is the only thing wrong with it.
  const std::vector<int> edges = {0, 1, 1, 7, 7, 0};
  platform::LogCapture log;
  Triangulator triangulator(points, edges, kNormal);
  EXPECT_TRUE(Fill(triangulator).empty());
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "does not exist"), 1);
}

// The star has 600 corners. The first run keeps the default limit, far above that, and stays on
// the calling thread; the second lowers the limit to 1 so the loop goes to the job system. The
// comparison includes the order of the triangles, not just the set.
TEST(TriangulatorTest, GivesTheSameTrianglesOnTheJobSystem) {
  const Polygon polygon({Star(300, 1.0f, 0.6f)});
  Triangulator serial(polygon.points, polygon.edges, kNormal);
  const std::vector<int> expected = Fill(serial);
  // The limit is static and shared by every triangulator, so it is put back before the comparison.
  // The Fill helper uses only EXPECT checks, which do not return early and skip the restore.
  const int saved = Triangulator::overlapJobMinCorners;
  Triangulator::overlapJobMinCorners = 1;
  Triangulator parallel(polygon.points, polygon.edges, kNormal);
  const std::vector<int> got = Fill(parallel);
  Triangulator::overlapJobMinCorners = saved;
  EXPECT_EQ(got, expected);
}

TEST(TriangulatorToolsTest, PointInsideTriangle) {
  const Vector3 t0(0, 0, 0), t1(2, 0, 0), t2(0, 2, 0);
  struct Case {
    Vector3 p;
    bool inside;
  };
  const Case cases[] = {
      {{0.5f, 0.5f, 0}, true}, {{1, 0, 0}, true},  // on an edge
      {{0, 0, 0}, true},                           // on a corner
      {{2, 2, 0}, false},      {{-0.1f, 0.5f, 0}, false},
  };
  for (const Case& c : cases) {
    // The triangle's own normal, (0, 0, 4) before scaling, points the same way as kNormal, so both
    // overloads must agree.
    EXPECT_EQ(Tools::IsPointInsideTriangle(c.p, t0, t1, t2, kNormal), c.inside);
    EXPECT_EQ(Tools::IsPointInsideTriangle(c.p, t0, t1, t2), c.inside);
  }
  // A degenerate triangle contains nothing, not even its own points.
  EXPECT_FALSE(Tools::IsPointInsideTriangle(t1, t0, t1, Vector3(4, 0, 0), kNormal));
  EXPECT_FALSE(Tools::IsPointInsideTriangle(t1, t0, t1, Vector3(4, 0, 0)));
}

}  // namespace
}  // namespace Kerfwright
