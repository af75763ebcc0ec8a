/*
 * Tests plane cuts of FastHull, both as general properties over many solids and planes and as
 * small cases with hand-computed results. The property tests compare halves with references worked
 * out from the uncut mesh: its volume, and a cross-section area computed in double precision. Most
 * cases go through the Split helper, which returns both halves and the centre in one Cut. The rest
 * cover refused input, missing mappers, channels, open meshes and repeated splitting, with
 * captured log messages as part of the expected result.
 */
#include "cutting/slicing/fast_hull.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "cutting/slicing/color_mapper.h"
#include "cutting/slicing/legacy_hull.h"
#include "cutting/slicing/mesh_fixtures.h"
#include "cutting/slicing/uv_mapper.h"
#include "platform/log/log.h"

namespace Kerfwright {
namespace fixtures {
// Test names print the fixture, not its bytes.
static void PrintTo(const NamedMesh& mesh, std::ostream* out) { *out << mesh.name; }
}  // namespace fixtures

namespace {

using fixtures::NamedMesh;

// Owns both halves of one split. A() and B() downcast without a check, which holds because
// FastHull::Split creates FastHull halves, and they need non-null pointers, so tests with doubtful
// results assert on a and b first.
struct Cut {
  std::unique_ptr<IHull> a, b;
  Vector3 center;
  FastHull& A() const { return static_cast<FastHull&>(*a); }
  FastHull& B() const { return static_cast<FastHull&>(*b); }
};

Cut Split(FastHull& hull, const Vector3& point, const Vector3& normal, bool fillCut = true,
          const UvMapper* uv = nullptr, const ColorMapper* color = nullptr) {
  Cut cut;
  hull.Split(point, normal, fillCut, uv, color, cut.a, cut.b, cut.center);
  return cut;
}

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Index ranges, channel lengths and finiteness of one half.
void ExpectWellFormed(const FastHull& h, const std::string& where) {
  const std::size_t count = h.vertices.size();
  ASSERT_EQ(h.indices.size() % 3, 0u) << where;
  for (int index : h.indices) {
    ASSERT_GE(index, 0) << where;
    ASSERT_LT(static_cast<std::size_t>(index), count) << where;
  }
  for (const Vector3& v : h.vertices) ASSERT_TRUE(Finite(v)) << where;
  if (h.normals) {
    ASSERT_EQ(h.normals->size(), count) << where;
    for (const Vector3& n : *h.normals) ASSERT_TRUE(Finite(n)) << where;
  }
  if (h.colors) {
    ASSERT_EQ(h.colors->size(), count) << where;
  }
  if (h.tangents) {
    ASSERT_EQ(h.tangents->size(), count) << where;
    for (const Vector4& t : *h.tangents) {
      ASSERT_TRUE(Finite(Vector3(t.x, t.y, t.z)) && std::isfinite(t.w)) << where;
    }
  }
  if (h.uvs) {
    ASSERT_EQ(h.uvs->size(), count) << where;
    for (const Vector2& uv : *h.uvs)
      ASSERT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y)) << where;
  }
}

// Area-weighted normal of the cap triangles of one half (those whose corners all carry the
// cap normal `capNormal`), and whether each of them faces along it.
struct CapSummary {
  // Sums absolute areas, so a triangle facing the wrong way still adds its area and shows up in
  // allFacing alone.
  double area = 0.0;
  bool allFacing = true;
};

// Needs a hull with a normals channel, since the optional is dereferenced without a test. Each
// triangle adds half the length of its edge cross product along capNormal.
CapSummary Cap(const FastHull& h, const Vector3& capNormal) {
  CapSummary s;
  const std::vector<Vector3>& normals = *h.normals;
  for (std::size_t k = 0; k < h.indices.size(); k += 3) {
    const int i0 = h.indices[k], i1 = h.indices[k + 1], i2 = h.indices[k + 2];
    // The comparison is exact, so the cap corners must carry the very normal the caller passes.
    // One differing corner is enough to count the triangle as part of the source surface.
    if (!(normals[i0] == capNormal && normals[i1] == capNormal && normals[i2] == capNormal)) {
      continue;
    }
    const Vector3 cross =
        Vector3::Cross(h.vertices[i1] - h.vertices[i0], h.vertices[i2] - h.vertices[i0]);
    const float along = Vector3::Dot(cross, capNormal);
    if (along < -1e-7f) s.allFacing = false;  // collinear corners may round either way
    s.area += 0.5 * std::fabs(along);
  }
  return s;
}

// The true area of the mesh's cross-section with the plane, from the segments the plane cuts
// out of its triangles (independent of the slicer's caps). Each segment runs along
// cross(n, face normal), so the closed outlines run counter-clockwise about n and holes the
// other way; the shoelace sum over them is the area.
double SectionArea(const MeshData& mesh, const Vector3& point, const Vector3& normal) {
  // Doubles keep the rounding of this reference well below that of the float positions being
  // tested.
  struct D3 {
    double x, y, z;
  };
  const auto sub = [](D3 a, D3 b) { return D3{a.x - b.x, a.y - b.y, a.z - b.z}; };
  const auto cross = [](D3 a, D3 b) {
    return D3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  const auto dot = [](D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  const D3 p{point.x, point.y, point.z};
  D3 n{normal.x, normal.y, normal.z};
  const double length = std::sqrt(dot(n, n));
  // With unit length, s below is a true distance and the final area is not scaled by the normal.
  // The normal must not be zero.
  n = D3{n.x / length, n.y / length, n.z / length};
  double area = 0.0;
  for (std::size_t k = 0; k + 2 < mesh.triangles.size(); k += 3) {
    D3 v[3];
    double s[3];
    for (int j = 0; j < 3; ++j) {
      const Vector3& q = mesh.vertices[mesh.triangles[k + j]];
      v[j] = sub(D3{q.x, q.y, q.z}, p);
      s[j] = dot(v[j], n);
    }
    D3 ends[2];
    int count = 0;
    for (int j = 0; j < 3; ++j) {
      const int i = j, o = (j + 1) % 3;
      // A corner exactly on the plane counts as the upper side, the same rule the slicer follows
      // for side A. Going round a triangle the side changes either twice or not at all, so a
      // triangle lying in the plane adds nothing.
      if ((s[i] >= 0.0) == (s[o] >= 0.0) || count == 2) continue;
      // The two distances are on different sides, so the divisor is not zero. For s[i] = 1 and
      // s[o] = -3, t = 1 / 4, a quarter of the way from i to o.
      const double t = s[i] / (s[i] - s[o]);
      ends[count++] = D3{v[i].x + (v[o].x - v[i].x) * t, v[i].y + (v[o].y - v[i].y) * t,
                         v[i].z + (v[o].z - v[i].z) * t};
    }
    if (count != 2) continue;
    // For n = +y and a wall facing +x, cross(n, face normal) is -z, which is counter-clockwise
    // about +y at that side of the solid.
    const D3 along = cross(n, cross(sub(v[1], v[0]), sub(v[2], v[0])));
    if (dot(sub(ends[1], ends[0]), along) < 0.0) std::swap(ends[0], ends[1]);
    // Signed area of the triangle from the plane point to the segment. The sum does not depend on
    // the order of the segments, so they need no chaining into loops.
    area += 0.5 * dot(cross(ends[0], ends[1]), n);
  }
  return area;
}

struct Plane3 {
  std::string name;
  Vector3 point;
  Vector3 normal;
};

// Builds 25 planes per mesh: 8 named, 8 random near the middle, 6 through vertices and 3 touching
// the outside. The mesh needs at least one vertex.
std::vector<Plane3> PlanesFor(const MeshData& mesh) {
  Vector3 lo = mesh.vertices[0], hi = mesh.vertices[0];
  for (const Vector3& v : mesh.vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  const Vector3 center = (lo + hi) * 0.5f;
  std::vector<Plane3> planes = {
      {"centre_up", center, Vector3::Up},
      {"centre_right", center, Vector3::Right},
      {"centre_forward", center, Vector3::Forward},
      {"centre_diagonal", center, Vector3(1, 1, 1).Normalized()},
      {"top_face", Vector3(center.x, hi.y, center.z), Vector3::Up},
      {"bottom_face", Vector3(center.x, lo.y, center.z), Vector3::Up},
      {"right_face", Vector3(hi.x, center.y, center.z), Vector3::Right},
      {"quarter_up", Vector3(center.x, lo.y + (hi.y - lo.y) * 0.25f, center.z), Vector3::Up},
  };
  // The fixed seed gives each mesh the same planes on every run, so a failing plane name can be
  // reproduced.
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  const auto randomNormal = [&] {
    Vector3 n;
    // Keeping only points inside the unit ball avoids favouring the box corners as directions, and
    // dropping the short ones keeps the normalisation accurate.
    do {
      n = Vector3(unit(random), unit(random), unit(random));
    } while (n.SqrMagnitude() < 0.01f || n.SqrMagnitude() > 1.0f);
    return n.Normalized();
  };
  for (int k = 0; k < 8; ++k) {
    // Moves the point by at most 0.3 of the extent on each axis, so it stays inside the bounding
    // box.
    const Vector3 offset((hi.x - lo.x) * 0.3f * unit(random), (hi.y - lo.y) * 0.3f * unit(random),
                         (hi.z - lo.z) * 0.3f * unit(random));
    planes.push_back({"random_" + std::to_string(k), center + offset, randomNormal()});
  }
  for (int k = 0; k < 6; ++k) {
    // The large stride scatters the picks over the list: with 10 vertices, k = 0, 1, 2 selects
    // vertices 0, 9 and 8.
    const Vector3& v = mesh.vertices[(k * 7919) % mesh.vertices.size()];
    planes.push_back({"through_vertex_" + std::to_string(k), v, randomNormal()});
  }
  for (int k = 0; k < 3; ++k) {
    const Vector3 n = randomNormal();
    // The farthest vertex along n puts the whole mesh on or behind the plane, so side A gets
    // hardly more than the touching points.
    Vector3 extreme = mesh.vertices[0];
    for (const Vector3& v : mesh.vertices) {
      if (Vector3::Dot(v, n) > Vector3::Dot(extreme, n)) extreme = v;
    }
    planes.push_back({"tangent_" + std::to_string(k), extreme, n});
  }
  return planes;
}

class SplitPropertyTest : public ::testing::TestWithParam<NamedMesh> {};

// Every half is closed, on its side of the plane and well formed; the volumes add up; the
// caps face -n on A and +n on B with equal areas.
TEST_P(SplitPropertyTest, HalvesAreClosedSolidsOnTheirSides) {
  const MeshData& mesh = GetParam().mesh;
  const double volume = fixtures::SignedVolume(mesh.vertices, mesh.triangles);
  // The checks below make sense only for a closed mesh wound outwards, so the fixture itself is
  // tested first.
  ASSERT_GT(volume, 0.0);
  ASSERT_EQ(fixtures::UnmatchedEdges(mesh.vertices, mesh.triangles), 0);
  WorldUvMapper uvMapper;
  SolidColorMapper colorMapper;
  // Lives across the whole loop, so the counts at the end cover all the planes.
  platform::LogCapture log;

  for (const Plane3& plane : PlanesFor(mesh)) {
    const std::string where = GetParam().name + " / " + plane.name;
    FastHull hull(mesh);
    const Cut cut = Split(hull, plane.point, plane.normal, true, &uvMapper, &colorMapper);
    ASSERT_TRUE(cut.a && cut.b) << where;
    ExpectWellFormed(cut.A(), where + " A");
    ExpectWellFormed(cut.B(), where + " B");
    // A failed ASSERT leaves only ExpectWellFormed, not this test. Going on would use indices that
    // may be out of range.
    if (HasFatalFailure()) return;

    const float size = 2.0f;  // fixtures fit in a box of this size
    const float eps = 1e-5f * size;
    for (const Vector3& v : cut.A().vertices) {
      EXPECT_GE(Vector3::Dot(v - plane.point, plane.normal), -eps) << where;
    }
    for (const Vector3& v : cut.B().vertices) {
      EXPECT_LE(Vector3::Dot(v - plane.point, plane.normal), eps) << where;
    }
    const double va = fixtures::SignedVolume(cut.A().vertices, cut.A().indices);
    const double vb = fixtures::SignedVolume(cut.B().vertices, cut.B().indices);
    EXPECT_NEAR(va + vb, volume, 1e-4 * volume) << where;
    // A half that is flat or nearly so can come out slightly below zero through rounding, hence
    // the small negative allowance.
    EXPECT_GE(va, -1e-6 * volume) << where;
    EXPECT_GE(vb, -1e-6 * volume) << where;
    EXPECT_EQ(fixtures::UnmatchedEdges(cut.A().vertices, cut.A().indices), 0) << where;
    EXPECT_EQ(fixtures::UnmatchedEdges(cut.B().vertices, cut.B().indices), 0) << where;

    const CapSummary capA = Cap(cut.A(), -plane.normal);
    const CapSummary capB = Cap(cut.B(), plane.normal);
    EXPECT_TRUE(capA.allFacing) << where;
    EXPECT_TRUE(capB.allFacing) << where;
    // A plane that only touches the solid can have a section of zero area, so areas are compared
    // only when both halves have real volume.
    if (va > 1e-6 * volume && vb > 1e-6 * volume) {
      const double section = SectionArea(mesh, plane.point, plane.normal);
      EXPECT_GT(section, 0.0) << where;
      EXPECT_NEAR(capA.area, section, 1e-4 * section + 1e-6) << where;
      EXPECT_NEAR(capB.area, section, 1e-4 * section + 1e-6) << where;
    }
  }
  // A cap that was skipped or a loop that did not close would have logged a warning.
  EXPECT_EQ(log.Count(platform::LogLevel::kWarning), 0);
  EXPECT_EQ(log.Count(platform::LogLevel::kError), 0);
}

// The fixture name becomes part of the test name, so it must be unique and use only characters
// that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Fixtures, SplitPropertyTest, ::testing::ValuesIn(fixtures::ClosedSolids()),
                         [](const ::testing::TestParamInfo<NamedMesh>& info) {
                           return info.param.name;
                         });

// The side walls of a prism over `outline` (clockwise in the xz plane, as fixtures::Prism
// takes it), each corner from its own bottom to its own top height about y = 6: a plane across
// them cuts one closed loop, and the cut points round differently along the normal.
MeshData Tube(const std::vector<Vector2>& outline) {
  // The height depends on the position alone, so two neighbouring walls agree on their shared
  // corner. The fraction lies between 0 and 1, which puts tops from 6.5 to 6.55 and bottoms from
  // 5.45 to 5.5.
  const auto height = [](const Vector2& p, float side) {
    const float hash = std::sin(p.x * 12.9898f + p.y * 78.233f) * 43758.547f;
    return 6.0f + side * (0.5f + 0.05f * (hash - std::floor(hash)));
  };
  MeshData m;
  const int count = static_cast<int>(outline.size());
  for (int k = 0; k < count; ++k) {
    const Vector2 p = outline[k], q = outline[(k + 1) % count];
    // Points outwards for a clockwise outline: the edge from (0, 0) to (0, 3) gives (-3, 0, 0),
    // away from a shape lying at positive x.
    const Vector3 n = Vector3(p.y - q.y, 0.0f, q.x - p.x).Normalized();
    const Vector4 t(q.x - p.x, 0.0f, q.y - p.y, 1.0f);
    const int base = static_cast<int>(m.vertices.size());
    // Each wall gets four vertices of its own, because the normals of neighbouring walls differ at
    // the corner they share.
    fixtures::detail::AddVertex(m, Vector3(p.x, height(p, -1), p.y), n, t, Vector2(0, 0));
    fixtures::detail::AddVertex(m, Vector3(q.x, height(q, -1), q.y), n, t, Vector2(1, 0));
    fixtures::detail::AddVertex(m, Vector3(q.x, height(q, 1), q.y), n, t, Vector2(1, 1));
    fixtures::detail::AddVertex(m, Vector3(p.x, height(p, 1), p.y), n, t, Vector2(0, 1));
    fixtures::AddQuad(m, base, base + 1, base + 2, base + 3);
  }
  return m;
}

// Deeply concave outlines cut across (exactly, as a plane comes out of a transform into local
// space, off by a rounding error, and tilted): each cap covers exactly the cross-section.
TEST(FastHullSplitTest, CapsCoverTheTrueCrossSection) {
  std::vector<Vector2> comb = {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3},
                               {3, 1}, {4, 1}, {4, 3}, {5, 3}, {5, 1}, {6, 1}, {6, 3},
                               {7, 3}, {7, 1}, {8, 1}, {8, 3}, {9, 3}, {9, 0}};
  for (Vector2& p : comb) p = p * 0.2f;
  std::vector<Vector2> ragged;  // star-shaped with uneven radii at every corner
  std::mt19937 random(3);
  std::uniform_real_distribution<float> radius(0.2f, 1.0f);
  for (int k = 0; k < 24; ++k) {
    // The negative step runs the corners clockwise, as Tube expects.
    const float angle = -2.0f * std::numbers::pi_v<float> * k / 24.0f;
    const float r = radius(random);
    ragged.emplace_back(r * std::cos(angle), r * std::sin(angle));
  }
  const struct {
    const char* name;
    MeshData mesh;
  } solids[] = {{"comb", Tube(comb)},
                {"spiky", Tube(fixtures::SpikyOutline(16))},
                {"ragged", Tube(ragged)},
                {"l", Tube(fixtures::LOutline())}};
  const Vector3 normals[] = {Vector3::Up, Vector3(3e-7f, 1.0f, -2e-7f).Normalized(),
                             Vector3(-1e-6f, 1.0f, 1e-6f).Normalized(),
                             Vector3(0.01f, 1.0f, -0.02f).Normalized()};
  WorldUvMapper uv;
  int checked = 0;
  for (const auto& solid : solids) {
    for (const Vector3& normal : normals) {
      for (int step = 0; step < 20; ++step) {
        // Heights run from about 5.8 to 6.18, well inside the 5.5 to 6.5 that every wall covers,
        // so even the tilted planes miss the open ends.
        const Vector3 point(0.1f, 5.8f + 0.4f * step / 20.0f + 1.3e-4f, 0.2f);
        const std::string where = std::string(solid.name) + " n=(" + std::to_string(normal.x) +
                                  ", " + std::to_string(normal.z) + ") step " +
                                  std::to_string(step);
        FastHull hull(solid.mesh);
        // Tube fills no colours, so the missing colour mapper does not stop the cap.
        const Cut cut = Split(hull, point, normal, true, &uv);
        ASSERT_TRUE(cut.a && cut.b) << where;
        const double section = SectionArea(solid.mesh, point, normal);
        ASSERT_GT(section, 0.0) << where;
        const CapSummary capA = Cap(cut.A(), -normal);
        const CapSummary capB = Cap(cut.B(), normal);
        EXPECT_TRUE(capA.allFacing && capB.allFacing) << where;
        EXPECT_NEAR(capA.area, section, 1e-4 * section) << where;
        EXPECT_NEAR(capB.area, section, 1e-4 * section) << where;
        ++checked;
      }
    }
  }
  // Proves that no combination was skipped: 4 solids, 4 normals and 20 heights make 320 cuts.
  EXPECT_EQ(checked, 4 * 4 * 20);
}

// One triangle in the plane z = 0, normal +z.
MeshData OneTriangle(float z0 = 0.0f, float z1 = 0.0f, float z2 = 0.0f) {
  // Sets no channels, so even a capped split of it needs no mapper. The z arguments lift or lower
  // single corners to choose their side of the plane z = 0.
  MeshData m;
  m.vertices = {{0, 0, z0}, {1, 0, z1}, {0, 1, z2}};
  m.triangles = {0, 1, 2};
  return m;
}

// Not normalised, since the callers look only at the sign of z. The hull must hold more than k
// triangles.
Vector3 TriangleNormal(const FastHull& h, int k) {
  const Vector3& a = h.vertices[h.indices[3 * k]];
  const Vector3& b = h.vertices[h.indices[3 * k + 1]];
  const Vector3& c = h.vertices[h.indices[3 * k + 2]];
  return Vector3::Cross(b - a, c - a);
}

// All three corners have distance exactly 0. The unchanged indices show that the triangle went to
// A whole instead of being cut, and B is left without a single vertex.
TEST(FastHullSplitTest, AVertexOnThePlaneGoesToSideA) {
  FastHull hull(OneTriangle());
  const Cut cut = Split(hull, Vector3::Zero, Vector3::Forward, false);
  EXPECT_EQ(cut.A().vertices.size(), 3u);
  EXPECT_EQ(cut.A().indices, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(cut.B().vertices.empty());
  EXPECT_TRUE(cut.B().IsEmpty());
}

TEST(FastHullSplitTest, OneCornerAboveGivesOneTriangleOnAAndTwoOnBWithTheSourceWinding) {
  // Corner 1 above the plane x = 0.5, corners 0 and 2 below.
  FastHull hull(OneTriangle());
  const Cut cut = Split(hull, Vector3(0.5f, 0, 0), Vector3::Right, false);
  // A keeps corner 1 and the two cut points, one triangle. B keeps corners 0 and 2 with the same
  // cut points, a quad of two triangles and so 6 indices.
  ASSERT_EQ(cut.A().indices.size(), 3u);
  ASSERT_EQ(cut.B().indices.size(), 6u);
  // The source triangle faces +z, so a positive z shows that the winding survived the cut.
  EXPECT_GT(TriangleNormal(cut.A(), 0).z, 0.0f);
  EXPECT_GT(TriangleNormal(cut.B(), 0).z, 0.0f);
  EXPECT_GT(TriangleNormal(cut.B(), 1).z, 0.0f);
  for (const Vector3& v : cut.A().vertices) EXPECT_GE(v.x, 0.5f - 1e-6f);
}

// Exact equality is expected because Split replaces the zero normal with up before any geometry is
// computed, so both calls do the same arithmetic.
TEST(FastHullSplitTest, AZeroNormalCutsAlongUp) {
  const MeshData sphere = fixtures::UvSphere(16, 12);
  FastHull first(sphere), second(sphere);
  WorldUvMapper uv;
  const Cut zero = Split(first, Vector3(0, 0.1f, 0), Vector3::Zero, true, &uv);
  const Cut up = Split(second, Vector3(0, 0.1f, 0), Vector3::Up, true, &uv);
  EXPECT_EQ(zero.A().vertices, up.A().vertices);
  EXPECT_EQ(zero.B().indices, up.B().indices);
  EXPECT_EQ(zero.center, up.center);
}

TEST(FastHullSplitTest, CutPointsAreInterpolatedWithoutNaNWhenAPlaneMeetsCorners) {
  // Two corners on the plane: the crossing parameter is 0 for both, never 0/0.
  MeshData m = OneTriangle(0.0f, 0.0f, -1.0f);
  m.colors = {Color32(0, 0, 0, 255), Color32(255, 255, 255, 255), Color32(100, 0, 0, 0)};
  FastHull hull(m);
  SolidColorMapper color;
  // Corners 0 and 1 go to A and corner 2 to B. Each crossing parameter is 0 / (0 + 1) = 0, so both
  // cut points fall on existing corners.
  const Cut cut = Split(hull, Vector3::Zero, Vector3::Forward, true, nullptr, &color);
  ExpectWellFormed(cut.A(), "A");
  ExpectWellFormed(cut.B(), "B");
}

TEST(FastHullSplitTest, ColoursAreInterpolatedBytewiseAndTruncated) {
  // Corner 0 on A (z = 1), corners 1 and 2 on B (z = -3): the cut is at t = 0.25.
  MeshData m = OneTriangle(1.0f, -3.0f, -3.0f);
  m.colors = {Color32(0, 10, 255, 255), Color32(255, 20, 0, 255), Color32(7, 10, 255, 0)};
  FastHull hull(m);
  const Cut cut = Split(hull, Vector3::Zero, Vector3::Forward, false);
  // A has its own corner first, then the cut point on edge 0-1 and the one on edge 0-2.
  ASSERT_EQ(cut.A().colors->size(), 3u);
  const Color32 cw = (*cut.A().colors)[1], ccw = (*cut.A().colors)[2];
  EXPECT_EQ(cw.r, 63);  // 255 * 0.25 = 63.75
  EXPECT_EQ(cw.g, 12);  // 10 + 10 * 0.25 = 12.5
  // 255 falling to 0 gives 255 * 0.75 = 191.25, truncated to 191; the alpha of the other cut point
  // follows the same sum.
  EXPECT_EQ(cw.b, 191);
  EXPECT_EQ(ccw.r, 1);  // 7 * 0.25 = 1.75
  EXPECT_EQ(ccw.a, 191);
  // B lists its two source corners before the cut points, and both halves carry equal colours at
  // the cut.
  EXPECT_EQ(*cut.B().colors, (std::vector<Color32>{m.colors[1], m.colors[2], cw, ccw}));
}

// The expected values rest on the default thresholds, 1e-5 for length and 5e-5 for ratio. They are
// static members, so code that changes them in the same process would change these results.
TEST(FastHullSplitTest, DropsThinHalves) {
  struct Case {
    float half;  // cube half size
    float y;     // plane height
    bool validA, validB;
  };
  const Case cases[] = {
      {0.5f, 0.0f, true, true},
      {0.5f, 0.5f - 1e-5f, false, true},   // A is 1e-5 of 1: below 5e-5
      {0.5f, -0.5f + 1e-5f, true, false},  // likewise B
      {2e-6f, 0.0f, false, false},         // total extent 4e-6 < 1e-5
  };
  for (const Case& c : cases) {
    FastHull hull(fixtures::Cube24(c.half));
    WorldUvMapper uv;
    const Cut cut = Split(hull, Vector3(0, c.y, 0), Vector3::Up, true, &uv);
    EXPECT_EQ(cut.A().isValid, c.validA) << c.half << " " << c.y;
    EXPECT_EQ(cut.B().isValid, c.validB) << c.half << " " << c.y;
    // An invalid half must also refuse to give out a mesh.
    EXPECT_EQ(cut.A().GetMesh() != nullptr, c.validA);
  }
}

TEST(FastHullSplitTest, ACutThroughARingCapsBothLoopsAndCentresOnAllLoopPoints) {
  FastHull hull(fixtures::Torus(24, 12));
  WorldUvMapper uv;
  const Cut cut = Split(hull, Vector3(0.01f, 0, 0), Vector3::Right, true, &uv);
  // By symmetry the loop points of both discs average to the axis, so only the plane's offset of
  // 0.01 remains in the centre.
  EXPECT_NEAR(cut.center.x, 0.01f, 1e-5f);
  EXPECT_NEAR(cut.center.y, 0.0f, 1e-5f);
  EXPECT_NEAR(cut.center.z, 0.0f, 1e-5f);
  EXPECT_EQ(fixtures::UnmatchedEdges(cut.B().vertices, cut.B().indices), 0);
  // Two discs of the tube's radius 0.25 (approximated by 12-gons).
  const double disc = 0.5 * 12 * 0.25 * 0.25 * std::sin(2 * std::numbers::pi / 12);
  EXPECT_NEAR(Cap(cut.B(), Vector3::Right).area, 2 * disc, 1e-4);

  // A horizontal cut through the ring gives an outline with a hole.
  FastHull flat(fixtures::Torus(24, 12));
  // The height 0.05 is below the tube radius of 0.25, so the plane crosses both the outer and the
  // inner wall.
  const Cut ring = Split(flat, Vector3(0, 0.05f, 0), Vector3::Up, true, &uv);
  EXPECT_EQ(fixtures::UnmatchedEdges(ring.A().vertices, ring.A().indices), 0);
  EXPECT_NEAR(ring.center.x, 0.0f, 1e-5f);
  EXPECT_NEAR(ring.center.z, 0.0f, 1e-5f);
}

TEST(FastHullSplitTest, MissingMappersLeaveTheCutOpenWithAWarning) {
  struct Case {
    MeshData mesh;
    bool colorMapper, uvMapper;
    const char* warning;
  };
  const char* colourWarning =
      "Fill cut failed: A ColorMapper was not provided even though the mesh has a color channel";
  const char* uvWarning =
      "Fill cut failed: A UvMapper was not provided even though the mesh has a tangent/uv "
      "channel";
  // The second row lacks both mappers and still expects the colour warning alone, because Split
  // tests for colours first.
  const Case cases[] = {
      {fixtures::WithColors(fixtures::UvSphere(12, 8)), false, true, colourWarning},
      {fixtures::WithColors(fixtures::UvSphere(12, 8)), false, false, colourWarning},
      {fixtures::UvSphere(12, 8), false, false, uvWarning},
  };
  WorldUvMapper uv;
  SolidColorMapper color;
  for (const Case& c : cases) {
    platform::LogCapture log;
    FastHull hull(c.mesh);
    const Cut cut = Split(hull, Vector3::Zero, Vector3::Up, true, c.uvMapper ? &uv : nullptr,
                          c.colorMapper ? &color : nullptr);
    // The first count finds the expected text, the second makes sure nothing else was logged with
    // it.
    EXPECT_EQ(log.Count(platform::LogLevel::kWarning, c.warning), 1);
    EXPECT_EQ(log.Count(platform::LogLevel::kWarning), 1);
    EXPECT_EQ(cut.center, Vector3::Zero);
    // With no cap, the edges along the cut have no partner.
    EXPECT_GT(fixtures::UnmatchedEdges(cut.A().vertices, cut.A().indices), 0);
  }
}

TEST(FastHullSplitTest, ConstructionKeepsOnlyUsableChannels) {
  MeshData m = fixtures::Cube24();
  // An empty list means an absent channel and logs nothing, unlike the uv list below, whose length
  // does not match the vertices.
  m.colors.clear();
  m.uv.resize(5);  // wrong length
  platform::LogCapture log;
  const FastHull hull(m);
  EXPECT_TRUE(hull.normals.has_value());
  EXPECT_TRUE(hull.tangents.has_value());
  EXPECT_FALSE(hull.colors.has_value());
  EXPECT_FALSE(hull.uvs.has_value());
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "uv channel"), 1);

  const std::unique_ptr<MeshData> mesh = hull.GetMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertices, m.vertices);
  EXPECT_EQ(mesh->triangles, m.triangles);
  EXPECT_EQ(mesh->normals, m.normals);
  // A dropped channel comes back as an empty list, not as the five entries that were passed in.
  EXPECT_TRUE(mesh->uv.empty());

  const std::unique_ptr<FastHull> like = FastHull::CreateLike(hull);
  EXPECT_TRUE(like->vertices.empty());
  // Only capacity is taken over from the reference; the new hull has no vertices and therefore
  // counts as empty although it is valid.
  EXPECT_GE(like->vertices.capacity(), m.vertices.size());
  EXPECT_TRUE(like->normals.has_value());
  EXPECT_FALSE(like->uvs.has_value());
  EXPECT_TRUE(like->IsEmpty());
}

TEST(FastHullSplitTest, IsEmptyNeedsThreeVerticesThreeIndicesAndValidity) {
  FastHull hull(OneTriangle());
  EXPECT_FALSE(hull.IsEmpty());
  // Leaves three vertices but two indices, too few for a triangle.
  hull.indices.pop_back();
  EXPECT_TRUE(hull.IsEmpty());
  FastHull invalid(OneTriangle());
  invalid.isValid = false;
  EXPECT_TRUE(invalid.IsEmpty());
  EXPECT_EQ(invalid.GetMesh(), nullptr);
}

// A position, plane point or plane normal that is not a finite number refuses the split: no
// halves, a logged error, and the source as it was (the legacy hull clears it otherwise).
TEST(FastHullSplitTest, NonFiniteInputIsRefused) {
  const float nan = std::nanf("");
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    int vertex;  // -1: none changed
    float value;
    Vector3 point, normal;
  };
  const Case cases[] = {
      {"NaN position", 3, nan, Vector3::Zero, Vector3::Up},
      {"infinite position", 5, inf, Vector3::Zero, Vector3::Up},
      {"minus infinite position", 0, -inf, Vector3::Zero, Vector3::Up},
      {"NaN normal", -1, 0, Vector3::Zero, Vector3(nan, 1, 0)},
      {"infinite normal", -1, 0, Vector3::Zero, Vector3(0, inf, 0)},
      {"NaN plane point", -1, 0, Vector3(0, nan, 0), Vector3::Up},
  };
  WorldUvMapper uv;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshData m = fixtures::Cube24();
    if (c.vertex >= 0) m.vertices[c.vertex].y = c.value;
    FastHull fast(m);
    LegacyHull legacy(m);
    // Both hull kinds must refuse in the same way, so each runs through the same checks with a log
    // capture of its own.
    for (IHull* hull : std::initializer_list<IHull*>{&fast, &legacy}) {
      platform::LogCapture log;
      // The outputs start as real hulls and a non-zero centre, so the checks prove that Split
      // clears them and does not merely leave them alone.
      std::unique_ptr<IHull> a = std::make_unique<FastHull>(), b = std::make_unique<FastHull>();
      Vector3 center(1, 1, 1);
      hull->Split(c.point, c.normal, true, &uv, nullptr, a, b, center);
      EXPECT_EQ(a, nullptr);
      EXPECT_EQ(b, nullptr);
      EXPECT_EQ(center, Vector3::Zero);
      EXPECT_EQ(log.Count(platform::LogLevel::kError, "not finite"), 1);
      // A refused split must leave the source usable.
      EXPECT_FALSE(hull->IsEmpty());
    }
    EXPECT_EQ(fast.indices, m.triangles);
    EXPECT_EQ(legacy.vertices.size(), m.vertices.size());
  }
}

TEST(FastHullSplitTest, BadIndicesNeverBreakTheSplit) {
  MeshData m = fixtures::Cube24();
  // The first three extra indices form one triangle that refers to vertices 99 and -4.
  m.triangles.push_back(0);
  m.triangles.push_back(99);
  m.triangles.push_back(-4);
  m.triangles.push_back(1);  // a trailing partial triangle is ignored
  platform::LogCapture log;
  FastHull hull(m);
  WorldUvMapper uv;
  const Cut cut = Split(hull, Vector3::Zero, Vector3::Up, true, &uv);
  // The capture covers construction and split together, and one error is expected for the two.
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "do not exist"), 1);
  for (const FastHull* h : {&cut.A(), &cut.B()}) {
    for (int index : h->indices) {
      ASSERT_GE(index, 0);
      ASSERT_LT(static_cast<std::size_t>(index), h->vertices.size());
    }
    ASSERT_EQ(h->normals->size(), h->vertices.size());
  }
}

TEST(FastHullSplitTest, SeamCopiesThatDifferSlightlyStillChainIntoOneLoop) {
  // Exported meshes do not always repeat seam positions exactly.
  MeshData m = fixtures::UvSphere(24, 16);
  // Moves vertices 24, 49, 74 and so on, the second copies along the seam, by a distance close to
  // float rounding at this size.
  for (std::size_t i = 24; i < m.vertices.size(); i += 25) m.vertices[i].x += 2e-7f;
  platform::LogCapture log;
  FastHull hull(m);
  WorldUvMapper uv;
  const Cut cut = Split(hull, Vector3::Zero, Vector3(0.2f, 1.0f, 0.1f).Normalized(), true, &uv);
  // Edges that failed to join into a loop would have logged a warning.
  EXPECT_EQ(log.Count(platform::LogLevel::kWarning), 0);
  EXPECT_EQ(fixtures::UnmatchedEdges(cut.A().vertices, cut.A().indices), 0);
  EXPECT_EQ(fixtures::UnmatchedEdges(cut.B().vertices, cut.B().indices), 0);
}

TEST(FastHullSplitTest, EdgesOfAnOpenMeshThatCloseNoLoopAreLeftOutWithAWarning) {
  // A box without its top face, cut upright: the cut edges form a U, not a loop.
  MeshData m = fixtures::Cube24();
  // Six indices, the two triangles of one face.
  m.triangles.erase(m.triangles.begin() + 12, m.triangles.begin() + 18);  // the +y face
  platform::LogCapture log;
  FastHull hull(m);
  WorldUvMapper uv;
  const Cut cut = Split(hull, Vector3::Zero, Vector3::Right, true, &uv);
  EXPECT_EQ(log.Count(platform::LogLevel::kWarning, "close no loop"), 1);
  // No loop was returned, so the cap step ended before it could set a centre.
  EXPECT_EQ(cut.center, Vector3::Zero);
  ExpectWellFormed(cut.A(), "A");
  ExpectWellFormed(cut.B(), "B");
  // Exactly zero, because no cap triangle was added and no source face left on B has this normal.
  EXPECT_EQ(Cap(cut.B(), Vector3::Right).area, 0.0);
}

TEST(FastHullSplitTest, SplitsOfSplitsStayClosed) {
  FastHull hull(fixtures::UvSphere(24, 16));
  WorldUvMapper uv;
  const double volume = fixtures::SignedVolume(hull.vertices, hull.indices);
  std::vector<std::unique_ptr<IHull>> pieces;
  // Works on a copy, so the original stays whole.
  pieces.push_back(std::make_unique<FastHull>(hull));
  const Vector3 normals[] = {Vector3::Up, Vector3::Right, Vector3(1, 0, 1).Normalized(),
                             Vector3::Forward};
  for (const Vector3& n : normals) {
    std::vector<std::unique_ptr<IHull>> next;
    for (auto& piece : pieces) {
      std::unique_ptr<IHull> a, b;
      Vector3 center;
      // Shifting each plane 0.05 along its normal keeps the cuts from all meeting in the sphere's
      // centre.
      piece->Split(n * 0.05f, n, true, &uv, nullptr, a, b, center);
      // Thin pieces are dropped before the next round. They hold so little volume that the final
      // sum must still match within 1e-4.
      if (!a->IsEmpty()) next.push_back(std::move(a));
      if (!b->IsEmpty()) next.push_back(std::move(b));
    }
    pieces = std::move(next);
  }
  // The three upright planes make at most 7 columns and the level one halves them, so 14 pieces
  // are the most possible; 12 leaves room for dropped slivers.
  EXPECT_GE(pieces.size(), 12u);
  double sum = 0.0;
  for (const auto& piece : pieces) {
    const auto& h = static_cast<const FastHull&>(*piece);
    EXPECT_EQ(fixtures::UnmatchedEdges(h.vertices, h.indices), 0);
    sum += fixtures::SignedVolume(h.vertices, h.indices);
  }
  EXPECT_NEAR(sum, volume, 1e-4 * volume);
}

}  // namespace
}  // namespace Kerfwright
