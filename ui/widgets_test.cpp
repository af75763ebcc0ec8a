// Shared widgets: progress bar, coins counter, collect effect, announcer, animated button, panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/announcer_controller.h"
#include "ui/base_panel.h"
#include "ui/ui_animated_button_wrapper.h"
#include "ui/ui_collect_effect.h"
#include "ui/ui_progress_bar.h"
#include "ui/ui_shared_objects.h"
#include "ui/ui_test_support.h"
#include "ui/ui_value_counter.h"

namespace {

using ui_testing::MakeTimeline;

class WidgetsTest : public ui_testing::UiFixture {
 protected:
  // The object stays inactive until the image is assigned, so whatever the bar does on activation
  // already finds its image.
  UIProgressBar* MakeBar() {
    platform::GameObject* o = platform::GameObject::Create("bar");
    o->SetActive(false);
    auto* bar = o->AddComponent<UIProgressBar>();
    auto* image = o->AddComponent<platform::Image>();
    image->SetType(platform::Image::Type::kFilled);
    bar->progressBar = image;
    o->SetActive(true);
    return bar;
  }
  // The coin image sits on a child at an offset, so the landing place of flying coins differs from
  // the counter's own position.
  UIValueCounter* MakeCounter() {
    platform::GameObject* o = platform::GameObject::Create("counter");
    auto* counter = o->AddComponent<UIValueCounter>();
    counter->valueLabel = o->AddComponent<platform::Text>();
    platform::GameObject* coin = platform::GameObject::Create("coin", &o->GetTransform());
    coin->GetTransform().SetLocalPosition({100.0f, 200.0f, 0.0f});
    counter->valueImage = coin->AddComponent<platform::Image>();
    return counter;
  }
  std::string Label(UIValueCounter* c) { return c->ValueLabel()->GetText(); }
};

// The fill is held between 0.1 and 0.9: a request for 0 leaves 0.1, a request for 1 ends at 0.9,
// and 0.5 passes unchanged.
TEST_F(WidgetsTest, ProgressBarClampsAndMovesAtFillSpeed) {
  UIProgressBar* bar = MakeBar();
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.1f);
  bar->UpdateFill(0.0f, true);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.1f);
  bar->UpdateFill(0.5f, true);
  EXPECT_NEAR(bar->ActualFill(), 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(bar->FillSpeed(), 0.8f);

  // Returns to the lower limit before the listeners are added, so the immediate fills above cannot
  // add to `events`.
  bar->UpdateFill(0.1f, true);
  std::vector<std::string> events;
  bar->OnFillEnd.Add([&](UIProgressBar*) { events.push_back("end"); });
  bar->onFillEndEvent.Add([&](UIProgressBar*) { events.push_back("endEvent"); });
  bar->OnFillMaxEnd.Add([&](UIProgressBar*) { events.push_back("max"); });
  bar->UpdateFill(1.0f, false);
  RunFor(0.5f);
  // At 0.8 per second, half a second adds 0.4 to the starting 0.1, giving 0.5. The tolerance
  // allows for time advancing in whole frames.
  EXPECT_NEAR(bar->FillAmount(), 0.1f + 0.8f * 0.5f, 0.02f);
  EXPECT_TRUE(events.empty());
  // The full way from 0.1 to 0.9 takes one second, so 1.05 seconds in total is just past the end.
  // Reaching the upper limit raises all three events, with the max event last.
  RunFor(0.55f);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.9f);
  const std::vector<std::string> expected = {"end", "endEvent", "max"};
  EXPECT_EQ(events, expected);
}

TEST_F(WidgetsTest, ImmediateFillCancelsARunningMove) {
  UIProgressBar* bar = MakeBar();
  bar->UpdateFill(0.9f, false);
  RunFrames(5);
  bar->UpdateFill(0.3f, true);
  // Waits longer than the one second a move from 0.1 to 0.9 needs, so a move that was still
  // running would show up as a fill other than 0.3.
  RunFor(1.5f);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.3f);
  bar->UpdateFill(0.2f, false);  // shrinking works too
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.2f);
}

TEST_F(WidgetsTest, CounterEventsAndLabels) {
  UIValueCounter* c = MakeCounter();
  int grow = 0, recession = 0;
  c->onValueGrow.Add([&] { ++grow; });
  c->onValueRecession.Add([&] { ++recession; });
  c->SetValue(20);
  EXPECT_EQ(grow, 1);
  c->SetValue(10);
  EXPECT_EQ(recession, 1);
  EXPECT_EQ(Label(c), "10");
  c->SetValue(-5);
  EXPECT_EQ(Label(c), "-5");
  // Zero and negative additions are ignored entirely: the label stays at -5 and `grow` stays at 1.
  // Adding 7 then gives -5 + 7 = 2 and raises the event once.
  c->AddValue(0);
  c->AddValue(-3);
  EXPECT_EQ(Label(c), "-5");
  EXPECT_EQ(grow, 1);
  c->AddValue(7);
  EXPECT_EQ(Label(c), "2");
  EXPECT_EQ(grow, 2);
}

// Counts down from 100 to 70 and samples the shown value after each frame. The samples may repeat
// but must not rise, and recession is raised once for the whole count, not once per step.
TEST_F(WidgetsTest, CountingRoutineEndsExactlyOnTarget) {
  UIValueCounter* c = MakeCounter();
  int recession = 0;
  c->onValueRecession.Add([&] { ++recession; });
  std::vector<int> shown;
  bool done = false;
  int atDone = 0;
  c->SetValue(100, 70, 0.3f, 0.0f, [&] {
    done = true;
    // Read inside the callback to prove that the target is already shown when the callback runs.
    atDone = c->ShownValue();
  });
  // The frame limit keeps the test from hanging if the callback does not come.
  for (int i = 0; i < 40 && !done; ++i) {
    RunFrames(1);
    shown.push_back(c->ShownValue());
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(atDone, 70);
  EXPECT_EQ(recession, 1);
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i], shown[i - 1]);
  EXPECT_GT(shown.size(), 10u);  // about 0.3 s of frames
}

TEST_F(WidgetsTest, CollectSharesAddUpAndCallbackRunsOnceAfterLast) {
  struct Case {
    int count;
    int value;
    std::vector<int> steps;
  };
  // Each coin brings the whole-number share and the last one also brings the remainder. For 3
  // coins and 10 the shares are 3, 3 and 4, so the counter shows 3, 6, 10. For 4 coins and 2 the
  // share is 0, so only the last coin changes the number.
  const Case cases[] = {{3, 10, {3, 6, 10}}, {4, 2, {2}}, {1, 5, {5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    UIValueCounter* counter = MakeCounter();
    counter->SetValue(0);
    platform::GameObject* o = platform::GameObject::Create("effect");
    auto* effect = o->AddComponent<UICollectEffect>();
    effect->counter = counter;
    std::vector<int> seen;
    counter->onValueGrow.Add([&] { seen.push_back(-1); });
    int finished = 0;
    effect->Collect(c.count, c.value, {0.0f, 0.0f, 5.0f}, [&] {
      ++finished;
      EXPECT_EQ(counter->ShownValue(), c.value);
    });
    std::vector<int> values;
    for (int i = 0; i < 300 && finished == 0; ++i) {
      const int before = counter->ShownValue();
      RunFrames(1);
      // Records changes only, so coins with a share of zero leave no entry.
      if (counter->ShownValue() != before) values.push_back(counter->ShownValue());
    }
    // Runs on after the callback, so that a second call would be noticed.
    RunFrames(10);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(values, c.steps);
    EXPECT_EQ(o->GetTransform().ChildCount(), 0u);  // every coin destroyed
  }
}

// No counter is assigned and no frame is run, so the callback has to come from inside Collect
// itself, before any coin is made.
TEST_F(WidgetsTest, CollectOfNothingFinishesAtOnce) {
  platform::GameObject* o = platform::GameObject::Create("effect");
  auto* effect = o->AddComponent<UICollectEffect>();
  int finished = 0;
  effect->Collect(0, 10, {}, [&] { ++finished; });
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(o->GetTransform().ChildCount(), 0u);
}

// The flow is created before the shared objects, so the stored balance can be read when they
// start. The counter is assigned after the component is added, and one frame is enough for the
// label to show 345.
TEST_F(WidgetsTest, SharedCounterShowsStoredBalanceOnFirstFrame) {
  ui_testing::FakeGameFlow flow;
  flow.coins = 345;
  UIValueCounter* counter = MakeCounter();
  platform::GameObject* o = platform::GameObject::Create("shared");
  o->AddComponent<UISharedObjects>()->valueCounter = counter;
  RunFrames(1);
  EXPECT_EQ(Label(counter), "345");
}

TEST_F(WidgetsTest, AnnouncerRequestsDuringAMessageReplayOnce) {
  platform::GameObject* o = platform::GameObject::Create("announcer");
  o->SetActive(false);
  auto* a = o->AddComponent<AnnouncerController>();
  a->progressAnnouncers = {"Great!", "Nice!"};
  a->announcerText = o->AddComponent<platform::Text>();
  a->announcerTween = MakeTimeline(*o, "tween", 0.2f);
  o->SetActive(true);
  int plays = 0;
  // Counts plays by the timeline returning to its begin state. The listener is added after
  // activation, so only what ShowAnnouncer causes is counted.
  a->announcerTween->OnSetBeginState().Add([&] { ++plays; });
  a->ShowAnnouncer();
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_FALSE(a->announcerText->GetText().empty());
  a->ShowAnnouncer();
  a->ShowAnnouncer();
  a->ShowAnnouncer();
  RunFor(1.0f);
  // The first request plays at once and the three made meanwhile collapse into a single replay, so
  // four requests give two plays. Two runs of 0.2 seconds fit well within the second allowed.
  EXPECT_EQ(plays, 2);
  EXPECT_FALSE(a->IsPlaying());
}

// With no texts and no tween assigned, the request still replaces the old text with an empty one.
TEST_F(WidgetsTest, AnnouncerWithNoTextsShowsEmpty) {
  platform::GameObject* o = platform::GameObject::Create("announcer");
  auto* a = o->AddComponent<AnnouncerController>();
  a->announcerText = o->AddComponent<platform::Text>();
  a->announcerText->SetText("old");
  a->ShowAnnouncer();
  EXPECT_EQ(a->announcerText->GetText(), "");
}

// The button accepts clicks only when fully shown. An animated show enables it after the timeline
// ends, an immediate show enables it at once, and a hide disables it straight away even when
// animated.
TEST_F(WidgetsTest, AnimatedButtonIsClickableOnlyOnceShown) {
  platform::GameObject* o = platform::GameObject::Create("button");
  auto* w = o->AddComponent<UIAnimatedButtonWrapper>();
  w->button = o->AddComponent<platform::Button>();
  w->showTween = MakeTimeline(*o, "show", 0.2f);
  w->Hide(true);
  EXPECT_FALSE(w->button->Interactable());
  EXPECT_FLOAT_EQ(w->CurrentShowTime(), 0.0f);
  w->Show(false);
  EXPECT_FALSE(w->button->Interactable());
  RunFor(0.5f);
  EXPECT_TRUE(w->button->Interactable());
  w->Hide(false);
  EXPECT_FALSE(w->button->Interactable());
  w->Show(true);
  EXPECT_TRUE(w->button->Interactable());
  EXPECT_FLOAT_EQ(w->CurrentShowTime(), 0.2f);
}

class Panel : public BasePanel {
  PLATFORM_COMPONENT(Panel)

 public:
  Panel() = default;
  Panel(const Panel&) = default;
};

// Sets the two timelines by hand to separate their effects on IsShown. The panel is hidden only
// with the show timeline at its beginning and the hide timeline at its end.
TEST_F(WidgetsTest, PanelIsShownByEitherTimeline) {
  platform::GameObject* o = platform::GameObject::Create("panel");
  auto* p = o->AddComponent<Panel>();
  p->showAnimation = MakeTimeline(*o, "show", 0.2f);
  p->hideAnimation = MakeTimeline(*o, "hide", 0.2f);
  p->showAnimation->SetBeginState();
  p->hideAnimation->SetEndState();
  EXPECT_FALSE(p->IsShown());
  p->Show(true, false);
  EXPECT_TRUE(p->IsShown());
  p->showAnimation->SetBeginState();
  // With both timelines at their beginning the panel still counts as shown, because the hide
  // timeline has not run.
  p->hideAnimation->SetBeginState();
  EXPECT_TRUE(p->IsShown());
  p->Hide(false, true);
  RunFor(0.5f);
  // Puts the show timeline back to its beginning, so the result rests on the hide timeline having
  // finished its 0.2 seconds.
  p->showAnimation->SetBeginState();
  EXPECT_FALSE(p->IsShown());
}

}  // namespace
