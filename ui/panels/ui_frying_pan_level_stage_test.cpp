/*
 * Drives a frying-pan panel against stages built on a test rig and judges it by what shows on
 * screen: which announcers and hint effects play, and where the bars and the cursor stand. The
 * fixture wires one panel and three announcers by hand; NewStage then adds a stage, binds and
 * shows the panel, and starts the stage, which picks its strategy from the recipe step. The tests
 * then run time forward, press, or raise a strategy's events directly, and read the result through
 * Shown and PlayingHints. Messages last for a while, so a test calls Settle before it expects the
 * next one.
 */
#include "ui/panels/ui_frying_pan_level_stage.h"

#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "stages/pan/frying_pan_level_stage.h"
#include "stages/pan/pan_test_rig.h"
#include "ui/panels/panel_test_support.h"
#include "ui/ui_progress_bar.h"

namespace {

using namespace panel_testing;
using R = PanControllerStrategy4::QTEResult;

// The cooking screen's view of a real stage.
class LiveStage : public IUIStage {
 public:
  // Adapts a stage to the interface the panel binds to, holding it by plain pointer, so the stage
  // must outlive every call made through the view.
  explicit LiveStage(LevelStage* s) : stage(s) {}
  LevelStageType StageType() const override { return stage->StageType(); }
  platform::Subscription SubscribeState(std::function<void(LevelBehaviourState)> o) override {
    return stage->CurrentState().Subscribe(
        [o = std::move(o)](const LevelBehaviourState& s) { o(s); });
  }
  platform::Subscription SubscribeProgress(std::function<void(float)> o) override {
    return stage->StageProgress().Subscribe([o = std::move(o)](const float& p) { o(p); });
  }
  // Hands out the stage itself, which is what lets the panel find the concrete frying-pan class
  // behind the interface.
  platform::Component* StageComponent() const override { return stage; }
  LevelStage* stage;
};

// The three announcers are compared as one value, so expecting one message also proves that the
// other two are silent.
struct Messages {
  bool success, fail, fryingPanFail;
  friend bool operator==(const Messages&, const Messages&) = default;
};
std::ostream& operator<<(std::ostream& os, const Messages& m) {
  return os << "{success " << m.success << ", fail " << m.fail << ", frying-pan fail "
            << m.fryingPanFail << "}";
}

// Keeps alive what a stage and the panel are handed as raw pointers: the recipe step and the view.
// The stage component belongs to its game object, so a test can destroy it while this record
// stays.
struct Stage {
  FryingPanLevelStage* stage = nullptr;
  pan_test::Rig rig;
  std::unique_ptr<LiveStage> view;
  std::unique_ptr<FryingPanRecipeStage> step;
};

class FryingPanPanelTest : public PanelTest {
 protected:
  // Every reference of the panel is set here, so the tests can dereference them without checks.
  FryingPanPanelTest() {
    GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
    GameObject& screenObject = screen->GetGameObject();
    screen->successAnnouncerController = Announcer(screenObject, "success", true);
    screen->failAnnouncerController = Announcer(screenObject, "fail", true);
    screen->fryingPanFailAnnouncerController = Announcer(screenObject, "panFail", true);
    panel = Panel<UIFryingPanLevelStage>();
    TapTimelines(panel);
    GameObject& o = panel->GetGameObject();
    panel->progressBarShowAnimation = MakeTimeline(o, "barShow", 0.2f);
    panel->progressBarHideAnimation = MakeTimeline(o, "barHide", 0.2f);
    panel->showTitle = MakeTimeline(o, "titleShow", 0.2f);
    panel->hideTitle = MakeTimeline(o, "titleHide", 0.2f);
    panel->progressBar = Fill(o, "Bar");
    panel->beforeCorrectSpace = Fill(o, "BeforeCorrect");
    panel->correctSpace = Fill(o, "Correct");
    // The swinging-bar test depends on this width: the cursor's travel is 600 wide and centred,
    // from -300 to 300.
    panel->progressBarRectTransform = Rect(o, "BarRect", 600.0f);
    panel->cursor = Rect(o, "Cursor", 10.0f);
    panel->tapQuickTimeEvent = Effect(o, "tap");
    panel->swipeDownQuickTimeEvent = Effect(o, "down");
    panel->swipeLeftQuickTimeEvent = Effect(o, "left");
    panel->swipeRightQuickTimeEvent = Effect(o, "right");
    panel->swipeUpQuickTimeEvent = Effect(o, "up");
    RunFrames(1);
  }
  // Builds a bar whose range is the whole of 0 to 1, so the fill amount read back equals the
  // progress passed in and tests can compare the two directly.
  static UIProgressBar* Fill(GameObject& parent, const char* name) {
    GameObject* o = GameObject::Create(name, &parent.GetTransform());
    auto* image = o->AddComponent<platform::Image>();
    image->SetType(platform::Image::Type::kFilled);
    auto* bar = o->AddComponent<UIProgressBar>();
    bar->progressBar = image;
    bar->minFill = 0.0f;
    bar->maxFill = 1.0f;
    return bar;
  }
  static platform::RectTransform* Rect(GameObject& parent, const char* name, float width) {
    auto* rect =
        GameObject::Create(name, &parent.GetTransform())->AddComponent<platform::RectTransform>();
    rect->SetSizeDelta({width, 40.0f});
    return rect;
  }
  // The effect is kept from starting on its own and stopped as well, so one found playing can only
  // have been started by a hint.
  static platform::ParticleSystem* Effect(GameObject& parent, const char* name) {
    auto* effect =
        GameObject::Create(name, &parent.GetTransform())->AddComponent<platform::ParticleSystem>();
    effect->playOnAwake = false;
    effect->Stop();
    return effect;
  }

  // A frying-pan stage on its own rig, initialised with `step` and bound to the panel as the
  // cooking screen binds it (before the start); started when `start` is set.
  Stage& NewStage(std::unique_ptr<FryingPanRecipeStage> step, bool start = true) {
    auto s = std::make_unique<Stage>();
    GameObject* root = GameObject::Create("FryingPan");
    s->stage = root->AddComponent<FryingPanLevelStage>();
    s->rig = pan_test::BuildRig(root);
    s->stage->panController = s->rig.controller;
    s->stage->SetTablewareContainer(s->rig.pan);
    s->stage->finalPanTransform = &GameObject::Create("Hob", &root->GetTransform())->GetTransform();
    // The tests count this move in their waits: nothing is queued or swings until these 0.1
    // seconds are over.
    s->stage->translateSettingsToFinalPanTransform.duration = 0.1f;
    // Ownership moves into the record before Initialize, because the stage receives only the raw
    // pointer.
    s->step = std::move(step);
    s->stage->Initialize(nullptr, nullptr, s->step.get(), nullptr, nullptr);
    s->view = std::make_unique<LiveStage>(s->stage);
    // Binding precedes the start, so the strategy is still unchosen at this point and the panel
    // has to pick it up once the start has chosen it.
    panel->SetLevelStage(s->view.get());
    panel->Show(false, nullptr);
    if (start) s->stage->StartStage(nullptr, nullptr, [] {});
    // The vector holds pointers, so a reference returned earlier stays valid when another stage is
    // added and the vector grows.
    stages.push_back(std::move(s));
    return *stages.back();
  }
  static std::unique_ptr<FryingPanRecipeStage> Step() {
    return std::make_unique<FryingPanRecipeStage>();
  }
  Messages Shown() const {
    return {screen->successAnnouncerController->IsPlaying(),
            screen->failAnnouncerController->IsPlaying(),
            screen->fryingPanFailAnnouncerController->IsPlaying()};
  }
  // Lets the messages shown so far run out.
  void Settle() { RunFor(0.5f); }
  // Lists the playing effects in the fixed order of the loop. Comparing the whole list shows both
  // that the expected hint plays and that no other one does.
  std::vector<QuickTimeEventType> PlayingHints() const {
    std::vector<QuickTimeEventType> playing;
    for (auto t :
         {QuickTimeEventType::SwipeUp, QuickTimeEventType::SwipeRight,
          QuickTimeEventType::SwipeLeft, QuickTimeEventType::SwipeDown, QuickTimeEventType::Tap}) {
      if (panel->HintEffect(t)->IsPlaying()) playing.push_back(t);
    }
    return playing;
  }

  UIFryingPanLevelStage* panel = nullptr;
  std::vector<std::unique_ptr<Stage>> stages;
};

constexpr Messages NONE{false, false, false};
constexpr Messages SUCCESS{true, false, false};
constexpr Messages FAIL{false, true, false};
constexpr Messages PAN_FAIL{false, false, true};

// Subscribes events straight to the panel with no stage bound, which tests the hint apart from any
// strategy.
TEST_F(FryingPanPanelTest, EachEventKindPlaysItsOwnHintUntilItsResult) {
  struct Case {
    QuickTimeEventType type;
    bool completes;
  } cases[] = {{QuickTimeEventType::SwipeUp, true},
               {QuickTimeEventType::SwipeRight, false},
               {QuickTimeEventType::SwipeLeft, true},
               {QuickTimeEventType::SwipeDown, false},
               {QuickTimeEventType::Tap, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    QuickTimeEvent* event = pan_test::AddTemplate(panel->GetGameObject(), c.type);
    panel->SubscribeQuickTimeEvent(event);
    EXPECT_TRUE(PlayingHints().empty());
    // No frame runs between this start and the result below, so the five seconds cannot run out
    // and the event ends only as the case says.
    event->StartEvent(5.0f);
    EXPECT_EQ(PlayingHints(), std::vector<QuickTimeEventType>{c.type});
    if (c.completes) {
      event->CompleteEvent();
    } else {
      event->FailEvent();
    }
    EXPECT_TRUE(PlayingHints().empty());
    EXPECT_EQ(Shown(), c.completes ? SUCCESS : FAIL);
    // Without this wait the message of one case would still be playing when the next case reads
    // its own.
    Settle();
  }
  EXPECT_EQ(panel->HintEffect(QuickTimeEventType::None), nullptr);
}

TEST_F(FryingPanPanelTest, QueuedEventsGetHintsAndTheBarFollowsTheStage) {
  auto step = Step();
  // A single preset leaves no choice of sequence, so the order is known: swipe left, then tap,
  // each after a delay of 0.5 seconds.
  step->quickTimeEvents.quickTimeEventsPresets = {
      {{{QuickTimeEventType::SwipeLeft, 0.5f, 2.0f}, {QuickTimeEventType::Tap, 0.5f, 2.0f}}}};
  Stage& s = NewStage(std::move(step));
  ASSERT_EQ(s.stage->ChosenStrategy(), 1);
  EXPECT_TRUE(Playing(panel->progressBarShowAnimation.Get()));
  // The move takes 0.1 and the delay 0.5, so the event starts at about 0.6 and is running at 0.7.
  RunFor(0.7f);  // the pan's move, then the first delay
  QuickTimeEvent* left = s.rig.one->CurrentQuickTimeEvent();
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(PlayingHints(), std::vector<QuickTimeEventType>{QuickTimeEventType::SwipeLeft});
  // The progress counts delays that have passed: one of two equal delays gives 0.5, and both give
  // the 1.0 checked further down.
  EXPECT_NEAR(panel->progressBar->FillAmount(), 0.5f, 1e-4f) << "half the delays are over";
  left->CompleteEvent();
  EXPECT_EQ(Shown(), SUCCESS);
  EXPECT_TRUE(PlayingHints().empty());
  RunFor(0.6f);  // the tap's delay
  QuickTimeEvent* tap = s.rig.one->CurrentQuickTimeEvent();
  ASSERT_NE(tap, nullptr);
  EXPECT_EQ(PlayingHints(), std::vector<QuickTimeEventType>{QuickTimeEventType::Tap});
  EXPECT_NEAR(panel->progressBar->FillAmount(), 1.0f, 1e-4f);
  tap->FailEvent();
  EXPECT_EQ(Shown(), FAIL);
  EXPECT_TRUE(PlayingHints().empty());
}

// Runs one pair from start to end: a bar that swings, a press that judges it, then a tap event
// that a second press completes.
TEST_F(FryingPanPanelTest, TheSwingingBarMovesTheCursorAndItsEventHidesTheBar) {
  auto step = Step();
  step->useQuickTimeEventsPairs = true;
  QuickTimeEventsPairDesc pair;
  pair.releaseInTimeEventDesc.correctTimeDelay = 1.0f;
  pair.releaseInTimeEventDesc.correctTimeDuration = 1.0f;
  pair.releaseInTimeEventDesc.generalDuration = 4.0f;
  pair.quickTimeEvent = {QuickTimeEventType::Tap, 0.1f, 1.0f};
  step->quickTimeEventsPairs.quickTimeEventsPairsPresets = {{{pair}}};
  Stage& s = NewStage(std::move(step));
  ASSERT_EQ(s.stage->ChosenStrategy(), 3);
  // The wait is a little longer than the 0.1 second move, so the bar exists but has barely begun
  // to swing.
  RunFor(0.15f);  // the pan arrives; the first bar swings
  std::shared_ptr<ReleaseInTimeEvent> bar = s.rig.three->CurrentReleaseInTimeEvent().Value();
  ASSERT_TRUE(bar);
  EXPECT_TRUE(Playing(panel->progressBarShowAnimation.Get()));
  EXPECT_NEAR(panel->beforeCorrectSpace->FillAmount(), bar->RelativeCurvedCorrectTimeDelay(),
              1e-5f);
  EXPECT_NEAR(panel->correctSpace->FillAmount(), bar->RelativeCurvedCorrectTimeDuration(), 1e-5f);
  RunFor(0.5f);
  const float p = bar->RelativeCurvedProgress().Value();
  EXPECT_GT(p, 0.0f);
  // Progress 0 puts the cursor at the left edge, -300; 0.5 at the centre, 0; and 1 at the right
  // edge, 300. For example, 0.25 gives 150 - 300 = -150.
  EXPECT_NEAR(panel->cursor->GetTransform().LocalPosition().x, 600.0f * p - 300.0f, 1e-3f);
  s.rig.three->PointerDown({});  // judged: the pair's event is shown next
  EXPECT_TRUE(Playing(panel->progressBarHideAnimation.Get()));
  // Half a second does two things: it clears the message of the first press and takes the tap past
  // its delay of 0.1, so the next press finds it shown.
  Settle();
  s.rig.three->PointerDown({});  // a shown tap completes on the press
  EXPECT_EQ(Shown(), SUCCESS);
}

// Puts strategy two in charge by hand, after the stage has already started with its own choice,
// and feeds it one pair directly.
TEST_F(FryingPanPanelTest, TheHoldBarShowsItsWindowAndItsFill) {
  Stage& s = NewStage(Step());
  s.rig.controller->SetPanControllerStrategy(s.rig.two);
  panel->SetLevelStage(s.view.get());  // a late binding reads the strategy in charge
  QuickTimeEventsPairDesc pair;
  pair.releaseInTimeEventDesc.correctTimeDelay = 1.0f;
  pair.releaseInTimeEventDesc.correctTimeDuration = 0.5f;
  pair.releaseInTimeEventDesc.generalDuration = 2.0f;
  pair.quickTimeEvent = {QuickTimeEventType::SwipeUp, 0.1f, 1.0f};
  s.rig.two->SetQuickTimeEvents(s.rig.controller->QuickTimeEventsTemplates(), {pair},
                                &s.rig.controller->GetTransform());
  // Binding and starting may already have played this timeline. Rewinding it makes the check below
  // prove that the new fill bar started it.
  panel->progressBarShowAnimation->SetBeginState();
  s.rig.two->StartInteract();
  EXPECT_TRUE(Playing(panel->progressBarShowAnimation.Get()));
  // The first fill ends where the window opens, 1.0 / 2.0 = 0.5. The second ends where the window
  // closes, (1.0 + 0.5) / 2.0 = 0.75, so it covers the first and the window is the part between
  // them.
  EXPECT_NEAR(panel->beforeCorrectSpace->FillAmount(), 0.5f, 1e-5f);
  EXPECT_NEAR(panel->correctSpace->FillAmount(), 0.75f, 1e-5f);
  // No release follows, so the press is held through the half second in which the bar fills.
  s.rig.two->PointerDown({});
  RunFor(0.5f);
  std::shared_ptr<ReleaseInTimeEvent> bar = s.rig.two->CurrentReleaseInTimeEvent().Value();
  ASSERT_TRUE(bar);
  EXPECT_GT(bar->RelativeProgress().Value(), 0.0f);
  EXPECT_FLOAT_EQ(panel->progressBar->FillAmount(), bar->RelativeProgress().Value());
}

TEST_F(FryingPanPanelTest, MultiWindowResultsGiveTheirMessages) {
  auto step = Step();
  step->useMultiReleaseInTimeEventPairs = true;
  // One preset with nothing in it, so the only results are those the loop raises.
  step->multiReleaseInTimeEvents.multiReleaseInTimeEventsPresets = {{}};
  Stage& s = NewStage(std::move(step));
  ASSERT_EQ(s.stage->ChosenStrategy(), 4);
  struct Case {
    R result;
    bool isLastMissed;
    Messages shown;
  } cases[] = {
      {R::Success, false, SUCCESS}, {R::Fail, false, FAIL},       {R::MissOut, false, NONE},
      {R::None, false, NONE},       {R::Success, true, PAN_FAIL},  // the last window missed
      {R::Fail, true, PAN_FAIL},
  };
  for (const Case& c : cases) {
    // The trace number joins both inputs: the tens hold the result and the last digit the missed
    // flag.
    SCOPED_TRACE(static_cast<int>(c.result) * 10 + c.isLastMissed);
    // The missed flag outranks the result: a success that comes with it still gives the frying-pan
    // fail.
    s.rig.four->OnActionEvent().Raise(c.result, c.isLastMissed);
    EXPECT_EQ(Shown(), c.shown);
    Settle();
  }
}

// Each pass builds a new stage on the same panel, so the second pass also runs after a rebinding.
TEST_F(FryingPanPanelTest, TheHeatTimersEndGivesItsMessage) {
  using C = PanControllerStrategy5Timer::CompleteState;
  for (auto [end, shown] :
       {std::pair{C::CorrectComplete, SUCCESS}, std::pair{C::IncorrectComplete, PAN_FAIL}}) {
    SCOPED_TRACE(static_cast<int>(end));
    auto step = Step();
    step->useNewQTE = true;
    Stage& s = NewStage(std::move(step));
    ASSERT_EQ(s.stage->ChosenStrategy(), 5);
    EXPECT_FALSE(Playing(panel->progressBarShowAnimation.Get())) << "the heat has its own bar";
    // Setting the end state directly avoids waiting for the heat and picks the outcome exactly.
    s.rig.five->Timer()->CurrentCompleteState().SetValue(end);
    EXPECT_EQ(Shown(), shown);
    Settle();
  }
}

// Keeps two stages alive at once, so a listener left on the first would show up as a message.
TEST_F(FryingPanPanelTest, ASecondStageReplacesTheFirstsListenersAndHidingEndsThem) {
  auto multi = [] {
    auto step = Step();
    step->useMultiReleaseInTimeEventPairs = true;
    step->multiReleaseInTimeEvents.multiReleaseInTimeEventsPresets = {{}};
    return step;
  };
  Stage& first = NewStage(multi());
  PanControllerStrategy4* firstFour = first.rig.four;
  Stage& second = NewStage(multi());
  firstFour->OnActionEvent().Raise(R::Fail, false);
  EXPECT_EQ(Shown(), NONE) << "the first stage no longer reaches the panel";
  // Destroying the first stage after the rebinding must leave the second one's listeners working.
  platform::Destroy(&first.stage->GetGameObject());
  RunFrames(1);
  second.rig.four->OnActionEvent().Raise(R::Fail, false);
  EXPECT_EQ(Shown(), FAIL) << "one message: one set of listeners";
  Settle();
  second.stage->StageProgress().SetValue(0.4f);
  EXPECT_NEAR(panel->progressBar->FillAmount(), 0.4f, 1e-5f);
  panel->Hide(false, nullptr);
  // No frame has run since the hide, so this shows that the listeners end with the call itself and
  // not with the hide animation. The bar keeps the 0.4 it had.
  second.rig.four->OnActionEvent().Raise(R::Fail, false);
  second.stage->StageProgress().SetValue(0.8f);
  EXPECT_EQ(Shown(), NONE);
  EXPECT_NEAR(panel->progressBar->FillAmount(), 0.4f, 1e-5f);
}

TEST_F(FryingPanPanelTest, AnotherStageClassStillFeedsTheBarAndAnImmediateHideHides) {
  // This stage has no component behind it, so no frying-pan stage is found, yet its progress still
  // arrives through the interface.
  ComponentStage other(LevelStageType::FryingPanStage, nullptr);
  panel->SetLevelStage(&other);
  EXPECT_EQ(panel->BoundStage(), nullptr);
  other.progress.SetValue(0.3f);
  EXPECT_NEAR(panel->progressBar->FillAmount(), 0.3f, 1e-5f);
  panel->Show(false, nullptr);
  EXPECT_TRUE(Playing(panel->showTitle.Get()));
  // Sets the bar's show going, so that the immediate hide has a running timeline to overrule.
  panel->progressBarShowAnimation->PlayForwardFromStart();
  panel->Hide(true, nullptr);
  EXPECT_EQ(panel->progressBarHideAnimation->CurrentState(), MTweenState::EndState);
  EXPECT_EQ(panel->hideTitle->CurrentState(), MTweenState::EndState);
  panel->Show(false, nullptr);
  panel->Hide(false, nullptr);
  // The immediate hide above left this timeline at its end, so finding it playing proves that the
  // animated hide started it again.
  EXPECT_TRUE(Playing(panel->hideTitle.Get()));
}

}  // namespace
