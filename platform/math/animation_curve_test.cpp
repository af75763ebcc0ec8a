/*
 * Checks curve evaluation inside, at and beyond the keys, and the ordering rules of key edits.
 * Expected values come from closed forms or from key values, so the tests do not depend on how a
 * segment is found.
 */
#include "platform/math/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

TEST(AnimationCurveTest, DefaultEaseInOutIsSmoothStep) {
  const AnimationCurve curve = AnimationCurve::DefaultEaseInOut();
  ASSERT_EQ(curve.Length(), 2);
  EXPECT_EQ(curve[0], Keyframe(0, 0, 0, 0));
  EXPECT_EQ(curve[1], Keyframe(1, 1, 0, 0));
  for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) {
    EXPECT_NEAR(curve.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f) << t;
  }
}

TEST(AnimationCurveTest, ClampsOutsideKeysAndHandlesSmallCurves) {
  // The curve falls from 5 to -2, so a clamp to the wrong end would show. The keys themselves are
  // tested too, as they sit on the clamp boundaries.
  const AnimationCurve curve({Keyframe(1, 5), Keyframe(3, -2)});
  struct Case {
    float t;
    float value;
  };
  const Case cases[] = {
      {-10, 5}, {1, 5}, {3, -2}, {100, -2}, {std::numeric_limits<float>::infinity(), -2}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.t), c.value) << c.t;
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  EXPECT_EQ(AnimationCurve({Keyframe(2, 7)}).Evaluate(-3), 7.0f);
  EXPECT_EQ(AnimationCurve({Keyframe(2, 7)}).Evaluate(9), 7.0f);
}

TEST(AnimationCurveTest, LinearAndKeysOutOfOrder) {
  const AnimationCurve line = AnimationCurve::Linear(0, 1, 2, 5);
  // The slope is (5 - 1) / (2 - 0) = 2, so 0.5 gives 1 + 2 * 0.5 = 2.
  EXPECT_NEAR(line.Evaluate(0.5f), 2.0f, 1e-5f);
  EXPECT_NEAR(line.Evaluate(1.5f), 4.0f, 1e-5f);
  const AnimationCurve unsorted({Keyframe(1, 10), Keyframe(0, 0)});
  EXPECT_EQ(unsorted[0].time, 0.0f);
  // Flat tangents still pass through the halfway value at the middle of a segment, so this is 5
  // without being a straight line.
  EXPECT_NEAR(unsorted.Evaluate(0.5f), 5.0f, 1e-5f);
}

TEST(AnimationCurveTest, AddKeyKeepsOrderAndRefusesDuplicateTime) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(1, 1), 0);
  // Time 0 sorts before the existing key at 1, so it takes index 0 as well.
  EXPECT_EQ(curve.AddKey(0, 0), 0);
  EXPECT_EQ(curve.AddKey(0.5f, 3), 1);
  EXPECT_EQ(curve.AddKey(0.5f, 9), -1);
  EXPECT_EQ(curve.Length(), 3);
  // Still 3: the refused key with value 9 did not overwrite the stored one.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 3.0f);
  curve.RemoveKey(1);
  curve.RemoveKey(7);  // ignored
  EXPECT_EQ(curve.Length(), 2);
}

TEST(AnimationCurveTest, InfiniteTangentSteps) {
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 2, inf, 0)});
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 2.0f);
}

}  // namespace
}  // namespace platform
