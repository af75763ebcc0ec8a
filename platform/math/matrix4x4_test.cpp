/*
 * Checks matrix building, inversion, element access and projections against points worked out by
 * hand. The two ExpectNear overloads compare vectors and matrices element by element within a
 * tolerance, because trigonometry and division leave rounding error. Plain element reads and the
 * singular inverse are compared exactly. Each test builds its own matrices, so the order of the
 * tests does not matter.
 */
#include "platform/math/matrix4x4.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-4f) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), tolerance) << r << "," << c;
  }
}

TEST(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // Forward (0, 0, 1) scales to (0, 0, 2), the quarter turn about y takes that to (2, 0, 0), and
  // the translation makes it (3, 2, 3). Another order of the three steps would land elsewhere.
  ExpectNear(m.MultiplyPoint3x4(Vector3::Forward), {3, 2, 3});
  ExpectNear(m.MultiplyPoint(Vector3::Forward), {3, 2, 3});
  ExpectNear(m.MultiplyVector(Vector3::Forward), {2, 0, 0});
  ExpectNear(m.GetPosition(), {1, 2, 3});
}

TEST(Matrix4x4Test, InverseRoundTrips) {
  const Matrix4x4 cases[] = {
      Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 3}),
      Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(-80, 200, 5), {0.5f, 0.5f, 4}),
      Matrix4x4::Perspective(60, 0.5625f, 0.3f, 100),
  };
  for (const Matrix4x4& m : cases) {
    ExpectNear(m * m.Inverse(), Matrix4x4::Identity);
    ExpectNear(m.Inverse() * m, Matrix4x4::Identity);
  }
  const Vector3 p{4, 5, 6};
  ExpectNear(cases[0].Inverse().MultiplyPoint3x4(cases[0].MultiplyPoint3x4(p)), p);
  // Scaling y by 0 loses that axis, so no inverse exists.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero);
}

TEST(Matrix4x4Test, TransposeAndElementAccess) {
  Matrix4x4 m = Matrix4x4::Identity;
  m(0, 3) = 7.0f;
  EXPECT_EQ(m.Transpose()(3, 0), 7.0f);
  EXPECT_EQ(m.GetColumn(3), Vector4(7, 0, 0, 1));
  EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 7));
  m.SetColumn(1, {1, 2, 3, 4});
  EXPECT_EQ(m(2, 1), 3.0f);
}

TEST(Matrix4x4Test, ProjectionsMapNearAndFarToClipRange) {
  const Matrix4x4 p = Matrix4x4::Perspective(90, 1, 1, 10);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 10}).z, 1.0f, 1e-5f);
  // At 90 degrees the half height at depth 1 is tan(45) = 1, so this point is a corner of the near
  // plane.
  ExpectNear(p.MultiplyPoint({1, 1, 1}), {1, 1, -1});
  const Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0, 10);
  ExpectNear(o.MultiplyPoint({2, 1, 10}), {1, 1, 1});
  ExpectNear(o.MultiplyPoint({-2, -1, 0}), {-1, -1, -1});
}

TEST(Matrix4x4Test, LookAtPointsForwardAtTarget) {
  const Matrix4x4 m = Matrix4x4::LookAt({0, 0, 0}, {5, 0, 0}, Vector3::Up);
  ExpectNear(m.MultiplyVector(Vector3::Forward), Vector3::Right);
}

}  // namespace
}  // namespace platform
