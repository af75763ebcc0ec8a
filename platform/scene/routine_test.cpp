/*
 * Checks the timing, nesting and ending of routines against an engine driven frame by frame. Small
 * coroutines append markers to a shared vector or bump a counter, and each test compares these
 * after a chosen number of frames. Most start their routines on the fixture's owner component; the
 * teardown test starts one with no owner. Expected values count the step that runs inside the
 * start call, before any frame.
 */
#include "platform/scene/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/test_probe.h"
#include "platform/time/time.h"

namespace platform {
namespace {

using testing::Probe;
using Steps = std::vector<std::string>;

// Parameters are copied into the coroutine frame, so passing a pointer keeps the address across
// waits; the vector itself must outlive the routine.
Routine Sequence(Steps* steps) {
  steps->push_back("start");
  co_await WaitForNextFrame();
  steps->push_back("frame");
  co_await WaitForSeconds(0.1f);
  steps->push_back("seconds");
}

Routine Child(Steps* steps) {
  steps->push_back("child.start");
  co_await WaitForNextFrame();
  steps->push_back("child.end");
}

// The temporary returned by Child lives in this coroutine's frame while it is suspended at
// co_await, so destroying the parent frame frees the child frame as well.
Routine Parent(Steps* steps) {
  steps->push_back("parent.start");
  co_await Child(steps);
  steps->push_back("parent.after");
}

Routine Waiter(bool* flag, Steps* steps) {
  co_await WaitUntil([flag] { return *flag; });
  steps->push_back("until");
}

Routine Unscaled(Steps* steps) {
  co_await WaitForSecondsUnscaled(0.1f);
  steps->push_back("unscaled");
}

Routine Thrower() {
  co_await WaitForNextFrame();
  throw std::runtime_error("broken");
}

Routine Forever(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await WaitForNextFrame();
  }
}

class RoutineTest : public EngineFixture {
 protected:
  Probe* owner = GameObject::Create("Owner")->AddComponent<Probe>();
  Steps steps;
};

TEST_F(RoutineTest, FirstStepRunsSynchronouslyThenWaits) {
  RoutineHandle h = owner->StartRoutine(Sequence(&steps));
  EXPECT_EQ(steps, (Steps{"start"}));
  EXPECT_TRUE(h.IsRunning());
  // The first frame ends at 0.05 s and starts the 0.1 s wait there, so the wait is due at 0.15 s:
  // the frame at 0.10 s is too early and the third one resumes it.
  RunFrames(1, 0.05f);
  EXPECT_EQ(steps, (Steps{"start", "frame"}));
  RunFrames(1, 0.05f);
  EXPECT_EQ(steps.size(), 2u);
  RunFrames(1, 0.05f);
  EXPECT_EQ(steps.back(), "seconds");
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsStretchUnscaledOnesDoNot) {
  Time::SetTimeScale(0.2f);
  owner->StartRoutine(Unscaled(&steps));
  owner->StartRoutine(Sequence(&steps));
  RunFrames(6, 0.02f);  // 0.12 s real, 0.024 s scaled
  EXPECT_EQ(steps, (Steps{"start", "frame", "unscaled"}));
  // The scaled wait began on the first frame at 0.004 s and is due near 0.104 s; 31 frames in all
  // reach 0.124 s.
  RunFrames(25, 0.02f);  // 0.1 s more of scaled time
  EXPECT_EQ(steps.back(), "seconds");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
  owner->StartRoutine(Parent(&steps));
  EXPECT_EQ(steps, (Steps{"parent.start", "child.start"}));
  // One frame is enough for both markers, because a finished child transfers control straight to
  // its parent.
  RunFrames(1);
  EXPECT_EQ(steps, (Steps{"parent.start", "child.start", "child.end", "parent.after"}));
}

TEST_F(RoutineTest, WaitUntilIsCheckedFromTheNextFrame) {
  // A condition that is already true must not let the routine through during its first step.
  bool flag = true;
  owner->StartRoutine(Waiter(&flag, &steps));
  EXPECT_TRUE(steps.empty());
  flag = false;
  RunFrames(2);
  EXPECT_TRUE(steps.empty());
  flag = true;
  RunFrames(1);
  EXPECT_EQ(steps, (Steps{"until"}));
}

TEST_F(RoutineTest, EndsWithOwnerAndStopsByHandle) {
  int ticksA = 0;
  int ticksB = 0;
  RoutineHandle a = owner->StartRoutine(Forever(&ticksA));
  Probe* other = GameObject::Create("Other")->AddComponent<Probe>();
  other->StartRoutine(Forever(&ticksB));
  RunFrames(2);
  // One tick in the start call plus one for each of the two frames.
  EXPECT_EQ(ticksA, 3);
  a.Stop();
  Destroy(other);
  RunFrames(3);
  EXPECT_EQ(ticksA, 3);
  EXPECT_EQ(ticksB, 3);
  EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, StopAllRoutinesOfAComponent) {
  int ticks = 0;
  owner->StartRoutine(Forever(&ticks));
  owner->StartRoutine(Forever(&ticks));
  owner->StopAllRoutines();
  RunFrames(2);
  EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsTheRoutine) {
  LogCapture capture;
  RoutineHandle h = owner->StartRoutine(Thrower());
  // The second frame shows that the routine is not resumed again after throwing, so the error is
  // counted once.
  RunFrames(2);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(capture.Count(LogLevel::kError, "Routine of Probe threw: broken"), 1);
}

TEST_F(RoutineTest, DestroyingOwnerFreesNestedSuspendedFrames) {
  owner->StartRoutine(Parent(&steps));
  Destroy(owner);
  RunFrames(2);  // the sanitizer run checks both frames are freed
  EXPECT_EQ(steps, (Steps{"parent.start", "child.start"}));
}

TEST_F(RoutineTest, EngineTeardownFreesSuspendedRoutines) {
  int ticks = 0;
  Routines::Start(nullptr, Forever(&ticks));
  DestroyEngine();  // the sanitizer run checks the frames are freed
  EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace platform
