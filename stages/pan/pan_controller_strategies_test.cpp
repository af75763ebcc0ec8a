/*
 * Drives the pan controller's strategies the way a player would and checks what comes back through
 * animations, events, the grill, the time scale and haptics. Tests that use a strategy build a
 * rig, configure the strategy and select it on the controller before StartInteract, then alternate
 * pointer calls with Frame, which moves time on. Results are collected by callbacks added to the
 * strategy's events, so these have to be in place before the step they observe. Timing is checked
 * either against Time::TimeSinceStart with a tolerance or by running a bar to a relative position.
 * The strategy 5 timer also has a table that steps it directly, with no rig or frames.
 */
#include "stages/pan/pan_controller_strategies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/physics/rigidbody.h"
#include "stages/pan/pan_test_rig.h"

namespace {

using pan_test::PanFixture;
using platform::Time;
using platform::Vector3;

// Shared by the strategy 1 tests: the callbacks added in SetUp record when the queue completed and
// which delays were started, so a test only has to run frames and read the fields.
class Strategy1Test : public PanFixture {
 protected:
  void SetUp() override {
    rig = pan_test::BuildRig();
    rig.controller->SetPanControllerStrategy(rig.one);
    rig.one->OnQuickTimeEventsCompleted().Add([this] { completedAt = Time::TimeSinceStart(); });
    rig.one->OnQuickTimeEventInfoEventStarted().Add(
        [this](const QuickTimeEventInfo& info) { taken.push_back(info.delay); });
  }
  // Runs frames until the running event is there (or the limit).
  QuickTimeEvent* WaitForEvent(int maxFrames = 600) {
    // An event that is already current is returned without running a frame. When the limit runs
    // out the result is null, so callers assert on it before use.
    for (int i = 0; i < maxFrames && !rig.one->CurrentQuickTimeEvent(); ++i) Frame();
    return rig.one->CurrentQuickTimeEvent();
  }

  pan_test::Rig rig;
  // A negative value means not completed yet. The wait loops use that as their condition, and a
  // completion that never comes also fails the later time checks.
  double completedAt = -1.0;
  std::vector<float> taken;
};

TEST_F(Strategy1Test, QueueRunsInSlowMotionAndCompletesHalfASecondAfterTheLastResult) {
  rig.one->SetQuickTimeEvents(
      rig.controller->QuickTimeEventsTemplates(),
      {{QuickTimeEventType::SwipeUp, 1.0f, 2.0f}, {QuickTimeEventType::Tap, 0.5f, 1.0f}},
      &rig.controller->GetTransform());
  ASSERT_EQ(rig.one->FryingPanQuickTimeEventDescs().size(), 2u);
  // The count belongs to the device and not to the rig, so earlier tests may have raised it; only
  // the difference from this baseline is meaningful.
  const int hapticsBefore = platform::Device::Get().HapticErrorPatternCount();
  const double start = Time::TimeSinceStart();
  rig.controller->StartInteract();
  EXPECT_TRUE(rig.grill->IsOn());
  EXPECT_EQ(rig.controller->LastAnimation(), "PlayIdle=true");
  // No frame has run since StartInteract, so the info event is raised when an entry's delay begins
  // and not when its quick time event appears.
  EXPECT_EQ(taken, std::vector<float>{1.0f});

  QuickTimeEvent* swipe = WaitForEvent();
  ASSERT_NE(swipe, nullptr);
  EXPECT_NEAR(Time::TimeSinceStart() - start, 1.0, 0.05) << "the first event starts after 1 s";
  EXPECT_TRUE(swipe->IsRunning());
  EXPECT_FALSE(rig.pan->CanPlayerRotate());
  Frame(2);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.25f) << "slow motion while it runs";

  // A swipe that began before the event: judged from the last position the strategy saw.
  const float h = static_cast<float>(platform::Device::Get().ScreenHeight()) * 0.2f;
  // Only y changes, by a fifth of the screen height, so the gesture is an upward swipe on a screen
  // of any size. No frame runs before the checks, so the result has to be delivered inside
  // PointerUp.
  rig.controller->PointerDown({100, 100, 0});
  rig.controller->PointerUp({100, 100 + h, 0});
  EXPECT_EQ(rig.controller->LastAnimation(), "PlayToss");
  EXPECT_EQ(platform::Device::Get().HapticErrorPatternCount(), hapticsBefore);
  Frame(2);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "normal speed after the result";
  EXPECT_EQ(taken, (std::vector<float>{1.0f, 0.5f})) << "the next delay runs from the result";

  // The tap times out: error animation and haptic; completion 0.5 s after that result.
  QuickTimeEvent* tap = WaitForEvent();
  ASSERT_NE(tap, nullptr);
  // WaitForEvent returns at once while an event is current, so this proves that the finished swipe
  // was cleared and a second event took its place.
  ASSERT_NE(tap, swipe);
  double failedAt = -1.0;
  tap->OnFailEvent().Add([&] { failedAt = Time::TimeSinceStart(); });
  // Nothing is tapped here, so the event can only fail by running out of time. The loop goes on
  // past the failure until the completion callback sets completedAt.
  for (int i = 0; i < 600 && completedAt < 0.0; ++i) Frame();
  EXPECT_EQ(rig.controller->LastAnimation(), "PlayError");
  EXPECT_EQ(platform::Device::Get().HapticErrorPatternCount(), hapticsBefore + 1);
  ASSERT_GT(failedAt, 0.0);
  // Measured from the failure callback, so the half second is checked independently of how long
  // the tap event itself ran.
  EXPECT_NEAR(completedAt - failedAt, 0.5, 0.05);
  EXPECT_TRUE(rig.pan->CanPlayerRotate()) << "tilting is back 0.5 s after a result";
}

// Checks the animation for each event type not covered by the upward swipe above. All cases share
// one rig, so every pass ends with StopInteract to leave it ready for the next.
TEST_F(Strategy1Test, AnimationPerResult) {
  struct Case {
    QuickTimeEventType type;
    const char* expected;
  };
  const Case cases[] = {{QuickTimeEventType::SwipeRight, "PlaySwipeRight"},
                        {QuickTimeEventType::SwipeLeft, "PlaySwipeLeft"},
                        {QuickTimeEventType::SwipeDown, "PlayToss"},
                        {QuickTimeEventType::Tap, "PlayToss"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The queue is filled again on each pass because StopInteract empties it.
    rig.one->SetQuickTimeEvents(rig.controller->QuickTimeEventsTemplates(), {{c.type, 0.1f, 5.0f}},
                                &rig.controller->GetTransform());
    rig.controller->StartInteract();
    QuickTimeEvent* e = WaitForEvent();
    ASSERT_NE(e, nullptr);
    // Completing the event directly bypasses gesture recognition, so a failure here points to the
    // choice of animation and not to the input.
    e->CompleteEvent();
    EXPECT_EQ(rig.controller->LastAnimation(), c.expected);
    rig.controller->StopInteract();
  }
}

// A second entry is queued on purpose: without it, the long run after the stop could not show that
// the rest of the queue was dropped.
TEST_F(Strategy1Test, StopMidEventRestoresTheTimeScaleAndSilencesEverything) {
  rig.one->SetQuickTimeEvents(
      rig.controller->QuickTimeEventsTemplates(),
      {{QuickTimeEventType::Tap, 0.2f, 3.0f}, {QuickTimeEventType::Tap, 0.2f, 3.0f}},
      &rig.controller->GetTransform());
  rig.controller->StartInteract();
  QuickTimeEvent* running = WaitForEvent();
  ASSERT_NE(running, nullptr);
  Frame(2);
  ASSERT_FLOAT_EQ(Time::TimeScale(), 0.25f);
  rig.controller->StopInteract();  // the next button ends the stage mid-event
  Frame(2);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(running->IsRunning()) << "the running event stops too";
  EXPECT_TRUE(rig.one->FryingPanQuickTimeEventDescs().empty());
  EXPECT_FALSE(rig.grill->IsOn());
  // Taken after the stop, since stopping may set an animation itself; from here on nothing may
  // change it.
  const std::string animation = rig.controller->LastAnimation();
  // Far longer than the 0.2 s delay of the second entry and the half second before a completion,
  // so either would show up if it were still pending.
  Frame(600);
  EXPECT_LT(completedAt, 0.0) << "no late completion";
  EXPECT_EQ(rig.one->CurrentQuickTimeEvent(), nullptr);
  EXPECT_EQ(rig.controller->LastAnimation(), animation);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

// Covers teardown without StopInteract. The time scale is global, so a value of 0.25 left behind
// would slow everything that runs after the rig is gone.
TEST_F(Strategy1Test, DestroyingTheRigInSlowMotionRestoresTheTimeScale) {
  rig.one->SetQuickTimeEvents(rig.controller->QuickTimeEventsTemplates(),
                              {{QuickTimeEventType::Tap, 0.1f, 3.0f}},
                              &rig.controller->GetTransform());
  rig.controller->StartInteract();
  ASSERT_NE(WaitForEvent(), nullptr);
  Frame(2);
  ASSERT_FLOAT_EQ(Time::TimeScale(), 0.25f);
  platform::Destroy(&rig.controller->GetGameObject());
  Frame(3);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

// No events are set, so the completion has to come from StartInteract alone. If it never came,
// completedAt would stay at -1 and the difference would be negative.
TEST_F(Strategy1Test, AnEmptyQueueCompletesAfterHalfASecond) {
  const double start = Time::TimeSinceStart();
  rig.controller->StartInteract();
  for (int i = 0; i < 120 && completedAt < 0.0; ++i) Frame();
  EXPECT_NEAR(completedAt - start, 0.5, 0.05);
}

// ---- strategy 4 ----

class Strategy4Test : public PanFixture {
 protected:
  using R = PanControllerStrategy4::QTEResult;
  void SetUp() override { Start(); }
  void Start() {
    // SetUp's first call finds no controller and skips this. Later calls destroy the old rig
    // before the records are cleared, so nothing its callbacks add during teardown reaches the
    // next scenario.
    if (rig.controller) platform::Destroy(&rig.controller->GetGameObject());
    results.clear();
    completions = 0;
    rig = pan_test::BuildRig();
    MultiReleaseInTimeEventDesc d;
    d.generalDuration = 10.0f;
    d.timerCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // Each entry starts with its delay and length in seconds on the 10 s bar, so the windows span
    // 0.2 to 0.3 and 0.6 to 0.7 of relative progress. The positions used in the tests depend on
    // these numbers.
    d.events = {{2.0f, 1.0f, {MultiReleaseInTimeEventDesc::AnimationType::SwipeLeft}},
                {6.0f, 1.0f, {}}};
    rig.four->SetMultiReleaseInTimeEvent(d);
    rig.controller->SetPanControllerStrategy(rig.four);
    // Results are joined into one string, each followed by a space, so a single comparison checks
    // kind, order and count. Expected strings therefore end with a space too.
    rig.four->OnActionEvent().Add([this](R r, bool missed) {
      results += Name(r);
      if (missed) results += "(missed)";
      results += " ";
    });
    rig.four->OnQuickTimeEventsCompleted().Add([this] { ++completions; });
    rig.controller->StartInteract();
  }
  static const char* Name(R r) {
    switch (r) {
      case R::Success:
        return "Success";
      case R::Fail:
        return "Fail";
      case R::MissOut:
        return "MissOut";
      default:
        return "None";
    }
  }
  // Needs a current event, so it may only be called after StartInteract has created one.
  float Progress() {
    return rig.four->CurrentMultiReleaseInTimeEvent()->RelativeProgress().Value();
  }
  // Stops on the first frame at or past the target, so the bar ends slightly beyond it. A target
  // already passed returns at once, and the frame limit keeps a stalled bar from hanging the test.
  void RunTo(float relative) {
    for (int i = 0; i < 2000 && Progress() < relative; ++i) Frame();
  }
  // Press and release at the same point with no frame between them, so the gesture has neither
  // distance nor duration.
  void Tap() {
    rig.controller->PointerDown({10, 10, 0});
    rig.controller->PointerUp({10, 10, 0});
  }

  pan_test::Rig rig;
  std::string results;
  int completions = 0;
};

TEST_F(Strategy4Test, ScenarioTable) {
  struct Step {
    float at;  // relative progress to run to, then tap when `tap`
    bool tap;
    // Cumulative, and compared 60 frames after the step. A tap at 0.5 therefore expects "MissOut
    // Fail ": the first window had already passed untouched before the tap failed.
    const char* resultsSoFar;
  };
  struct Scenario {
    const char* why;
    std::vector<Step> steps;
    const char* finalResults;
    // One completion comes with the end of the bar. Hitting the last window adds an earlier one,
    // which is why the third scenario expects 2.
    int completionsAfterEnd;
  };
  const Scenario scenarios[] = {
      {"hit the first, miss the second: one MissOut, ends with Success(missed)",
       {{0.25f, true, "Success "}, {0.75f, false, "Success MissOut "}},
       "Success MissOut Success(missed) ",
       1},
      {"a tap between windows fails",
       {{0.5f, true, "MissOut Fail "}},
       "MissOut Fail MissOut Success(missed) ",
       1},
      {"hitting the last window completes 0.8 s later",
       {{0.25f, true, "Success "}, {0.65f, true, "Success Success "}},
       "Success Success Success ",
       2},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.why);
    Start();  // a fresh rig per scenario
    for (const Step& step : s.steps) {
      RunTo(step.at);
      if (step.tap) Tap();
      Frame(60);  // past the 0.8 s cooldown at the bar's speed
      EXPECT_EQ(results, step.resultsSoFar) << "at " << step.at;
    }
    // Long enough to carry the bar from any last step to its end, where the closing Success is
    // reported, marked as missed if a window was not hit.
    Frame(800);
    EXPECT_EQ(results, s.finalResults);
    EXPECT_EQ(completions, s.completionsAfterEnd);
  }
}

TEST_F(Strategy4Test, SecondTapInsideOneWindowIsIgnoredAndTapsAfterTheEndToo) {
  // Just inside the window that opens at 0.2, which leaves room for the 10 frames before the
  // second tap to stay within it.
  RunTo(0.21f);
  Tap();
  Frame(10);
  Tap();
  EXPECT_EQ(results, "Success ");
  RunTo(1.0f);
  Tap();
  Frame(5);
  // The MissOut is the untouched second window. The closing Success is not reported yet this soon
  // after the bar fills, so a result caused by the late tap would stand out.
  EXPECT_EQ(results, "Success MissOut ") << "a tap on the full bar is ignored";
}

TEST_F(Strategy4Test, AFrameThatJumpsPastAWholeWindowStillMissesItOnce) {
  // One long frame carries the bar from 0.1 past the first window.
  RunTo(0.1f);
  // 3 s is 0.3 of the 10 s bar, so progress goes from about 0.1 to about 0.4 and no frame ever
  // falls inside the window from 0.2 to 0.3.
  rig.four->CurrentMultiReleaseInTimeEvent()->Update(3.0f);
  Frame(2);
  EXPECT_EQ(results, "MissOut ");
  // These frames end before the second window closes at 0.7, so another MissOut could only be the
  // first window counted twice.
  Frame(60);
  EXPECT_EQ(results, "MissOut ");
}

// ---- strategy 5 ----

TEST(PanControllerStrategy5TimerTest, Table) {
  using S = PanControllerStrategy5Timer::State;
  using C = PanControllerStrategy5Timer::CompleteState;
  PanControllerStrategy5Timer t;
  t.Initialize({});
  // With the default description the zone runs from 1/3 to 2/3 of the bar; the values below are
  // picked around these edges.
  EXPECT_NEAR(t.RelativeCorrectSpaceDelay(), 1.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(t.RelativeCorrectSpace(), 2.0f / 3.0f, 1e-6f);
  // The zone's start itself is out of the zone.
  t.RelativeCurvedProgress().SetValue(t.RelativeCorrectSpaceDelay());
  // The state is worked out by this call, so it has to follow each change of progress. Exactly 1/3
  // gives OutCorrectSpace, the same state as above the zone, while lower values give Idle.
  t.CheckState();
  EXPECT_EQ(t.CurrentState().Value(), S::OutCorrectSpace);
  t.RelativeCurvedProgress().SetValue(0.5f);
  t.CheckState();
  EXPECT_EQ(t.CurrentState().Value(), S::InCorrectSpace);
  t.RelativeCurvedProgress().SetValue(0.1f);
  t.CheckState();
  EXPECT_EQ(t.CurrentState().Value(), S::Idle);

  // Speed approaches its target by damping x dt each frame.
  PanControllerStrategy5Timer speed;
  speed.Initialize({});
  speed.IncreaseProgress(1.0f / 60.0f);
  // Starting from 0 towards a target of 1, one step covers 10 x 1/60 = 1/6 of the gap. The
  // decrease then aims at -1: 1/6 - (7/6)/6 is about -0.028, so a single step already reverses the
  // direction.
  EXPECT_NEAR(speed.CurrentSpeed(), 1.0f / 6.0f, 1e-5f);
  speed.DecreaseProgress(1.0f / 60.0f);
  EXPECT_NEAR(speed.CurrentSpeed(), 1.0f / 6.0f + (-1.0f - 1.0f / 6.0f) / 6.0f, 1e-5f);

  // 0.6 s in, 0.5 s above, 0.4 s in again: correct, the time above stays under 1 s.
  PanControllerStrategy5Timer zone;
  zone.Initialize({});
  // The state is set by hand so that UpdateProgress books its seconds to a chosen side of the
  // zone, whatever the progress is.
  zone.CurrentState().SetValue(S::InCorrectSpace);
  zone.UpdateProgress(0.6f);
  zone.CurrentState().SetValue(S::OutCorrectSpace);
  zone.UpdateProgress(0.5f);
  zone.CurrentState().SetValue(S::InCorrectSpace);
  EXPECT_EQ(zone.CurrentCompleteState().Value(), C::None);
  // Time in the zone adds up across the interruption: 0.6 + 0.4 reaches the 1 s needed, although
  // neither stay is long enough alone.
  zone.UpdateProgress(0.4f);
  EXPECT_EQ(zone.CurrentCompleteState().Value(), C::CorrectComplete);
  EXPECT_TRUE(zone.IsCompleted());
  const float p = zone.Progress();
  zone.IncreaseProgress(1.0f);
  EXPECT_FLOAT_EQ(zone.Progress(), p) << "nothing moves once completed";

  // Held all the way: the heat overshoots the zone and stays above it too long.
  PanControllerStrategy5Timer hot;
  PanControllerStrategy5TimerDesc fast;
  fast.increaseProgressSpeed = 10.0f;
  // A long required stay keeps the correct completion from coming first while the fast rise
  // carries the heat through the zone.
  fast.correctConditionDuration = 5.0f;
  hot.Initialize(fast);
  for (int i = 0; i < 600 && !hot.IsCompleted(); ++i) hot.IncreaseProgress(1.0f / 60.0f);
  EXPECT_EQ(hot.CurrentCompleteState().Value(), C::IncorrectComplete);
}

class Strategy5Test : public PanFixture {};

TEST_F(Strategy5Test, HoldHeatsReleaseCoolsAndStopEndsThePanToo) {
  pan_test::Rig rig = pan_test::BuildRig();
  // The test keeps its own share of the timer it hands to the strategy, so it can read the
  // progress that the strategy drives.
  auto timer = std::make_shared<PanControllerStrategy5Timer>();
  timer->Initialize({});
  rig.five->Initialize(timer);
  rig.controller->SetPanControllerStrategy(rig.five);
  rig.controller->PointerDown({0, 0, 0});
  Frame(30);
  EXPECT_FLOAT_EQ(timer->Progress(), 0.0f) << "input before the start is ignored";
  // Releases the ignored press, so that the one after StartInteract is a new press and not a
  // continued hold.
  rig.controller->PointerUp({0, 0, 0});
  rig.controller->StartInteract();
  rig.controller->PointerDown({0, 0, 0});
  for (int i = 0; i < 600 && timer->CurrentState().Value() !=
                                 PanControllerStrategy5Timer::State::InCorrectSpace;
       ++i) {
    Frame();
  }
  EXPECT_TRUE(rig.grill->IsOn()) << "the zone lights the grill";
  rig.controller->PointerUp({0, 0, 0});
  const float before = timer->Progress();
  // Progress keeps rising briefly after the release because the speed is damped. From full speed 1
  // towards -1 at 1/6 of the gap per frame it turns negative on the fourth frame, so 60 frames are
  // ample.
  Frame(60);
  EXPECT_LT(timer->Progress(), before);
  rig.controller->StopInteract();
  EXPECT_FALSE(rig.grill->IsOn());
  EXPECT_FALSE(rig.pan->IsInteracting());
  EXPECT_EQ(rig.controller->LastAnimation(), "PlayIdle=false");
  const float stopped = timer->Progress();
  rig.controller->PointerDown({0, 0, 0});
  Frame(30);
  EXPECT_FLOAT_EQ(timer->Progress(), stopped);
}

// ---- strategies 2 and 3 ----

class PairsTest : public PanFixture {
 protected:
  // Two identical pairs whose correct window spans the whole 2 s bar, so a test can release or tap
  // at any point of it without exact timing. The second pair shows whether the strategy moves on
  // or stays stopped.
  static std::vector<QuickTimeEventsPairDesc> Pairs() {
    QuickTimeEventsPairDesc pair;
    pair.quickTimeEvent = {QuickTimeEventType::Tap, 0.2f, 1.0f};
    pair.releaseInTimeEventDesc.generalDuration = 2.0f;
    pair.releaseInTimeEventDesc.correctTimeDelay = 0.0f;
    pair.releaseInTimeEventDesc.correctTimeDuration = 2.0f;  // the whole bar
    return {pair, pair};
  }
};

TEST_F(PairsTest, Strategy2ReleaseInsideTheWindowSucceedsAndStopCancelsTheNextPair) {
  pan_test::Rig rig = pan_test::BuildRig();
  rig.two->SetQuickTimeEvents(rig.controller->QuickTimeEventsTemplates(), Pairs(),
                              &rig.controller->GetTransform());
  rig.controller->SetPanControllerStrategy(rig.two);
  int completed = 0;
  rig.two->OnQuickTimeEventsCompleted().Add([&] { ++completed; });
  rig.controller->StartInteract();
  ASSERT_NE(rig.two->CurrentReleaseInTimeEvent().Value(), nullptr);
  rig.controller->PointerDown({0, 0, 0});
  Frame(30);
  rig.controller->PointerUp({0, 0, 0});
  // Checked before any frame runs: the release itself has to remove the bar and switch to the
  // quick time event.
  EXPECT_EQ(rig.two->CurrentState(), PanControllerPairsStrategy::State::QTEState);
  EXPECT_EQ(rig.two->CurrentReleaseInTimeEvent().Value(), nullptr);
  Frame(20);  // the event's delay
  const std::string shown = rig.controller->LastAnimation();
  // Any of the three animations passes, so the test does not depend on which one the strategy
  // shows.
  EXPECT_TRUE(shown == "PlayToss" || shown == "PlaySwipeRight" || shown == "PlaySwipeLeft")
      << shown;
  rig.controller->StopInteract();  // during the 1.5 s before the next pair
  // Outlasts the 1.5 s wait, so a next pair that had not been cancelled would have created its bar
  // by now.
  Frame(200);
  EXPECT_EQ(rig.two->CurrentReleaseInTimeEvent().Value(), nullptr) << "nothing restarts";
  EXPECT_EQ(completed, 0);
}

TEST_F(PairsTest, Strategy3TapStopsTheSwingingBarThenTheNextPairComes) {
  pan_test::Rig rig = pan_test::BuildRig();
  rig.three->SetQuickTimeEvents(rig.controller->QuickTimeEventsTemplates(), Pairs(),
                                &rig.controller->GetTransform());
  rig.controller->SetPanControllerStrategy(rig.three);
  int completed = 0;
  rig.three->OnQuickTimeEventsCompleted().Add([&] { ++completed; });
  rig.controller->StartInteract();
  for (int pair = 0; pair < 2; ++pair) {
    // The first pass sees the bar made by StartInteract, the second the one that has to appear
    // during the 120 frames at the end of the first pass.
    ASSERT_NE(rig.three->CurrentReleaseInTimeEvent().Value(), nullptr) << pair;
    Frame(20);
    rig.controller->PointerDown({0, 0, 0});
    rig.controller->PointerUp({0, 0, 0});
    EXPECT_EQ(rig.three->CurrentState(), PanControllerPairsStrategy::State::QTEState);
    Frame(120);  // delay + 1.5 s
  }
  // Completion is raised once for the whole list and not once per pair.
  EXPECT_EQ(completed, 1);
}

}  // namespace

namespace {

class PanControllerTest : public pan_test::PanFixture {};

TEST_F(PanControllerTest, ATossClipEventThrowsTheFoodAndOtherTextDoesNothing) {
  const auto body = AnimationEventController::ParseTossEventBody(
      R"({"eventName": "Toss", "pushForce": {"min": 1, "max": 3}, "pushTilt": {"min": 0, "max": 1}})");
  ASSERT_TRUE(body.has_value());
  EXPECT_FLOAT_EQ(body->pushForce.max, 3.0f);
  // Plain text, cut-off JSON and an empty string all give no value instead of an error, which lets
  // a clip carry events that are not tosses.
  EXPECT_FALSE(AnimationEventController::ParseTossEventBody("Toss").has_value());
  EXPECT_FALSE(AnimationEventController::ParseTossEventBody("{\"pushForce\": ").has_value());
  EXPECT_FALSE(AnimationEventController::ParseTossEventBody("").has_value());

  pan_test::Rig rig = pan_test::BuildRig();
  // A controller that listens to its clip relay from its creation on.
  platform::GameObject* o = platform::GameObject::Create("Rig2");
  // Kept inactive until the relay and the pan are assigned, so the controller has both the first
  // time it becomes active.
  o->SetActive(false);
  auto* events = o->AddComponent<AnimationEventController>();
  auto* controller = o->AddComponent<PanController>();
  controller->animationEventController = events;
  controller->pan = rig.pan;
  o->SetActive(true);
  platform::GameObject* grip = platform::GameObject::Create("grip");
  platform::GameObject* far = platform::GameObject::Create("far");
  // The far point and the food share one position, 2 units along z, which puts the food at the rim
  // where the toss has to lift it.
  far->GetTransform().SetPosition({0, 0, 2});
  rig.pan->panGrip = &grip->GetTransform();
  rig.pan->panViewTransform = &far->GetTransform();
  platform::GameObject* food = platform::GameObject::Create("food");
  food->GetTransform().SetPosition({0, 0, 2});
  food->AddComponent<platform::BoxCollider>();
  auto* bodyOfFood = food->AddComponent<platform::Rigidbody>();
  // With gravity on, a single frame would already give the food a downward speed and spoil the
  // near-zero check below.
  bodyOfFood->SetUseGravity(false);
  rig.pan->PutCookedObjectsInside({bodyOfFood});
  events->FireEvent("not a toss");
  Frame();
  EXPECT_NEAR(bodyOfFood->Velocity().y, 0.0f, 1e-4f);
  // The parsed body is written back to text and parsed again on arrival, so this also checks that
  // ToText and the parser agree.
  events->FireEvent(AnimationEventController::ToText(*body));
  Frame();
  EXPECT_GT(bodyOfFood->Velocity().y, 0.5f) << "food at the far rim is thrown up";
}

}  // namespace
