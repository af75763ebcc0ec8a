/*
 * Checks plane queries, and the bounds type that shares the ray and vector types, on cases small
 * enough to work by hand. The plane tests run tables of points and rays through one fixed plane.
 * The first bounds test changes a single box as it goes, so its later expectations depend on the
 * earlier calls.
 */
#include "platform/math/plane.h"

#include <gtest/gtest.h>

#include "platform/math/bounds.h"

namespace platform {
namespace {

TEST(PlaneTest, SignedDistanceAndSide) {
  const Plane plane(Vector3::Up, Vector3{0, 2, 0});
  struct Case {
    Vector3 point;
    float distance;
    bool side;
  };
  const Case cases[] = {
      {{0, 5, 0}, 3.0f, true}, {{7, 2, -3}, 0.0f, false}, {{1, -1, 1}, -3.0f, false}};
  for (const Case& c : cases) {
    EXPECT_NEAR(plane.GetDistanceToPoint(c.point), c.distance, 1e-5f);
    EXPECT_EQ(plane.GetSide(c.point), c.side);
  }
  EXPECT_TRUE(plane.SameSide({0, 3, 0}, {5, 9, 1}));
  EXPECT_FALSE(plane.SameSide({0, 3, 0}, {0, 1, 0}));
  EXPECT_EQ(plane.ClosestPointOnPlane({4, 9, 5}), Vector3(4, 2, 5));
  Plane flipped = plane;
  flipped.Flip();
  EXPECT_NEAR(flipped.GetDistanceToPoint({0, 5, 0}), -3.0f, 1e-5f);
}

TEST(PlaneTest, FromThreePointsAndNormalDistance) {
  const Plane a({0, 0, 0}, {0, 0, 1}, {1, 0, 0});  // Cross(forward, right) = up
  EXPECT_TRUE(Vector3::ApproxEqual(a.normal, Vector3::Up));
  const Plane b({0, 4, 0}, -8.0f);  // normal normalised, distance kept
  EXPECT_EQ(b.normal, Vector3::Up);
  EXPECT_NEAR(b.GetDistanceToPoint({0, 8, 0}), 0.0f, 1e-5f);
}

TEST(PlaneTest, RaycastMeetingPoint) {
  const Plane plane(Vector3::Up, Vector3::Zero);
  struct Case {
    Ray ray;
    bool hit;
    float enter;
  };
  // The second ray shows that distances are measured along a unit direction: (1, -1, 0) becomes
  // about (0.707, -0.707, 0), so enter = -5 / -0.707 = 7.07. An unscaled direction would give 5.
  const Case cases[] = {
      {Ray({0, 5, 0}, {0, -1, 0}), true, 5.0f},
      {Ray({0, 5, 0}, {1, -1, 0}), true, 5.0f * std::sqrt(2.0f)},
      {Ray({0, 5, 0}, {1, 0, 0}), false, 0.0f},   // parallel
      {Ray({0, 5, 0}, {0, 1, 0}), false, -5.0f},  // plane behind the origin
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a miss that left enter unwritten would fail too.
    float enter = 123.0f;
    EXPECT_EQ(plane.Raycast(c.ray, enter), c.hit);
    EXPECT_NEAR(enter, c.enter, 1e-4f);
  }
  float enter = 0;
  const Ray ray({1, 3, 2}, {0, -1, 1});
  ASSERT_TRUE(plane.Raycast(ray, enter));
  EXPECT_NEAR(ray.GetPoint(enter).y, 0.0f, 1e-5f);
}

TEST(BoundsTest, EncapsulateContainsIntersects) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
  EXPECT_TRUE(b.Contains({1, 1, 1}));  // boundary counts
  EXPECT_FALSE(b.Contains({1.1f, 0, 0}));
  // The box spans -1 to 1 on each axis; this point moves only the maximum x, giving -1 to 3 and a
  // centre at x = 1.
  b.Encapsulate(Vector3{3, 0, 0});
  EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
  EXPECT_EQ(b.center, Vector3(1, 0, 0));
  // This box starts at x = 3, exactly where b ends, and touching counts; the next one starts at 4.
  EXPECT_TRUE(b.Intersects(Bounds({4, 0, 0}, {2, 2, 2})));
  EXPECT_FALSE(b.Intersects(Bounds({5, 0, 0}, {2, 2, 2})));
  EXPECT_EQ(b.ClosestPoint({10, 0.5f, -5}), Vector3(3, 0.5f, -1));
  // The amount is added to the full size of each axis, not to each side: (4, 2, 2) becomes (6, 4,
  // 4).
  b.Expand(2.0f);
  EXPECT_EQ(b.Size(), Vector3(6, 4, 4));
}

TEST(BoundsTest, IntersectRay) {
  const Bounds b({0, 0, 0}, {2, 2, 2});
  float distance = -1;
  EXPECT_TRUE(b.IntersectRay(Ray({-5, 0, 0}, Vector3::Right), distance));
  EXPECT_NEAR(distance, 4.0f, 1e-5f);
  EXPECT_TRUE(b.IntersectRay(Ray({0, 0, 0}, Vector3::Up), distance));
  // A ray that starts inside the box hits at distance 0, not at the exit face.
  EXPECT_EQ(distance, 0.0f);
  EXPECT_FALSE(b.IntersectRay(Ray({-5, 3, 0}, Vector3::Right)));
  EXPECT_FALSE(b.IntersectRay(Ray({-5, 0, 0}, Vector3::Left)));
}

}  // namespace
}  // namespace platform
