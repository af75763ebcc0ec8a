/*
 * Checks the legacy hull on generated solids: the topology built from a cube, the state of source
 * and halves after a capped split, and the rejection of a half that is too thin.
 */
#include "cutting/slicing/legacy_hull.h"

#include <gtest/gtest.h>

#include "cutting/slicing/mesh_fixtures.h"
#include "cutting/slicing/uv_mapper.h"

namespace Kerfwright {
namespace {

TEST(LegacyHullTest, KeepsUniquePointsAndEdges) {
  const LegacyHull hull(fixtures::Cube24());
  EXPECT_EQ(hull.vertices.size(), 24u);
  // Three faces meet at each corner, so 24 face vertices weld to 24 / 3 = 8 points.
  EXPECT_EQ(hull.points.size(), 8u);
  EXPECT_EQ(hull.edges.size(), 18u);  // 12 box edges and a diagonal per face
  EXPECT_EQ(hull.triangles.size(), 12u);
  for (const LegacyHull::Edge& edge : hull.edges) {
    EXPECT_EQ(edge.line, hull.points[edge.point1].position - hull.points[edge.point0].position);
  }
}

TEST(LegacyHullTest, SplitClearsTheSourceAndLeavesTheCentreZero) {
  LegacyHull hull(fixtures::UvSphere(16, 12));
  WorldUvMapper uv;
  std::unique_ptr<IHull> a, b;
  // Starts away from zero, so the check below shows that Split writes it.
  Vector3 center(1, 1, 1);
  hull.Split(Vector3(0, 0.1f, 0), Vector3::Up, true, &uv, nullptr, a, b, center);
  EXPECT_EQ(center, Vector3::Zero);
  EXPECT_TRUE(hull.IsEmpty());
  EXPECT_TRUE(hull.vertices.empty());
  ASSERT_FALSE(a->IsEmpty());
  ASSERT_FALSE(b->IsEmpty());
  const auto& half = static_cast<const LegacyHull&>(*a);
  EXPECT_EQ(fixtures::UnmatchedEdges(half.vertices, half.indices), 0);
  EXPECT_EQ(half.uvs.size(), half.vertices.size());
  EXPECT_FALSE(half.points.empty());
  EXPECT_NE(a->GetMesh(), nullptr);
}

TEST(LegacyHullTest, UsesItsOwnCoarserThresholds) {
  // A 1 % sliver is kept by the list hull's 5e-5 but dropped by the legacy 0.05.
  LegacyHull hull(fixtures::Cube24());
  WorldUvMapper uv;
  std::unique_ptr<IHull> a, b;
  Vector3 center;
  // The cube spans y from -0.5 to 0.5, so the upper part is about 0.01 high and the lower 0.99.
  hull.Split(Vector3(0, 0.49f, 0), Vector3::Up, true, &uv, nullptr, a, b, center);
  EXPECT_TRUE(a->IsEmpty());
  EXPECT_EQ(a->GetMesh(), nullptr);
  EXPECT_FALSE(b->IsEmpty());
}

}  // namespace
}  // namespace Kerfwright
