/*
 * Feeds hand-picked deltas to the controller and compares the engine's time scale with values
 * worked out from the blend formula. Each test gets its own current clock, so a scale set by one
 * does not carry into the next.
 */
#include "game/time_scale_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/animation_curve.h"
#include "platform/time/game_clock.h"
#include "platform/time/time.h"

namespace {

class TimeScaleControllerTest : public ::testing::Test {
 protected:
  // Must come before a controller is built, since its constructor reads the scale and fixed step
  // in force.
  TimeScaleControllerTest() { _clock.MakeCurrent(); }

  // Forced by default, because an unforced request of priority 0 would be dropped against the
  // start-up priority of 0.
  static TimeScaleDesc Request(float scale, float duration, int priority = 0, bool forced = true) {
    TimeScaleDesc desc;
    desc.isForced = forced;
    desc.priority = priority;
    desc.resultTimeScale = scale;
    desc.duration = duration;
    return desc;
  }
  static float Scale() { return platform::Time::TimeScale(); }

  platform::GameClock _clock;
};

TEST_F(TimeScaleControllerTest, BlendsLinearlyOnRealTimeAndEndsOnTheTarget) {
  TimeScaleController controller(1.0f);
  controller.Update(0.0f);  // start-up desc: reapplies 1 and ends
  EXPECT_FALSE(controller.IsDirty());

  controller.SetTimeScaleDesc(Request(0.2f, 0.5f));
  struct Step {
    float delta;
    float scale;
    bool dirty;
  };
  // A quarter of the way gives 1 - 0.8 * 0.25 = 0.8, half gives 0.6. These deltas are exact in
  // binary, so their sum reaches 0.5 exactly and ends the blend.
  const Step steps[] = {{0.125f, 0.8f, true}, {0.125f, 0.6f, true}, {0.25f, 0.2f, false}};
  for (const Step& step : steps) {
    controller.Update(step.delta);
    EXPECT_NEAR(Scale(), step.scale, 1e-5f);
    EXPECT_EQ(controller.IsDirty(), step.dirty);
  }
  EXPECT_EQ(Scale(), 0.2f);  // exactly the target, not an interpolation of it
}

TEST_F(TimeScaleControllerTest, ZeroDurationWithAZeroFrameGivesTheExactTargetAndNoNaN) {
  TimeScaleController controller(1.0f);
  controller.SetTimeScaleDesc(Request(0.35f, 0.0f));
  // Zero over zero would be NaN; the finished check comes first, so the division is never reached.
  controller.Update(0.0f);
  EXPECT_FALSE(std::isnan(Scale()));
  EXPECT_EQ(Scale(), 0.35f);
  EXPECT_FALSE(controller.IsDirty());

  // Below 0 (or not a number) is instant too.
  for (const float duration : {-1.0f, std::nanf("")}) {
    controller.SetTimeScaleDesc(Request(0.5f, duration));
    controller.Update(0.1f);
    EXPECT_EQ(Scale(), 0.5f);
    EXPECT_FALSE(controller.IsDirty());
    // Back to 0.35, so the next pass has a real change to detect.
    controller.SetTimeScaleDesc(Request(0.35f, 0.0f));
    controller.Update(0.0f);
  }
}

TEST_F(TimeScaleControllerTest, ForcedRequestMidBlendStartsFromTheScaleReached) {
  TimeScaleController controller(1.0f);
  controller.SetTimeScaleDesc(Request(0.0f, 1.0f));
  controller.Update(0.5f);
  ASSERT_NEAR(Scale(), 0.5f, 1e-5f);
  controller.SetTimeScaleDesc(Request(1.0f, 1.0f));
  EXPECT_NEAR(controller.StartTimeScale(), 0.5f, 1e-5f);
  // The timer restarted, so this is halfway from 0.5 to 1: 0.75.
  controller.Update(0.5f);
  EXPECT_NEAR(Scale(), 0.75f, 1e-5f);
}

TEST_F(TimeScaleControllerTest, PriorityRulesAndThePriorityStaysAfterTheBlend) {
  TimeScaleController controller(1.0f);
  controller.SetTimeScaleDesc(Request(0.5f, 0.0f, 1, false));  // above start-up priority 0
  controller.Update(0.016f);
  EXPECT_EQ(Scale(), 0.5f);
  EXPECT_FALSE(controller.IsDirty());

  controller.SetTimeScaleDesc(Request(0.1f, 0.0f, 1, false));  // equal priority: dropped
  controller.SetTimeScaleDesc(Request(0.1f, 0.0f, 0, false));  // lower: dropped
  controller.Update(0.016f);
  EXPECT_EQ(Scale(), 0.5f);
  // The finished request still sets the bar, which is why equal priority was refused.
  EXPECT_EQ(controller.CurrentTimeScaleDesc().priority, 1);

  controller.SetTimeScaleDesc(Request(0.9f, 0.0f, 0, true));  // forced always wins
  controller.Update(0.016f);
  EXPECT_EQ(Scale(), 0.9f);
}

TEST_F(TimeScaleControllerTest, CurveSeesTClampedToTheUnitRange) {
  TimeScaleController controller(1.0f);
  TimeScaleDesc desc = Request(0.0f, 1.0f);
  desc.curve = platform::AnimationCurve::DefaultEaseInOut();
  controller.SetTimeScaleDesc(desc);
  controller.Update(0.5f);
  EXPECT_NEAR(Scale(), 0.5f, 1e-4f);  // S-curve midpoint
  controller.Update(0.25f);
  // Smoothstep at t = 0.75, with 0.5625 and 0.421875 as its square and cube: 1 - 0.84375 =
  // 0.15625.
  EXPECT_NEAR(Scale(), 1.0f - (3.0f * 0.5625f - 2.0f * 0.421875f), 1e-4f);
}

}  // namespace
