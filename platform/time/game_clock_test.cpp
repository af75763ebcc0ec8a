/*
 * Drives GameClock with made-up frame lengths, so no test depends on real time, and then reads it
 * through the Time facade. Sums of float deltas are compared with a tolerance, while counts and
 * clamped zeros are compared exactly.
 */
#include "platform/time/game_clock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/log/log.h"
#include "platform/time/time.h"

namespace platform {
namespace {

// Runs the loop an engine would: begin the frame, then take steps until none is due. Time left
// over carries into the next frame, so at 1/60 s the first frame gives no step and the second
// gives one.
int RunSteps(GameClock& clock, int frames, float delta) {
  int steps = 0;
  for (int f = 0; f < frames; ++f) {
    clock.BeginFrame(delta);
    while (clock.BeginFixedStep()) {
      ++steps;
      clock.EndFixedStep();
    }
  }
  return steps;
}

TEST(GameClockTest, FixedStepsFollowTimeScale) {
  struct Case {
    float scale;
    int frames;
    float delta;
    int steps;
  };
  const Case cases[] = {
      {1.0f, 60, 1.0f / 60.0f, 50},  // one second at 60 fps, 0.02 s steps
      {0.2f, 60, 1.0f / 60.0f, 10},  // slow motion: a fifth of the steps
      {0.0f, 60, 1.0f / 60.0f, 0},   // paused
      {1.0f, 10, 0.0f, 0},           // zero-length frames
      {1.0f, 1, 5.0f, 16},           // a hitch: capped at max delta (1/3 s)
      {2.0f, 1, 1.0f / 60.0f, 1},    // 0.033 s of game time
  };
  for (const Case& c : cases) {
    // A new clock for each case keeps leftover accumulator time out of the next one.
    GameClock clock;
    clock.SetTimeScale(c.scale);
    EXPECT_EQ(RunSteps(clock, c.frames, c.delta), c.steps) << "scale " << c.scale;
  }
}

TEST(GameClockTest, DeltasAndElapsedTimes) {
  GameClock clock;
  clock.SetTimeScale(0.5f);
  clock.BeginFrame(0.1f);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.1f);
  clock.BeginFrame(-1.0f);
  EXPECT_EQ(clock.DeltaTime(), 0.0f);
  clock.BeginFrame(NAN);
  EXPECT_EQ(clock.UnscaledDeltaTime(), 0.0f);
  // Only the first frame adds time: 0.1 s real, 0.05 s at scale 0.5. The negative and NaN frames
  // add nothing but still count as frames.
  EXPECT_NEAR(clock.TimeSinceStart(), 0.05, 1e-6);
  EXPECT_NEAR(clock.UnscaledTimeSinceStart(), 0.1, 1e-6);
  EXPECT_EQ(clock.FrameCount(), 3);
  clock.ResetSceneLoadTime();
  clock.BeginFrame(0.2f);
  // 0.2 s at scale 0.5, counted from the reset.
  EXPECT_NEAR(clock.TimeSinceSceneLoad(), 0.1, 1e-6);
}

TEST(GameClockTest, DeltaTimeReadsFixedDeltaInsideAStep) {
  GameClock clock(0.02f);
  clock.BeginFrame(0.05f);
  ASSERT_TRUE(clock.BeginFixedStep());
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.02f);
  EXPECT_TRUE(clock.InFixedStep());
  clock.EndFixedStep();
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.05f);
}

TEST(GameClockTest, BadSettingsAreRefused) {
  LogCapture log;
  GameClock clock;
  clock.SetTimeScale(-3.0f);
  EXPECT_EQ(clock.TimeScale(), 0.0f);
  clock.SetTimeScale(NAN);
  EXPECT_EQ(clock.TimeScale(), 0.0f);
  clock.SetFixedDeltaTime(0.0f);
  EXPECT_FLOAT_EQ(clock.FixedDeltaTime(), 0.02f);
  // The NaN scale and the zero fixed delta log one error each; the negative scale is clamped
  // silently.
  EXPECT_EQ(log.Count(LogLevel::kError), 2);
}

TEST(TimeTest, FacadeReadsCurrentClockAndDefaultsWithout) {
  {
    GameClock clock;
    clock.MakeCurrent();
    Time::SetTimeScale(0.25f);
    clock.BeginFrame(0.4f);
    // The 0.4 s frame is first capped to 1/3 s and then scaled, while the unscaled reading keeps
    // 0.4.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f * (1.0f / 3.0f));
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.4f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.25f);
    EXPECT_EQ(Time::FrameCount(), 1);
  }
  // The clock died at the end of the block and cleared itself as current, so the facade now
  // answers with its defaults.
  LogCapture log;
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  Time::SetTimeScale(3.0f);
  EXPECT_EQ(log.Count(LogLevel::kWarning), 1);
}

}  // namespace
}  // namespace platform
