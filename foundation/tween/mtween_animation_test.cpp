/*
 * Checks the timeline against two probe tweens of 1 s each, the second delayed by 0.5 s, so the
 * whole lasts 1.5 s. The fixture advances frames, the probes keep the last factor they were given,
 * and two counters record how often the begin and end events are raised. The tests cover playing
 * both ways, setting times by hand, time scales, stopping, absent entries and cloning.
 */
#include "foundation/tween/mtween_animation.h"

#include <gtest/gtest.h>

#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"

namespace MTweens {
namespace {

class ProbeTween : public MTween {
  PLATFORM_COMPONENT(ProbeTween)

 public:
  // Starts at -1, outside the 0 to 1 range of an uneased run, so an untouched probe can be told
  // apart.
  float last = -1.0f;

 protected:
  void UpdateInternal(float t) override { last = t; }
};

class MTweenAnimationTest : public platform::EngineFixture {
 protected:
  MTweenAnimationTest() {
    platform::GameObject* object = platform::GameObject::Create("timeline");
    first = object->AddComponent<ProbeTween>();
    second = object->AddComponent<ProbeTween>();
    timeline = object->AddComponent<MTweenAnimation>();
    timeline->AddTween(first, 0.0f);
    timeline->AddTween(second, 0.5f);
    timeline->OnSetBeginState().Add([this] { ++begins; });
    timeline->OnSetEndState().Add([this] { ++ends; });
  }

  ProbeTween* first = nullptr;
  ProbeTween* second = nullptr;
  MTweenAnimation* timeline = nullptr;
  int begins = 0;
  int ends = 0;
};

TEST_F(MTweenAnimationTest, PlaysEntriesOnOneClockShiftedByDelay) {
  EXPECT_FLOAT_EQ(timeline->Duration(), 1.5f);
  // Goes through SetBeginState, which moves the fresh clock from 0.1 to 0 and raises the begin
  // event once.
  timeline->PlayForwardFromStart();
  EXPECT_EQ(begins, 1);
  EXPECT_FLOAT_EQ(timeline->GlobalTime(), 0.0f);

  RunFor(0.45f);
  EXPECT_GT(first->last, 0.4f);
  // At about 0.45 the second entry is still inside its 0.5 delay, gets time 0 and so stays at its
  // begin.
  EXPECT_EQ(second->CurrentState(), MTweenState::BeginState);

  RunFor(0.3f);
  EXPECT_GT(second->last, 0.0f);
  EXPECT_EQ(second->CurrentState(), MTweenState::PlayedForward);

  ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 200));
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(timeline->CurrentState(), MTweenState::EndState);
  // The last step may overshoot, but SetEndState puts the time back to exactly the duration.
  EXPECT_FLOAT_EQ(timeline->CurrentTime(), 1.5f);
  EXPECT_EQ(first->CurrentState(), MTweenState::EndState);
  EXPECT_FLOAT_EQ(second->last, 1.0f);
  // Reaching the end disposed of the frame callback, so further frames raise nothing.
  RunFrames(10);
  EXPECT_EQ(ends, 1);
}

TEST_F(MTweenAnimationTest, PlayForwardOnAFinishedTimelineRaisesEndAgainNextFrame) {
  timeline->SetEndState();
  // The second call returns at the state check before raising the event.
  timeline->SetEndState();
  EXPECT_EQ(ends, 1);
  // The call only changes the state and registers the callback; the next frame's step is already
  // past 1.5 and ends the timeline again.
  timeline->PlayForward();
  EXPECT_EQ(ends, 1);
  RunFrames(1);
  EXPECT_EQ(ends, 2);
}

TEST_F(MTweenAnimationTest, OneShotWaiterIsCalledOnceAndRemovesEveryListener) {
  int done = 0;
  timeline->OnSetEndState().Add([this, &done] {
    // This also drops the fixture's own counter, which is why the test waits on `done` and not on
    // `ends`.
    timeline->OnSetEndState().RemoveAll();
    ++done;
  });
  timeline->PlayForwardFromStart();
  ASSERT_TRUE(RunUntil([&] { return done > 0; }, 200));
  timeline->PlayForwardFromStart();
  RunFor(2.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(timeline->OnSetEndState().Count(), 0);
}

TEST_F(MTweenAnimationTest, TimeScaleAndUnscaledTime) {
  timeline->SetTimeScale(2.0f);
  timeline->PlayForwardFromStart();
  // At double speed 0.7 s brings the clock to about 1.4, short of 1.5; another 0.1 s brings it to
  // about 1.6.
  RunFor(0.7f);
  EXPECT_EQ(ends, 0);
  RunFor(0.1f);
  EXPECT_EQ(ends, 1);

  ends = 0;
  timeline->SetTimeScale(1.0f);
  timeline->ignoreTimeScale = true;
  // Slowing game time to a quarter must not hold back a timeline that runs on unscaled time.
  platform::Time::SetTimeScale(0.25f);
  timeline->PlayForwardFromStart();
  RunFor(1.6f);
  EXPECT_EQ(ends, 1);
}

TEST_F(MTweenAnimationTest, SetTimeBackToZeroFromEndReachesBeginState) {
  timeline->SetEndState();
  begins = 0;
  // 0.7 is earlier than the end's 1.5, so the state turns backward without any play running.
  timeline->SetTime(0.7f);
  EXPECT_EQ(timeline->CurrentState(), MTweenState::PlayedBackward);
  timeline->SetTime(0.0f);
  EXPECT_EQ(timeline->CurrentState(), MTweenState::BeginState);
  EXPECT_EQ(begins, 1);
  EXPECT_FLOAT_EQ(first->last, 0.0f);
  EXPECT_FLOAT_EQ(second->last, 0.0f);
}

TEST_F(MTweenAnimationTest, StopKeepsTweensWhereTheyAreAndPlayGoesOn) {
  timeline->PlayForwardFromStart();
  RunFor(0.3f);
  timeline->Stop();
  EXPECT_EQ(timeline->CurrentState(), MTweenState::None);
  // Stop leaves the clock alone, so the later PlayForward must continue from this value plus one
  // frame.
  const float at = timeline->GlobalTime();
  const float firstAt = first->last;
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(first->last, firstAt);
  timeline->PlayForward();
  RunFrames(1);
  EXPECT_NEAR(timeline->GlobalTime(), at + FRAME, 1e-5f);
}

TEST_F(MTweenAnimationTest, BackwardPlayRaisesBeginAndFreshTimelineStartsLate) {
  EXPECT_FLOAT_EQ(timeline->GlobalTime(), 0.1f);
  timeline->PlayForward();
  RunFrames(1);
  EXPECT_NEAR(timeline->GlobalTime(), 0.1f + FRAME, 1e-5f);

  timeline->PlayBackwardFromEnd();
  ASSERT_TRUE(RunUntil([&] { return begins > 0; }, 200));
  EXPECT_EQ(timeline->CurrentState(), MTweenState::BeginState);
  EXPECT_FLOAT_EQ(first->last, 0.0f);
}

TEST_F(MTweenAnimationTest, MissingTweensAreSkippedAndEmptyTimelineEndsNextFrame) {
  platform::Destroy(second);
  // Neither this push nor the Destroy recomputes `duration`, so the timeline still runs for 1.5 s
  // with one live tween.
  timeline->tweensInfos.push_back(TweenInfo{});
  timeline->PlayForwardFromStart();
  ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 200));

  MTweenAnimation* empty = platform::GameObject::Create("empty")->AddComponent<MTweenAnimation>();
  int emptyBegins = 0;
  int emptyEnds = 0;
  empty->OnSetBeginState().Add([&] { ++emptyBegins; });
  empty->OnSetEndState().Add([&] { ++emptyEnds; });
  // With a duration of 0 the begin event comes at the call, and the first frame's step is already
  // at or past the end.
  empty->PlayForwardFromStart();
  EXPECT_EQ(emptyBegins, 1);
  EXPECT_EQ(emptyEnds, 0);
  RunFrames(1);
  EXPECT_EQ(emptyEnds, 1);
}

TEST_F(MTweenAnimationTest, InfinityTimeNeverEndsForward) {
  timeline->useInfinityTime = true;
  timeline->PlayForwardFromStart();
  // Twice the duration: the clock passes 1.5 but the end check is skipped.
  RunFor(3.0f);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(timeline->CurrentState(), MTweenState::PlayedForward);
}

TEST_F(MTweenAnimationTest, CloneDrivesItsOwnTweensAndStartsFresh) {
  timeline->PlayForwardFromStart();
  RunFor(0.2f);
  platform::GameObject* copy = platform::Instantiate(timeline->GetGameObject());
  auto* cloned = copy->GetComponent<MTweenAnimation>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_FLOAT_EQ(cloned->GlobalTime(), 0.1f);
  EXPECT_EQ(cloned->CurrentState(), MTweenState::None);
  EXPECT_EQ(cloned->OnSetEndState().Count(), 0);
  ASSERT_EQ(cloned->tweensInfos.size(), 2u);
  // The entry must point to the tween on the copy; otherwise the clone would drive the source's
  // tweens.
  EXPECT_EQ(&cloned->tweensInfos[0].tween->GetGameObject(), copy);
  EXPECT_FLOAT_EQ(cloned->Duration(), 1.5f);
}

}  // namespace
}  // namespace MTweens
