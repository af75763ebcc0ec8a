/*
 * Exercises the tween base class through a subclass that records the factor of each step. The
 * fixture puts one such tween on a new game object and counts its begin and end notifications, so
 * a test can compare factors, state, time and loop number. Many tests step the tween by hand with
 * SetTime and need no frames; those on playback advance the engine with RunFrames or RunUntil.
 * Event tests add counters through AddEvent, then check which spans and directions fire them.
 */
#include "foundation/tween/mtween.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/log/log.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

namespace MTweens {
namespace {

// Records every factor it is asked to apply.
class RecordingTween : public MTween {
  PLATFORM_COMPONENT(RecordingTween)

 public:
  std::vector<float> applied;

 protected:
  // The factor arrives here after easing, so the easing tests can read the shaped value from
  // applied.back().
  void UpdateInternal(float t) override { applied.push_back(t); }
};

class MTweenTest : public platform::EngineFixture {
 protected:
  MTweenTest() {
    tween = platform::GameObject::Create("tween")->AddComponent<RecordingTween>();
    // Set-up calls count too: a test that uses SetBeginState to prepare must allow for that raise
    // or reset begins, as the loop test does.
    tween->OnSetBeginState().Add([this] { ++begins; });
    tween->OnSetEndState().Add([this] { ++ends; });
  }

  // The returned reference points into a vector, so the next AddEvent may invalidate it. counter
  // is kept by pointer and must outlive the last firing.
  TweenEvent& AddEvent(float time, ExecuteFlag flag, int* counter) {
    TweenEvent& e = tween->tweenEvents.emplace_back();
    e.eventName = "e" + std::to_string(tween->tweenEvents.size());
    e.time = time;
    e.executeFlag = flag;
    e.OnExecute.Add([counter](const std::string&) { ++*counter; });
    return e;
  }

  RecordingTween* tween = nullptr;
  int begins = 0;
  int ends = 0;
};

TEST_F(MTweenTest, PlayForwardFromStartAppliesBeginThenFirstStepThenEndsOnce) {
  RunFrames(1);  // a frame delta exists from here on
  // Two factors are applied before the call returns: 0 for the begin state, then one frame's step.
  // That step needs a frame delta, hence the frame run beforehand.
  tween->PlayForwardFromStart();
  ASSERT_EQ(tween->applied.size(), 2u);
  EXPECT_FLOAT_EQ(tween->applied[0], 0.0f);
  EXPECT_NEAR(tween->applied[1], FRAME, 1e-6f);
  EXPECT_EQ(begins, 1);

  ASSERT_TRUE(RunUntil([&] { return tween->CurrentState() == MTweenState::EndState; }, 100));
  EXPECT_EQ(ends, 1);
  EXPECT_FLOAT_EQ(tween->applied.back(), 1.0f);
  EXPECT_FLOAT_EQ(tween->CurrentTime(), 1.0f);

  const size_t appliedAtEnd = tween->applied.size();
  RunFrames(10);
  EXPECT_EQ(tween->applied.size(), appliedAtEnd);
  EXPECT_EQ(ends, 1);
}

TEST_F(MTweenTest, EndAndBeginStatesIgnoreFurtherTimesAndRaiseOnce) {
  tween->SetEndState();
  tween->SetEndState();
  EXPECT_EQ(ends, 1);
  RunFrames(1);
  // Playing forward from the end state must not leave it or raise the end again.
  tween->PlayForward();
  RunFrames(5);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(tween->CurrentState(), MTweenState::EndState);

  tween->SetBeginState();
  tween->SetBeginState();
  EXPECT_EQ(begins, 1);
  tween->SetTime(-1.0f);
  EXPECT_EQ(tween->CurrentState(), MTweenState::BeginState);
}

TEST_F(MTweenTest, LoopCountsPassesAndUnwindsToBeginState) {
  tween->loopType = LoopType::Loop;
  tween->SetBeginState();
  // Forgets the raise of the set-up call, so that the count below covers the unwinding alone.
  begins = 0;
  // 25 steps of 0.1 reach 2.5: two whole passes and half of the third, hence loop 3 at time 0.5.
  for (int i = 1; i <= 25; ++i) tween->SetTime(0.1f * static_cast<float>(i));
  EXPECT_EQ(tween->CurrentLoop(), 3);
  EXPECT_NEAR(tween->CurrentTime(), 0.5f, 1e-4f);
  EXPECT_NE(tween->CurrentState(), MTweenState::EndState);

  // The last two steps are 0 and -0.1, yet the begin state may be raised only once.
  for (int i = 24; i >= -1; --i) tween->SetTime(0.1f * static_cast<float>(i));
  EXPECT_EQ(tween->CurrentState(), MTweenState::BeginState);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(tween->CurrentLoop(), 1);
}

TEST_F(MTweenTest, LoopWrapsNegativeTimesWithFlooredModulo) {
  tween->loopType = LoopType::Loop;
  tween->SetTime(-0.25f);  // from the fresh state: played backward below 0
  EXPECT_EQ(tween->CurrentState(), MTweenState::BeginState);
  tween->loopType = LoopType::PingPong;
  // The second ping-pong pass runs back: 1.5 gives 2 - 1.5 = 0.5 and 1.75 gives 0.25. Only the
  // latter tells it from a plain loop, which would give 0.75.
  tween->SetTime(1.5f);
  EXPECT_NEAR(tween->CurrentTime(), 0.5f, 1e-5f);
  EXPECT_EQ(tween->CurrentLoop(), 1);
  tween->SetTime(1.75f);
  EXPECT_NEAR(tween->CurrentTime(), 0.25f, 1e-5f);
}

TEST_F(MTweenTest, EventsFireInTheirDirectionsWithInclusiveBounds) {
  int forwardOnly = 0;
  int both = 0;
  AddEvent(0.5f, ExecuteFlag::Forward, &forwardOnly);
  AddEvent(0.0f, ExecuteFlag::Forward | ExecuteFlag::Backward, &both);
  tween->SetBeginState();

  tween->SetTime(0.4f);
  EXPECT_EQ(both, 1);  // an event at 0 fires on the first step from the begin state
  tween->SetTime(0.5f);
  EXPECT_EQ(forwardOnly, 1);
  tween->SetTime(0.6f);  // starts at 0.5: fires again
  EXPECT_EQ(forwardOnly, 2);
  // The span from 0.6 down to 0.3 crosses 0.5, but backward, so the forward-only event stays
  // silent.
  tween->SetTime(0.3f);
  EXPECT_EQ(forwardOnly, 2);
  // Landing exactly on 0 counts as reaching the event there, this time backward.
  tween->SetTime(0.0f);
  EXPECT_EQ(both, 2);
  EXPECT_EQ(tween->CurrentState(), MTweenState::BeginState);
}

TEST_F(MTweenTest, LoopingTweenFiresEventsOnFirstPassOnly) {
  int fired = 0;
  // 0.45 lies between two steps, so the inclusive bounds can't fire it twice. The thirty steps
  // below make three passes, of which only the first counts.
  AddEvent(0.45f, ExecuteFlag::Forward, &fired);
  tween->loopType = LoopType::Loop;
  tween->SetBeginState();
  for (int i = 1; i <= 30; ++i) tween->SetTime(0.1f * static_cast<float>(i));
  EXPECT_EQ(fired, 1);
}

TEST_F(MTweenTest, ListenerThatEmptiesTheEventListIsSafe) {
  int fired = 0;
  AddEvent(0.2f, ExecuteFlag::Forward, &fired);
  AddEvent(0.3f, ExecuteFlag::Forward, &fired);
  // Added after the counter, so the first event is counted before the list is emptied. The event
  // at 0.3 lies in the same step but is gone by then.
  tween->tweenEvents[0].OnExecute.Add([this](const std::string&) { tween->tweenEvents.clear(); });
  tween->SetBeginState();
  tween->SetTime(0.5f);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(tween->tweenEvents.empty());
}

TEST_F(MTweenTest, DesignListenerMayEraseItsEventOrGrowTheList) {
  // Erased: its code listeners are gone with it; the next event is not fired in its place.
  int first = 0;
  int second = 0;
  AddEvent(0.2f, ExecuteFlag::Forward, &first);
  // 0.8 is outside the step from 0 to 0.5. Erasing the first event moves this one into its slot,
  // so a count here would mean it was taken for the erased one.
  AddEvent(0.8f, ExecuteFlag::Forward, &second);
  tween->tweenEvents[0].currentEvent.emplace().Add(
      [this] { tween->tweenEvents.erase(tween->tweenEvents.begin()); });
  tween->SetBeginState();
  tween->SetTime(0.5f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  ASSERT_EQ(tween->tweenEvents.size(), 1u);

  // Grown past its capacity: the event moved, and its code listeners still run once.
  tween->tweenEvents.clear();
  // Asks for spare capacity to be released, so that the additions below force a reallocation while
  // the event is executing.
  tween->tweenEvents.shrink_to_fit();
  int grown = 0;
  AddEvent(0.2f, ExecuteFlag::Forward, &grown);
  tween->tweenEvents[0].currentEvent.emplace().Add([this] {
    // Time 5 is beyond the step to 0.5, so the new events only make the list grow, to 1 + 20 = 21.
    for (int i = 0; i < 20; ++i) tween->tweenEvents.emplace_back().time = 5.0f;
  });
  tween->SetBeginState();
  tween->SetTime(0.5f);
  EXPECT_EQ(grown, 1);
  EXPECT_EQ(tween->tweenEvents.size(), 21u);
}

TEST_F(MTweenTest, ZeroDurationIsInstantInBothDirections) {
  tween->duration = 0.0f;
  tween->SetBeginState();
  tween->SetTime(0.1f);
  EXPECT_EQ(tween->CurrentState(), MTweenState::EndState);
  EXPECT_FLOAT_EQ(tween->applied.back(), 1.0f);
  tween->SetTime(-0.1f);
  EXPECT_EQ(tween->CurrentState(), MTweenState::BeginState);
  EXPECT_FLOAT_EQ(tween->applied.back(), 0.0f);
  // Dividing a time of 0 by a duration of 0 would give NaN, which must not reach a target.
  for (float f : tween->applied) EXPECT_FALSE(std::isnan(f));
  EXPECT_EQ(ends, 1);
}

TEST_F(MTweenTest, EasingAndCurveShapeTheFactor) {
  tween->easingMethod = EasingMethod::EaseOut;
  tween->easingType = EasingType::Quadratic;
  tween->SetTime(0.5f);
  // Quadratic ease-out gives 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_FLOAT_EQ(tween->applied.back(), 0.75f);

  tween->easingMethod = EasingMethod::Curve;
  // The curve falls from 1 at time 0 to 0 at time 1, so 0.75 maps to 0.25.
  tween->currentCurve = platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  tween->SetTime(0.75f);
  EXPECT_NEAR(tween->applied.back(), 0.25f, 1e-5f);
}

TEST_F(MTweenTest, UnknownEasingTypeThrowsFromTheStepAndTheFrameLoopLogsIt) {
  tween->easingMethod = EasingMethod::EaseIn;
  tween->easingType = static_cast<EasingType>(9);
  EXPECT_THROW(tween->SetTime(0.5f), NotImplementedError);

  // PlayForward takes a step at once, so a valid type is needed here or the throw would come out
  // in the test. The bad type returns before the frames run, where the loop must log it.
  tween->easingType = EasingType::Linear;
  RunFrames(1);
  tween->PlayForward();
  tween->easingType = static_cast<EasingType>(9);
  platform::LogCapture log;
  RunFrames(2);
  EXPECT_GE(log.Count(platform::LogLevel::kError), 1);
}

TEST_F(MTweenTest, PauseAndStopKeepTimeAndPlayGoesOn) {
  RunFrames(1);
  tween->PlayForwardFromStart();
  RunFrames(10);
  tween->Pause();
  EXPECT_EQ(tween->CurrentState(), MTweenState::Pause);
  const float at = tween->GlobalTime();
  RunFrames(5);
  EXPECT_FLOAT_EQ(tween->GlobalTime(), at);
  tween->PlayForward();
  // Playing resumes from the paused time and takes one step at once, hence one frame more than
  // before.
  EXPECT_NEAR(tween->GlobalTime(), at + FRAME, 1e-5f);
  tween->Stop();
  EXPECT_EQ(tween->CurrentState(), MTweenState::None);
}

}  // namespace
}  // namespace MTweens
