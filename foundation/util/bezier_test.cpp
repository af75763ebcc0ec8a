/*
 * Checks the curve formulas against hand-computed values and the length methods against a
 * 4096-segment polyline. The shared control points form a symmetric arch with a chord of length 4,
 * which the one-segment cases rely on.
 */
#include "foundation/util/bezier.h"

#include <gtest/gtest.h>

namespace {

using platform::Vector3;

const Vector3 P0(0, 0, 0), P1(1, 2, 0), P2(3, 2, 0), P3(4, 0, 0);

TEST(BezierTest, PointsAndDerivativesClampT) {
  struct Case {
    float t;
    Vector3 cubic;
  };
  // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8, 1/8, so x = 0.375 + 1.125 + 0.5 = 2 and y =
  // 0.75 + 0.75 = 1.5.
  const Case cases[] = {
      {-1.0f, P0}, {0.0f, P0}, {0.5f, {2.0f, 1.5f, 0.0f}}, {1.0f, P3}, {1.4f, P3}};
  for (const Case& c : cases) {
    EXPECT_TRUE(Vector3::ApproxEqual(Bezier::GetPoint(P0, P1, P2, P3, c.t), c.cubic)) << c.t;
  }
  EXPECT_TRUE(Vector3::ApproxEqual(Bezier::GetPoint(P0, P1, P3, 0.5f), {1.5f, 1.0f, 0.0f}));
  EXPECT_TRUE(Vector3::ApproxEqual(Bezier::GetFirstDerivative(P0, P1, P3, 0.0f), {2, 4, 0}));
  // t = 2 clamps to 1, which leaves 3 * (P3 - P2) = (3, -6, 0).
  EXPECT_TRUE(Vector3::ApproxEqual(Bezier::GetFirstDerivative(P0, P1, P2, P3, 2.0f), {3, -6, 0}));
}

TEST(BezierTest, LengthsConvergeOnTheCurve) {
  // Reference: a fine polyline.
  const float reference = Bezier::GetBezierLength(P0, P1, P2, P3, 4096);
  EXPECT_NEAR(Bezier::GetBezierLength(P0, P1, P2, P3, 0.001f), reference, 0.01f);
  EXPECT_NEAR(Bezier::GetBezierLength(P0, P1, P2, P3, 1), 4.0f, 1e-5f);     // the chord
  EXPECT_NEAR(Bezier::GetBezierLength(P0, P1, P2, P3, 0), 4.0f, 1e-5f);     // below 1 counts as 1
  EXPECT_NEAR(Bezier::GetBezierLength(P0, P0, P3, P3, 0.1f), 4.0f, 1e-4f);  // straight line
  EXPECT_FLOAT_EQ(Bezier::GetApproximatedLength({P0, P3, {4, 3, 0}}), 7.0f);
  EXPECT_EQ(Bezier::GetApproximatedLength({}), 0.0f);
}

TEST(BezierTest, PrecisionLengthLooksPastAChordThatMatchesByAccident) {
  // An S-curve whose midpoint lies on the chord: the first split equals the chord length.
  const Vector3 a(0, 0, 0), b(0, 3, 0), c(4, -3, 0), d(4, 0, 0);
  const float reference = Bezier::GetBezierLength(a, b, c, d, 4096);
  EXPECT_NEAR(Bezier::GetBezierLength(a, b, c, d, 0.1f), reference, 0.5f);
  // The first split runs through (2, 0, 0) and measures 4, so stopping there would miss this
  // bound.
  EXPECT_GT(Bezier::GetBezierLength(a, b, c, d, 0.1f), 4.5f);
}

}  // namespace
