/*
 * Checks the cut-face frame, both texture mappers and the solid colour mapper against values
 * worked out by hand. MapPoints gathers a mapper's four output arrays into one Output, and
 * ExpectUvs compares coordinates within a small tolerance. The mapper tests share kRectangle,
 * whose projected bounds are 1 to 3 along the tangent and 1 to 2 along the bitangent.
 */
#include "cutting/slicing/uv_mapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutting/slicing/color_mapper.h"

namespace Kerfwright {
namespace {

// A 2 x 1 rectangle in the plane y = 0 (normal up): frame tangent cross(up, up) is zero, so
// the frame falls back to cross(up, forward) = (1, 0, 0) and bitangent cross(t, up) = (0, 0, 1).
const std::vector<Vector3> kRectangle = {{1, 0, 1}, {3, 0, 1}, {3, 0, 2}, {1, 0, 2}};

struct Output {
  std::vector<Vector4> tangentsA, tangentsB;
  std::vector<Vector2> uvsA, uvsB;
};

// Goes through the base class, so any UvMapper can be passed; the output arrays start empty.
Output MapPoints(const UvMapper& mapper, const std::vector<Vector3>& points, const Vector3& n) {
  Output out;
  mapper.Map(points, n, out.tangentsA, out.tangentsB, out.uvsA, out.uvsB);
  return out;
}

void ExpectUvs(const std::vector<Vector2>& got, const std::vector<Vector2>& expected) {
  // The length check leaves this helper before the loop could read past the shorter list, but the
  // calling test goes on.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-6f) << i;
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-6f) << i;
  }
}

TEST(CutFaceFrameTest, FallsBackToForwardForAVerticalNormal) {
  const CutFaceFrame up = CutFaceFrame::From(Vector3::Up);
  EXPECT_EQ(up.tangent, Vector3(1, 0, 0));
  EXPECT_EQ(up.bitangent, Vector3(0, 0, 1));
  // This normal takes the ordinary branch, cross(n, up) = (0, 0, 1). The test checks its
  // properties only: perpendicular to the normal and of unit length.
  const CutFaceFrame right = CutFaceFrame::From(Vector3::Right);
  EXPECT_NEAR(Vector3::Dot(right.tangent, Vector3::Right), 0.0f, 1e-6f);
  EXPECT_NEAR(right.tangent.Magnitude(), 1.0f, 1e-6f);
  EXPECT_NEAR(right.bitangent.Magnitude(), 1.0f, 1e-6f);
}

TEST(WorldUvMapperTest, ShiftsToTheSmallestCoordinateAndScales) {
  WorldUvMapper mapper;
  mapper.scale = Vector2(2.0f, 0.5f);
  const Output out = MapPoints(mapper, kRectangle, Vector3::Up);
  // The far corner projects to (3, 2): (3 - 1) times 2 is 4 and (2 - 1) times 0.5 is 0.5.
  ExpectUvs(out.uvsA, {{0, 0}, {4, 0}, {4, 0.5f}, {0, 0.5f}});
  ExpectUvs(out.uvsB, out.uvsA);
  ASSERT_EQ(out.tangentsA.size(), 4u);
  EXPECT_EQ(out.tangentsA[0], Vector4(1, 0, 0, 1));
  EXPECT_EQ(out.tangentsB[0], Vector4(1, 0, 0, -1));
}

TEST(TargetUvMapperTest, FitsTheCapIntoTheTarget) {
  struct Case {
    const char* name;
    bool square, centerMeshOrigo;
    Vector2 textureSize;
    std::vector<Vector3> points;
    std::vector<Vector2> expected;
  };
  const Case cases[] = {
      {"stretch",
       false,
       false,
       {4, 4},
       kRectangle,
       // start 1/4, size 2/4 of the texture
       {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}}},
      {"square",
       true,
       false,
       {4, 4},
       kRectangle,
       // 2 x 1 widened to 2 x 2 about its centre
       {{0.25f, 0.375f}, {0.75f, 0.375f}, {0.75f, 0.625f}, {0.25f, 0.625f}}},
      {"centre_origin",
       false,
       true,
       {4, 4},
       kRectangle,
       // bounds become -3..3 and -2..2
       {{0.25f + 0.5f * 4 / 6, 0.625f},
        {0.75f, 0.625f},
        {0.75f, 0.75f},
        {0.25f + 0.5f * 4 / 6, 0.75f}}},
      {"zero_texture", false, false, {0, 0}, kRectangle, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"zero_extent",
       false,
       false,
       {4, 4},
       {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}},
       {{0.25f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.25f}}},
  };
  for (const Case& c : cases) {
    // Names the failing row, since the messages from ExpectUvs carry only the point index.
    SCOPED_TRACE(c.name);
    TargetUvMapper mapper;
    mapper.textureSize = c.textureSize;
    // In texels: on the 4 x 4 texture the target starts at 1/4 and spans 2/4. In the zero_texture
    // row both ratios become 0, so every point lands on 0.
    mapper.targetStart = Vector2(1, 1);
    mapper.targetSize = Vector2(2, 2);
    mapper.square = c.square;
    mapper.centerMeshOrigo = c.centerMeshOrigo;
    const Output out = MapPoints(mapper, c.points, Vector3::Up);
    ExpectUvs(out.uvsA, c.expected);
    ExpectUvs(out.uvsB, c.expected);
    EXPECT_EQ(out.tangentsA.size(), c.points.size());
    EXPECT_EQ(out.tangentsB.size(), c.points.size());
  }
}

TEST(SolidColorMapperTest, GivesTheFillColourToEveryPointOnBothSides) {
  SolidColorMapper mapper;
  EXPECT_EQ(mapper.fillColor, Color32(0, 255, 255, 255));
  std::vector<Color32> a, b;
  mapper.Map(kRectangle, Vector3::Up, a, b);
  // Four points go in, so four colours are expected for each side.
  EXPECT_EQ(a, std::vector<Color32>(4, mapper.fillColor));
  EXPECT_EQ(b, a);
}

}  // namespace
}  // namespace Kerfwright
