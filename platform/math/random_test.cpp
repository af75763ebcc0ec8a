/*
 * Checks that seeded streams repeat, that two seeds keep their pinned outputs, and that derived
 * draws stay within their bounds. The range tests use fixed seeds, so a failure can be reproduced.
 */
#include "platform/math/random.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

TEST(RandomTest, SameSeedSameSequence) {
  RandomGenerator a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t x = a.NextUInt();
    EXPECT_EQ(x, b.NextUInt());
    // The draw from c happens on every pass because |= does not short-circuit, which keeps the
    // three streams in step.
    differs |= x != c.NextUInt();
  }
  EXPECT_TRUE(differs);
  Random::InitState(7);
  const float first = Random::Value();
  const int second = Random::Range(0, 1000);
  // Reseeding must rewind the shared generator fully, so the same calls in the same order repeat.
  Random::InitState(7);
  EXPECT_EQ(Random::Value(), first);
  EXPECT_EQ(Random::Range(0, 1000), second);
}

TEST(RandomTest, KnownValuesForSeedStayFixed) {
  // Pins the generator: replays and seeded tests must give the same numbers on every platform.
  RandomGenerator g(1);
  EXPECT_EQ(g.NextUInt(), 2442144158u);
  EXPECT_EQ(g.NextUInt(), 3238099751u);
  RandomGenerator h(12345);
  EXPECT_EQ(h.Range(0, 100), 12);
  EXPECT_FLOAT_EQ(h.Value(), 0.102548972f);
  // GetState returns a copy, so the draw that follows does not alter the saved state.
  const RandomGenerator::State saved = g.GetState();
  const std::uint32_t next = g.NextUInt();
  g.SetState(saved);
  EXPECT_EQ(g.NextUInt(), next);
}

TEST(RandomTest, IntRangeExcludesMax) {
  RandomGenerator g(3);
  struct Case {
    int min, max;
  };
  // The last case has the widest span an int pair allows, 4294967295, and would overflow if
  // subtracted as int.
  const Case cases[] = {{0, 3}, {-2, 2}, {5, 6}, {-2147483647 - 1, 2147483647}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = g.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // Small ranges must also produce each of their values; {-2, 2} has to yield 4 distinct ones in
    // 2000 draws.
    if (c.max - static_cast<long long>(c.min) <= 4) {
      EXPECT_EQ(static_cast<long long>(seen.size()), c.max - static_cast<long long>(c.min));
    }
  }
  EXPECT_EQ(g.Range(4, 4), 4);
  EXPECT_EQ(g.Range(9, 2), 9);
}

TEST(RandomTest, FloatsAndPointsStayInTheirSets) {
  RandomGenerator g(11);
  for (int i = 0; i < 2000; ++i) {
    const float v = g.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float r = g.Range(-3.0f, 5.0f);
    ASSERT_GE(r, -3.0f);
    ASSERT_LE(r, 5.0f);
    ASSERT_LE(g.InsideUnitCircle().SqrMagnitude(), 1.0f);
    ASSERT_LE(g.InsideUnitSphere().SqrMagnitude(), 1.0f);
    ASSERT_NEAR(g.OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
    const Quaternion q = g.Rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  // With equal ends the scaled term is zero, so the result is exact.
  EXPECT_EQ(g.Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace platform
