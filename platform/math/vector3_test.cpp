/*
 * Checks the tolerances, axis convention and geometry of Vector3, and runs the two tolerance
 * tables against Vector2 and Vector4 as well, so the three types cannot drift apart. Computed
 * vectors are compared through ExpectNear, while exact equality is kept for results that involve
 * no rounding or must be exactly zero.
 */
#include "platform/math/vector3.h"

#include <gtest/gtest.h>

#include "platform/math/vector2.h"
#include "platform/math/vector4.h"

namespace platform {
namespace {

// Compares per component, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Vector3Test, ApproxEqualUsesSquaredDistanceBelow1e10) {
  struct Case {
    float offset;
    bool equal;
  };
  // Squared distance of the offset along x: 9e-11 is equal, 1.21e-10 is not.
  const Case cases[] = {{0.0f, true}, {9.4e-6f, true}, {1.1e-5f, false}, {1e-3f, false}};
  // Adding the offset to 1 rounds it to a multiple of about 1.2e-7, which is fine enough to keep
  // both borderline cases on their own side of the limit.
  for (const Case& c : cases) {
    const Vector3 a{1.0f, 2.0f, 3.0f};
    const Vector3 b{1.0f + c.offset, 2.0f, 3.0f};
    EXPECT_EQ(Vector3::ApproxEqual(a, b), c.equal) << c.offset;
    EXPECT_EQ(Vector2::ApproxEqual({a.x, a.y}, {b.x, b.y}), c.equal) << c.offset;
    EXPECT_EQ(Vector4::ApproxEqual({a, 0.0f}, {b, 0.0f}), c.equal) << c.offset;
  }
}

TEST(Vector3Test, EqualityOperatorIsExact) {
  const Vector3 a{0.0f, 0.0f, 0.0f};
  const Vector3 b{1e-7f, 0.0f, 0.0f};
  EXPECT_FALSE(a == b);
  // The squared distance is 1e-14, so the tolerant comparison accepts what == rejects.
  EXPECT_TRUE(Vector3::ApproxEqual(a, b));
  EXPECT_TRUE(a == Vector3::Zero);
}

TEST(Vector3Test, NormalizeYieldsZeroAtLength1e5OrLess) {
  struct Case {
    float length;
    bool zero;
  };
  // The 1e-5 entry sits on the limit itself and must give zero, since the length has to exceed it.
  const Case cases[] = {{0.0f, true},     {1e-6f, true}, {1e-5f, true},
                        {1.1e-5f, false}, {1.0f, false}, {1e6f, false}};
  for (const Case& c : cases) {
    const Vector3 v{0.0f, c.length, 0.0f};
    const Vector3 n = v.Normalized();
    if (c.zero) {
      EXPECT_EQ(n, Vector3::Zero) << c.length;
    } else {
      ExpectNear(n, Vector3::Up);
    }
    // The length is placed in x here and in z for Vector4, so different components are exercised.
    EXPECT_EQ(Vector2(c.length, 0.0f).Normalized() == Vector2::Zero, c.zero) << c.length;
    EXPECT_EQ(Vector4(0.0f, 0.0f, c.length, 0.0f).Normalized() == Vector4::Zero, c.zero);
  }
}

// The axes hold just 0 and 1, so the products are exact and == is suitable.
TEST(Vector3Test, CrossFollowsLeftHandedAxes) {
  EXPECT_EQ(Vector3::Cross(Vector3::Up, Vector3::Forward), Vector3::Right);
  EXPECT_EQ(Vector3::Cross(Vector3::Right, Vector3::Up), Vector3::Forward);
  EXPECT_EQ(Vector3::Cross(Vector3::Forward, Vector3::Right), Vector3::Up);
}

TEST(Vector3Test, AnglesAndProjections) {
  EXPECT_NEAR(Vector3::Angle(Vector3::Right, Vector3::Up), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::Right, Vector3::Left), 180.0f, 1e-4f);
  EXPECT_EQ(Vector3::Angle(Vector3::Zero, Vector3::Up), 0.0f);
  // Forward x Right is Up, which agrees with the axis, hence +90; swapping the vectors flips the
  // sign.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward, Vector3::Right, Vector3::Up), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Right, Vector3::Forward, Vector3::Up), -90.0f, 1e-4f);
  // The dot product 8 over the squared length 4 gives 2, and 2 * (0, 2, 0) is (0, 4, 0).
  ExpectNear(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0});
  EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::Zero), Vector3::Zero);
  ExpectNear(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::Up), {3, 0, 5});
  ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::Up), {1, 1, 0});
  ExpectNear(Vector3::ClampMagnitude({0, 10, 0}, 2.0f), {0, 2, 0});
  ExpectNear(Vector3::ClampMagnitude({0, 1, 0}, 2.0f), {0, 1, 0});
}

TEST(Vector3Test, InterpolationAndMoveTowards) {
  // Lerp limits t = 1.5 to 1 and stops at the end point, while LerpUnclamped goes on past it.
  ExpectNear(Vector3::Lerp(Vector3::Zero, {2, 4, 6}, 1.5f), {2, 4, 6});
  ExpectNear(Vector3::LerpUnclamped(Vector3::Zero, {2, 4, 6}, 1.5f), {3, 6, 9});
  ExpectNear(Vector3::MoveTowards(Vector3::Zero, {10, 0, 0}, 3.0f), {3, 0, 0});
  // A step longer than the remaining distance lands on the target without overshooting.
  ExpectNear(Vector3::MoveTowards(Vector3::Zero, {1, 0, 0}, 3.0f), {1, 0, 0});
  // Halfway, the length is 3, between 2 and 4, and the direction has turned 45 of the 90 degrees.
  ExpectNear(Vector3::Slerp(Vector3::Right * 2.0f, Vector3::Forward * 4.0f, 0.5f),
             Vector3(1, 0, 1).Normalized() * 3.0f);
  // Opposite directions still turn through a half circle of unit length.
  EXPECT_NEAR(Vector3::Slerp(Vector3::Right, Vector3::Left, 0.5f).Magnitude(), 1.0f, 1e-5f);
  ExpectNear(Vector3::Min({1, 5, 3}, {4, 2, 6}), {1, 2, 3});
  ExpectNear(Vector3::Max({1, 5, 3}, {4, 2, 6}), {4, 5, 6});
  ExpectNear(Vector3::Scale({1, 2, 3}, {4, 5, 6}), {4, 10, 18});
}

TEST(Vector3Test, OrthoNormalizeGivesOrthogonalUnitVectors) {
  Vector3 normal{0, 3, 0};
  Vector3 tangent{1, 1, 0};
  Vector3::OrthoNormalize(normal, tangent);
  ExpectNear(normal, Vector3::Up);
  ExpectNear(tangent, Vector3::Right);
  Vector3 parallel{0, 5, 0};
  // Here normal is already Up from the first call. The replacement tangent is checked for length
  // and orthogonality alone, because its exact direction is not part of the contract.
  Vector3::OrthoNormalize(normal, parallel);
  EXPECT_NEAR(parallel.Magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(normal, parallel), 0.0f, 1e-5f);
}

TEST(Vector2Test, SignedAngleIsCounterClockwisePositive) {
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right, Vector2::Up), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up, Vector2::Right), -90.0f, 1e-4f);
}

}  // namespace
}  // namespace platform
