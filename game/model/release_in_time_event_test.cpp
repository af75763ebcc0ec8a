/*
 * Drives both release events by hand, feeding seconds to Update or UpdatePingPong and reading back
 * state, timer and progress. One-window tests build their desc with Desc and keep the default ease
 * curve, while multi-window tests start from MultiDesc, whose linear curve makes fill and time
 * agree. Initialize stores a desc as given, so tests can pass windows that loading would drop; the
 * tests that call from_json cover the mending itself.
 */
#include "game/model/release_in_time_event.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/math/random.h"

namespace {

using State = ReleaseInTimeEvent::State;

// Arguments are in seconds. The curve stays at the default ease, on which the curved values
// expected below depend.
ReleaseInTimeEventDesc Desc(float delay, float duration, float general) {
  ReleaseInTimeEventDesc d;
  d.correctTimeDelay = delay;
  d.correctTimeDuration = duration;
  d.generalDuration = general;
  return d;
}

TEST(ReleaseInTimeEventTest, OneWindowLiesOnTheCurvedScale) {
  ReleaseInTimeEvent e;
  e.Initialize(Desc(1.0f, 1.0f, 3.0f));
  // The ease is 3t² - 2t³: the window opens at t = 1/3, which gives 0.333 - 0.074 = 0.259.
  EXPECT_NEAR(e.RelativeCurvedCorrectTimeDelay(), 0.259f, 0.001f);
  // Despite its name this is the window's end, not its length: t = 2/3 gives 1.333 - 0.593 =
  // 0.741.
  EXPECT_NEAR(e.RelativeCurvedCorrectTimeDuration(), 0.741f, 0.001f);
}

TEST(ReleaseInTimeEventTest, OneWayFillTable) {
  struct Case {
    const char* why;
    float delay, duration, general;
    float step;
    int steps;
    State expected;
    float timer;
  };
  // The step size matters as much as the total time. In the zero-length case the steps land on 1.0
  // s and 1.1 s, so none meets the window at 1.05 s and the state must still move on to
  // OutCorrectTime. The nine-step case offers 4.5 s, yet the timer has to stay at 3 s.
  const Case cases[] = {
      {"below the window the state stays None", 1.0f, 1.0f, 3.0f, 0.1f, 5, State::None, 0.5f},
      {"inside the window by seconds, whatever the curve", 1.0f, 1.0f, 3.0f, 0.1f, 15,
       State::InCorrectTime, 1.5f},
      {"past the window", 1.0f, 1.0f, 3.0f, 0.1f, 25, State::OutCorrectTime, 2.5f},
      {"full: complete", 1.0f, 1.0f, 3.0f, 0.5f, 6, State::CompleteFilling, 3.0f},
      {"steps after the end change nothing", 1.0f, 1.0f, 3.0f, 0.5f, 9, State::CompleteFilling,
       3.0f},
      {"a zero-length window is passed over", 1.05f, 0.0f, 3.0f, 0.1f, 15, State::OutCorrectTime,
       1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ReleaseInTimeEvent e;
    e.Initialize(Desc(c.delay, c.duration, c.general));
    for (int i = 0; i < c.steps; ++i) e.Update(c.step);
    EXPECT_EQ(e.CurrentState().Value(), c.expected);
    // The tolerance absorbs the rounding of adding 0.1f up to 25 times.
    EXPECT_NEAR(e.Timer(), c.timer, 1e-4f);
  }
}

TEST(ReleaseInTimeEventTest, WindowAtTheEndStaysInsideUntilFull) {
  ReleaseInTimeEvent e;
  // The window runs from 2 s to 3 s and so ends together with the bar; OutCorrectTime must not
  // show up between the last two states.
  e.Initialize(Desc(2.0f, 1.0f, 3.0f));
  std::vector<State> seen;
  auto sub = e.CurrentState().Subscribe([&](const State& s) { seen.push_back(s); });
  // 0.125 is exact in binary, so 24 steps add up to exactly 3 s and the last one fills the bar.
  for (int i = 0; i < 24; ++i) e.Update(0.125f);
  // Two dozen steps leave just three entries, so a state that stays the same is not reported
  // again.
  const std::vector<State> expected{State::None, State::InCorrectTime, State::CompleteFilling};
  EXPECT_EQ(seen, expected);
  EXPECT_FLOAT_EQ(e.RelativeProgress().Value(), 1.0f);
  EXPECT_FLOAT_EQ(e.RelativeCurvedProgress().Value(), 1.0f);
}

TEST(ReleaseInTimeEventTest, PingPongFallsBackAtOneAndAHalfLengths) {
  ReleaseInTimeEvent e;
  e.Initialize(Desc(1.0f, 1.0f, 2.0f));
  for (int i = 0; i < 30; ++i) e.UpdatePingPong(0.1f);  // 3 s = 1.5 x 2 s
  EXPECT_NEAR(e.RelativeProgress().Value(), 0.5f, 1e-4f);
  const float before = e.RelativeProgress().Value();
  // At 3.1 s the fill has risen for 2 s and fallen for 1.1 s, so it goes from 0.5 down to 0.45.
  e.UpdatePingPong(0.1f);
  EXPECT_LT(e.RelativeProgress().Value(), before);
  // 0.45 lies below the window's start at 0.5, but once the window has been reached the state does
  // not return to None.
  EXPECT_NE(e.CurrentState().Value(), State::None);
  // Another 10 s, five more lengths of the bar, takes the fill past both ends several times.
  for (int i = 0; i < 100; ++i) e.UpdatePingPong(0.1f);
  EXPECT_NE(e.CurrentState().Value(), State::CompleteFilling) << "ping-pong never completes";
}

TEST(ReleaseInTimeEventTest, BadDescsAreMendedAtLoad) {
  const auto json = platform::Json::parse(
      R"({"generalDuration": 0, "correctTimeDelay": -1, "correctTimeDuration": 0.5})");
  ReleaseInTimeEventDesc d;
  from_json(json, d);
  EXPECT_GT(d.generalDuration, 0.0f);
  EXPECT_FLOAT_EQ(d.correctTimeDelay, 0.0f);
  // A window past the bar's end is clamped on the curve, not extrapolated.
  ReleaseInTimeEvent e;
  // 5 s of a 3 s bar is 1.67 on the linear scale, which is cut to 1 before the curve is read.
  e.Initialize(Desc(5.0f, 1.0f, 3.0f));
  EXPECT_FLOAT_EQ(e.RelativeCurvedCorrectTimeDelay(), 1.0f);
}

MultiReleaseInTimeEventDesc MultiDesc() {
  // Linear curve so that relative times read plainly; windows [0.2, 0.3] and [0.6, 0.7].
  MultiReleaseInTimeEventDesc d;
  // With 10 s in all, a relative time is the seconds divided by ten.
  d.generalDuration = 10.0f;
  d.timerCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  // Each entry is delay, duration, types. The second window has no types on purpose, to reach the
  // Toss fallback.
  d.events = {{2.0f,
               1.0f,
               {MultiReleaseInTimeEventDesc::AnimationType::Toss,
                MultiReleaseInTimeEventDesc::AnimationType::SwipeLeft}},
              {6.0f, 1.0f, {}}};
  return d;
}

TEST(MultiReleaseInTimeEventTest, FillTable) {
  struct Case {
    float at;  // seconds
    State expected;
  };
  // Before the first window the state is already OutCorrectTime, where the one-window event would
  // still say None.
  const Case cases[] = {{1.0f, State::OutCorrectTime}, {2.5f, State::InCorrectTime},
                        {4.0f, State::OutCorrectTime}, {6.5f, State::InCorrectTime},
                        {8.0f, State::OutCorrectTime}, {10.0f, State::CompleteFilling}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    MultiReleaseInTimeEvent e;
    e.Initialize(MultiDesc());
    // Each case gets a fresh event and a single step, so the fill jumps straight to the wanted
    // second.
    e.Update(c.at);
    EXPECT_EQ(e.CurrentState().Value(), c.expected);
  }
}

TEST(MultiReleaseInTimeEventTest, WindowsComparedOnTheLinearScaleWithTheCurvedFill) {
  MultiReleaseInTimeEventDesc d = MultiDesc();
  // Under the linear curve of MultiDesc both scales would agree and the test could not tell them
  // apart.
  d.timerCurve = platform::AnimationCurve::DefaultEaseInOut();
  MultiReleaseInTimeEvent e;
  e.Initialize(d);
  e.Update(3.1f);  // linear 0.31 is past [0.2, 0.3]; curved 0.31 -> ~0.23 is inside
  EXPECT_EQ(e.CurrentState().Value(), State::InCorrectTime);
}

TEST(MultiReleaseInTimeEventTest, EventsTimesAndLookUp) {
  // A fixed seed makes the draws repeat from run to run.
  platform::Random::InitState(5);
  MultiReleaseInTimeEvent e;
  e.Initialize(MultiDesc());
  std::set<int> types;
  for (int i = 0; i < 40; ++i) {
    const auto times = e.EventsTimes();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0].id, 0);
    EXPECT_FLOAT_EQ(times[0].relativeCurvedCorrectTimeDelay, 0.2f);
    // The field holds the window's end, (2 + 1) / 10, not its length of 0.1.
    EXPECT_FLOAT_EQ(times[0].relativeCurvedCorrectTimeDuration, 0.3f);
    EXPECT_EQ(times[1].quickTimeEventType, MultiReleaseInTimeEventDesc::AnimationType::Toss);
    types.insert(static_cast<int>(times[0].quickTimeEventType));
  }
  // The first window offers two types, and 40 draws have to show both.
  EXPECT_EQ(types.size(), 2u) << "each read draws the type anew";

  MultiReleaseInTimeEvent::EventTime found;
  // Starts as true so that the EXPECT_FALSE below proves the call wrote it.
  bool isLast = true;
  EXPECT_TRUE(e.TryGetQuickTimeEventDesc(0.25f, found, isLast));
  EXPECT_EQ(found.id, 0);
  EXPECT_FALSE(isLast);
  // 0.7 is the very end of the second window, which still counts as inside.
  EXPECT_TRUE(e.TryGetQuickTimeEventDesc(0.7f, found, isLast));
  EXPECT_EQ(found.id, 1);
  EXPECT_TRUE(isLast);
  EXPECT_FALSE(e.TryGetQuickTimeEventDesc(0.5f, found, isLast));
  // A miss also resets the result: found still held id 1 from the look-up before.
  EXPECT_EQ(found.id, -1);
  EXPECT_FALSE(isLast);

  // Overlapping windows given directly: the earlier one wins.
  MultiReleaseInTimeEventDesc overlapping = MultiDesc();
  // The second window becomes [0.25, 0.35], so 0.27 lies in both.
  overlapping.events[1].correctTimeDelay = 2.5f;
  e.Initialize(overlapping);
  EXPECT_TRUE(e.TryGetQuickTimeEventDesc(0.27f, found, isLast));
  EXPECT_EQ(found.id, 0);
}

TEST(MultiReleaseInTimeEventTest, LoadSortsWindowsAndDropsOverlaps) {
  const auto json = platform::Json::parse(R"({"generalDuration": -2, "events": [
      {"correctTimeDelay": 6, "correctTimeDuration": 1},
      {"correctTimeDelay": 2, "correctTimeDuration": 1, "quickTimeEventType": [2, 9]},
      {"correctTimeDelay": 2.5, "correctTimeDuration": 1}]})");
  MultiReleaseInTimeEventDesc d;
  from_json(json, d);
  EXPECT_GT(d.generalDuration, 0.0f);
  // Sorted by start the windows are 2, 2.5 and 6; the one at 2.5 begins inside [2, 3] and is
  // dropped.
  ASSERT_EQ(d.events.size(), 2u);
  EXPECT_FLOAT_EQ(d.events[0].correctTimeDelay, 2.0f);
  EXPECT_FLOAT_EQ(d.events[1].correctTimeDelay, 6.0f);
  ASSERT_EQ(d.events[0].quickTimeEventType.size(), 1u) << "an unknown type is dropped";
  // Written back and read again, the mended desc stays the same.
  platform::Json written;
  to_json(written, d);
  MultiReleaseInTimeEventDesc again;
  from_json(written, again);
  EXPECT_EQ(again.events.size(), 2u);
  EXPECT_FLOAT_EQ(again.generalDuration, d.generalDuration);
}

}  // namespace
