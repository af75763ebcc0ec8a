/*
 * Checks the ranges against small worked values, including inputs outside 0 to 1 and bounds that
 * coincide. Curves are built as straight lines so that the expected results can be computed by
 * hand.
 */
#include "foundation/util/min_max.h"

#include <gtest/gtest.h>

#include "platform/math/random.h"

namespace {

TEST(MinMaxTest, InterpolationTable) {
  struct Case {
    float t;
    float floatResult;
    int intResult;
  };
  // MinMaxFloat(2, 5) and MinMaxInt(0, 10).
  const Case cases[] = {{1.5f, 5.0f, 10}, {-1.0f, 2.0f, 0}, {0.39f, 3.17f, 3}, {0.5f, 3.5f, 5}};
  // At 0.39 the float range gives 2 + 3 * 0.39 = 3.17, and the int range gives 3.9, cut to 3. The
  // streamed t names the failing row.
  for (const Case& c : cases) {
    EXPECT_NEAR(MinMaxFloat(2, 5).Lerp(c.t), c.floatResult, 1e-5f) << c.t;
    EXPECT_EQ(MinMaxInt(0, 10).Lerp(c.t), c.intResult) << c.t;
  }
  EXPECT_EQ(MinMaxInt(0, -10).Lerp(0.39f), -3);  // toward zero, not down
}

TEST(MinMaxTest, RandomStaysInsideTheRange) {
  // A fixed seed makes the draws the same on each run.
  platform::Random::InitState(7);
  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = MinMaxInt(0, 3).Random();
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    // Records that the lower bound is really drawn, which the range checks alone would not show.
    sawMin |= v == 0;
    const float f = MinMaxFloat(-1.0f, 1.0f).Random();
    EXPECT_TRUE(MinMaxFloat(-1.0f, 1.0f).ContainsValue(f));
  }
  EXPECT_TRUE(sawMin);
  EXPECT_EQ(MinMaxInt(4, 4).Random(), 4);
}

TEST(MinMaxTest, ClampAndContains) {
  const MinMaxFloat range(2, 5);
  EXPECT_EQ(range.Clamp(7.0f), 5.0f);
  EXPECT_EQ(range.Clamp(-7.0f), 2.0f);
  EXPECT_TRUE(range.ContainsValue(5.0f));
  EXPECT_FALSE(range.ContainsValue(5.01f));
}

TEST(MinMaxTest, CurveValuesClampTheCurveAndRoundToTheStep) {
  const auto linear = platform::AnimationCurve::Linear(0, 0, 1, 1);
  EXPECT_EQ(MinMaxIntCurveValue(0, 1000, 50, linear).Lerp(0.37f), 350);
  EXPECT_EQ(MinMaxIntCurveValue(0, 1000, 0, linear).Lerp(0.37f), 370);  // step 0: no rounding
  const auto overshoot = platform::AnimationCurve::Linear(0, 0, 1, 2);
  // The curve yields 1.5 at 0.75. Clamped to 1 it gives the maximum, 3; unclamped it would give 4.
  EXPECT_FLOAT_EQ(MinMaxFloatCurveValue(1, 3, overshoot).Lerp(0.75f), 3.0f);
  EXPECT_FLOAT_EQ(MinMaxFloatCurveValue(1, 3, linear).Lerp(0.25f), 1.5f);
}

TEST(MinMaxTest, VectorAndColourRangesInterpolatePerComponent) {
  const MinMaxVector3 v({0, 0, 0}, {2, 4, -6});
  EXPECT_EQ(v.Lerp(0.5f), platform::Vector3(1, 2, -3));
  // A t of 3 is treated as 1, so the result stops at the maximum.
  EXPECT_EQ(v.Lerp(3.0f), platform::Vector3(2, 4, -6));
  const MinMaxColor32 c({0, 0, 0, 0}, {200, 100, 50, 255});
  const platform::Color32 mid = c.Lerp(0.5f);
  EXPECT_EQ(mid.r, 100);
  EXPECT_EQ(mid.g, 50);
}

}  // namespace
