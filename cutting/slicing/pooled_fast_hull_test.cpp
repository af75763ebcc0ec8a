/*
 * Checks the pooled hull and the pooled triangulator against their list-based counterparts and
 * against the pools they draw from. The cutting tests fill a hull with SetRef, call Split and then
 * look at the halves, the log or the pool counts; the last test fills a ring with both
 * triangulators. Idle counts come from the pool manager's shared type pools, so they are compared
 * only as before and after values within one test.
 */
#include "cutting/slicing/pooled_fast_hull.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "cutting/slicing/fast_hull.h"
#include "cutting/slicing/mesh_fixtures.h"
#include "cutting/slicing/pooled_triangulator.h"
#include "cutting/slicing/uv_mapper.h"
#include "foundation/pool/pool_manager.h"
#include "platform/log/log.h"
#include "platform/scene/engine_fixture.h"

namespace Kerfwright {
namespace {

class PooledSlicerTest : public platform::EngineFixture {
 protected:
  template <class T>
  int Idle() {
    return PoolManager::Instance()->GetTypePool<T>()->Count();
  }
  // The cast is unchecked, so it may only be given halves that a FastHullTest produced.
  static const FastHullTest& AsPooled(const std::unique_ptr<IHull>& hull) {
    return static_cast<const FastHullTest&>(*hull);
  }
};

const char* const kUvWarning =
    "Fill cut failed: A UvMapper was not provided even though the mesh has a tangent/uv channel";

TEST_F(PooledSlicerTest, WithoutAUvMapperEveryCutStaysOpenAndWarns) {
  MeshData mesh = fixtures::Cube24();
  mesh.uv.clear();
  mesh.tangents.clear();  // even with no uv data the warning comes: the lists always exist
  FastHullTest hull;
  hull.SetRef(mesh);
  platform::LogCapture log;
  for (int i = 0; i < 2; ++i) {
    std::unique_ptr<IHull> a, b;
    // Starts away from zero, so the check below passes only if Split itself resets the centre.
    Vector3 center(1, 1, 1);
    hull.Split(Vector3::Zero, Vector3::Up, true, nullptr, nullptr, a, b, center);
    EXPECT_EQ(center, Vector3::Zero);
    const FastHullTest& half = AsPooled(a);
    EXPECT_GT(fixtures::UnmatchedEdges(*half.vertices, *half.indices), 0);
  }
  // One warning per cut: the capture spans both rounds, and the same uncleared hull is cut twice.
  EXPECT_EQ(log.Count(platform::LogLevel::kWarning, kUvWarning), 2);
}

// Same halves and the same centre as the list hull of the mesh without its colours.
TEST_F(PooledSlicerTest, CutsLikeTheListHullWithoutColours) {
  WorldUvMapper uv;
  const Vector3 point(0.05f, 0.1f, 0.0f);
  const Vector3 normal = Vector3(0.3f, 1.0f, 0.2f).Normalized();
  for (const fixtures::NamedMesh& fixture : fixtures::ClosedSolids()) {
    SCOPED_TRACE(fixture.name);
    const MeshData mesh = fixtures::WithColors(fixture.mesh);
    MeshData noColours = mesh;
    // The pooled hull drops colours when it splits, so the list hull must start without them for
    // its halves to be comparable.
    noColours.colors.clear();

    FastHull list(noColours);
    std::unique_ptr<IHull> la, lb;
    Vector3 listCenter;
    list.Split(point, normal, true, &uv, nullptr, la, lb, listCenter);

    FastHullTest pooled;
    pooled.SetRef(mesh);
    // The source hull did receive one colour per vertex, so the empty colour lists of the halves
    // come from the split and not from SetRef.
    EXPECT_EQ(pooled.colors->size(), mesh.vertices.size());
    std::unique_ptr<IHull> pa, pb;
    Vector3 pooledCenter;
    pooled.Split(point, normal, true, &uv, nullptr, pa, pb, pooledCenter);

    // Vector3 equality is the platform's tolerant one (squared distance below 1e-10), while the
    // index lists below must match exactly, order included.
    EXPECT_EQ(pooledCenter, listCenter);
    for (int side = 0; side < 2; ++side) {
      const auto& expected = static_cast<const FastHull&>(side == 0 ? *la : *lb);
      const FastHullTest& got = AsPooled(side == 0 ? pa : pb);
      EXPECT_EQ(got.isValid, expected.isValid);
      EXPECT_EQ(std::vector<Vector3>(got.vertices->begin(), got.vertices->end()),
                expected.vertices);
      EXPECT_EQ(std::vector<int>(got.indices->begin(), got.indices->end()), expected.indices);
      EXPECT_EQ(std::vector<Vector2>(got.uvs->begin(), got.uvs->end()), *expected.uvs);
      // Normals and tangents are checked by count only; their values are not compared with the
      // list hull.
      EXPECT_EQ(got.normals->size(), got.vertices->size());
      EXPECT_TRUE(got.colors->empty());
      const std::unique_ptr<MeshData> meshOut = got.GetMesh();
      ASSERT_NE(meshOut, nullptr);
      EXPECT_TRUE(meshOut->colors.empty());
      EXPECT_EQ(meshOut->tangents.size(), got.vertices->size());
    }
  }
}

TEST_F(PooledSlicerTest, ClearGivesTheListsBackAndLaterCutsReuseThem) {
  WorldUvMapper uv;
  const MeshData mesh = fixtures::UvSphere(16, 12);
  // One full round: the source and both halves are cleared, so every list the three hulls hold
  // goes back before the counts are read.
  const auto cutAndClear = [&] {
    FastHullTest hull;
    hull.SetRef(mesh);
    std::unique_ptr<IHull> a, b;
    Vector3 center;
    hull.Split(Vector3::Zero, Vector3::Right, true, &uv, nullptr, a, b, center);
    static_cast<FastHullTest&>(*a).Clear();
    static_cast<FastHullTest&>(*b).Clear();
    hull.Clear();
    EXPECT_TRUE(hull.IsEmpty());
    EXPECT_EQ(hull.vertices, nullptr);
  };
  cutAndClear();
  const int idle3 = Idle<PoolableVector3List>();
  const int idleInts = Idle<PoolableIntList>();
  // A lower bound, because the pool may also hold vector lists that served as work lists during
  // the cut.
  EXPECT_GE(idle3, 6);  // vertices and normals of three hulls
  cutAndClear();
  // An unchanged count means the second round took idle lists and returned as many. A list not
  // given back would lower it, and an extra one created on the way would raise it.
  EXPECT_EQ(Idle<PoolableVector3List>(), idle3);
  EXPECT_EQ(Idle<PoolableIntList>(), idleInts);
}

// After Clear the list pointers are null, so Split and GetMesh must cope with a hull that holds no
// lists. GetMesh still returns a mesh, only without vertices.
TEST_F(PooledSlicerTest, ACutOfAClearedHullGivesEmptyHalves) {
  FastHullTest hull;
  hull.SetRef(fixtures::Cube24());
  hull.Clear();
  WorldUvMapper uv;
  std::unique_ptr<IHull> a, b;
  Vector3 center;
  hull.Split(Vector3::Zero, Vector3::Up, true, &uv, nullptr, a, b, center);
  EXPECT_TRUE(a->IsEmpty());
  EXPECT_TRUE(b->IsEmpty());
  EXPECT_EQ(hull.GetMesh()->vertices.size(), 0u);
}

TEST_F(PooledSlicerTest, PooledTriangulatorMatchesTheListTriangulator) {
  // A ring: an outline and a clockwise hole.
  std::vector<Vector3> points;
  std::vector<int> edges;
  // Appends n points on a circle of radius r and n edges as index pairs. The first index is taken
  // before any point is added, so a second loop continues the numbering.
  const auto addLoop = [&](int n, float r, bool clockwise) {
    const int f = static_cast<int>(points.size());
    for (int k = 0; k < n; ++k) {
      const float angle = (clockwise ? -2.0f : 2.0f) * std::numbers::pi_v<float> * k / n;
      points.emplace_back(r * std::cos(angle), r * std::sin(angle), 0.0f);
      edges.push_back(f + k);
      // The last edge returns to the loop's first point: for the hole, with f = 12 and n = 6, k =
      // 5 gives the pair 17, 12.
      edges.push_back(k + 1 < n ? f + k + 1 : f);
    }
  };
  addLoop(12, 2.0f, false);
  addLoop(6, 1.0f, true);

  Triangulator list(points, edges, Vector3::Forward);
  std::optional<std::vector<int>> listEdges, listTriangleEdges;
  std::vector<int> expected;
  list.Fill(listEdges, expected, listTriangleEdges);

  TriangulatorTest pooled;
  pooled.Initialize(points, edges, Vector3::Forward);
  std::optional<std::vector<int>> newEdges, newTriangleEdges;
  std::vector<int> triangles;
  pooled.Fill(newEdges, triangles, newTriangleEdges);
  EXPECT_EQ(triangles, expected);
  ASSERT_TRUE(newEdges && newTriangleEdges);
  // Bridge and diagonals beyond the input edges; one edge number per triangle side.
  EXPECT_EQ(newEdges->size(), pooled.edges->size() - edges.size());
  // The hole can only be joined to the outline by edges that were not in the input, so an empty
  // list would mean that no bridge was reported.
  EXPECT_FALSE(newEdges->empty());
  EXPECT_EQ(newTriangleEdges->size(), triangles.size());
  for (int edge : *newTriangleEdges) {
    EXPECT_GE(edge, 0);
    EXPECT_LT(edge, static_cast<int>(pooled.edges->size() / 2) + 1);
  }
  // Read before Release, so the rise measured below comes from the int lists the triangulator
  // still holds here.
  const int idle = Idle<PoolableIntList>();
  pooled.Release();
  EXPECT_EQ(pooled.points, nullptr);
  EXPECT_GT(Idle<PoolableIntList>(), idle);
}

}  // namespace
}  // namespace Kerfwright
