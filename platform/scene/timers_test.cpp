/*
 * Drives one-shot, repeating and every-frame callbacks through simulated frames and counts how
 * often they run. The tests start their timers and then advance time with RunFrames, so a counter
 * read between the two shows whether anything ran too early. ActiveCount is read as well where a
 * spent or orphaned timer must be gone, not merely silent.
 */
#include "platform/scene/timers.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/log/log.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/test_probe.h"
#include "platform/time/time.h"

namespace platform {
namespace {

using testing::Probe;

class TimersTest : public EngineFixture {
 protected:
  Probe* MakeOwner() { return GameObject::Create("Owner")->AddComponent<Probe>(); }
};

TEST_F(TimersTest, ZeroSecondTimerFiresNextFrameNeverSynchronously) {
  int fired = 0;
  Subscription sub = Timers::Once(MakeOwner(), 0.0f, [&] { ++fired; });
  EXPECT_EQ(fired, 0);
  RunFrames(1);
  EXPECT_EQ(fired, 1);
  RunFrames(3);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(Timers::ActiveCount(), 0u);
}

TEST_F(TimersTest, ZeroSecondTimerStartedInsideTickWaitsForNextFrame) {
  Probe* owner = MakeOwner();
  RunFrames(1);
  int fired = 0;
  owner->onTick = [&] {
    owner->onTick = nullptr;
    Timers::Once(owner, 0.0f, [&] { ++fired; });
  };
  // This frame's tick starts the timer, so the count must stay 0 here and reach 1 only one frame
  // later.
  RunFrames(1);
  EXPECT_EQ(fired, 0);
  RunFrames(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimersTest, TimerNeverFiresAfterOwnerDestroyed) {
  Probe* owner = MakeOwner();
  int fired = 0;
  Timers::Once(owner, 0.0f, [&] { ++fired; });
  Timers::EveryFrame(owner, [&] { ++fired; });
  // A one-shot and a stream are both pending here, so either kind outliving its owner would raise
  // the count above 0.
  Destroy(&owner->GetGameObject());
  RunFrames(3);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(Timers::ActiveCount(), 0u);
}

TEST_F(TimersTest, DelaysFollowScaledOrUnscaledTime) {
  Time::SetTimeScale(0.5f);
  std::vector<int> order;
  Timers::Once(
      nullptr, 0.1f, [&] { order.push_back(1); }, TimeMode::kUnscaled);
  Timers::Once(nullptr, 0.1f, [&] { order.push_back(2); });
  RunFrames(6, 0.02f);  // 0.12 s real, 0.06 s scaled
  EXPECT_EQ(order, (std::vector<int>{1}));
  // Elapsed time adds up over both calls: 11 frames of 0.02 s are 0.22 s real, or 0.11 s at scale
  // 0.5, just past the 0.1 s delay.
  RunFrames(5, 0.02f);  // 0.11 s scaled
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(TimersTest, RepeatFirstFiresAfterOneIntervalAndDisposeStopsIt) {
  int fired = 0;
  Subscription sub = Timers::Repeat(MakeOwner(), 0.1f, [&] { ++fired; });
  // Four frames of 0.025 s make one 0.1 s interval.
  RunFrames(4, 0.025f);
  EXPECT_EQ(fired, 1);
  RunFrames(4, 0.025f);
  EXPECT_EQ(fired, 2);
  sub.Dispose();
  RunFrames(10, 0.025f);
  EXPECT_EQ(fired, 2);
}

TEST_F(TimersTest, StreamsStartOnTheNextFrameOrStep) {
  int frames = 0;
  int steps = 0;
  int next = 0;
  Timers::EveryFrame(nullptr, [&] { ++frames; });
  Timers::EveryPhysicsStep(nullptr, [&] { ++steps; });
  Timers::NextFrame(nullptr, [&] { ++next; });
  EXPECT_EQ(frames + steps + next, 0);
  RunFrames(3, 0.02f);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(next, 1);
}

TEST_F(TimersTest, ThrowingCallbackIsLoggedAndRepeatGoesOn) {
  LogCapture capture;
  int fired = 0;
  Timers::EveryFrame(MakeOwner(), [&] {
    ++fired;
    throw std::runtime_error("bad");
  });
  RunFrames(2);
  EXPECT_EQ(fired, 2);
  // One error per frame, naming the owner's type: the stream survived its first exception.
  EXPECT_EQ(capture.Count(LogLevel::kError, "Timer of Probe threw: bad"), 2);
}

}  // namespace
}  // namespace platform
