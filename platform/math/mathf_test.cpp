/*
 * Checks the scalar helpers, the colour conversions and the saturating integer sums with worked
 * values. Cases sit where the rules change: negative input, halves in rounding, angles across 0
 * and the ends of the int range.
 */
#include "platform/math/mathf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/math/color.h"
#include "platform/math/saturating.h"

namespace platform {
namespace {

TEST(MathfTest, RepeatPingPongAndAngles) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  // For t = -1 and length 3, Repeat gives -1 + 3 = 2. PingPong first wraps over 6 to get 5, then
  // returns 3 - |5 - 3| = 1.
  const Case cases[] = {{-1, 3, 2, 1}, {4, 3, 1, 2}, {3, 3, 0, 3}, {7.5f, 3, 1.5f, 1.5f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
  }
  // The short way from 350 to 10 crosses 0, hence 20 rather than -340.
  EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20.0f, 1e-4f);
  EXPECT_NEAR(Mathf::DeltaAngle(10, 350), -20.0f, 1e-4f);
  // The result is not wrapped: 350 + 20 * 0.5 stays 360 instead of becoming 0.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
  // The remaining distance is below the step, so it lands on the target without passing it.
  EXPECT_EQ(Mathf::MoveTowards(0, 1, 3), 1.0f);
}

TEST(MathfTest, InterpolationAndRounding) {
  EXPECT_EQ(Mathf::Lerp(2, 5, 1.5f), 5.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(2, 5, 2), 8.0f);
  EXPECT_EQ(Mathf::InverseLerp(2, 6, 3), 0.25f);
  EXPECT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);
  // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
  EXPECT_NEAR(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f, 1e-6f);
  EXPECT_EQ(Mathf::Sign(0), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
  // Halves go to the even neighbour, so 2.5 goes down while 3.5 goes up.
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::RoundToInt(-1.6f), -2);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(0.2f), 1);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(MathfTest, SmoothDampReachesTargetWithoutOvershoot) {
  float velocity = 0;
  float value = 0;
  for (int i = 0; i < 200; ++i) {
    // The 200 steps of 1/60 s cover about 3.3 s, some eleven times the smooth time, so the value
    // should have settled.
    value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, 1000.0f, 1.0f / 60.0f);
    ASSERT_LE(value, 10.0f);
  }
  EXPECT_NEAR(value, 10.0f, 1e-2f);
  // No time passed: nothing moves and the velocity stays finite.
  velocity = 2;
  EXPECT_EQ(Mathf::SmoothDamp(3, 10, velocity, 0.3f, 0.0f), 3.0f);
  EXPECT_EQ(velocity, 2.0f);
  // Speed limit.
  velocity = 0;
  const float limited = Mathf::SmoothDamp(0, 100, velocity, 1.0f, 1.0f, 0.1f);
  // At speed 1 for 0.1 s the move may be at most about 0.1; the rest is tolerance.
  EXPECT_LE(limited, 0.11f);
}

TEST(ColorTest, Color32ConversionsBothWays) {
  // Covers rounding (127.5 to 128) and clamping at both ends.
  const Color32 c = Color(1.0f, 0.5f, -2.0f, 3.0f);
  EXPECT_EQ(c, Color32(255, 128, 0, 255));
  const Color back = Color32(255, 0, 51, 102);
  EXPECT_TRUE(Color::ApproxEqual(back, Color(1.0f, 0.0f, 0.2f, 0.4f)));
  EXPECT_EQ(Color::Lerp(Color::Black, Color::White, 2.0f), Color::White);
  // Alpha is 127.5 truncated to 127; this blend does not round as the conversion from Color does.
  EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {200, 100, 50, 255}, 0.5f), Color32(100, 50, 25, 127));
}

}  // namespace
}  // namespace platform

namespace {

TEST(SaturatingTest, SumsStopAtTheEndsOfInt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // static_assert checks these during compilation, where signed overflow in a constant expression
  // would be an error.
  static_assert(platform::SaturatingAdd(kMax, 1) == kMax);
  static_assert(platform::SaturatingAdd(kMax, kMax) == kMax);
  static_assert(platform::SaturatingAdd(kMin, -1) == kMin);
  static_assert(platform::SaturatingAdd(2, 3) == 5);
  static_assert(platform::SaturatingSub(kMin, 1) == kMin);
  // 0 - kMin is one more than kMax, so negating kMin first would itself overflow.
  static_assert(platform::SaturatingSub(0, kMin) == kMax);
  static_assert(platform::ClampToInt(INT64_MAX) == kMax);
  EXPECT_EQ(platform::SaturatingAdd(kMax - 5, 10), kMax);
}

}  // namespace
