/*
 * Checks the stage panels against live timelines, stage components and joystick touches. A test
 * assigns timelines to a panel, binds a stage to it with SetLevelStage, raises events or moves
 * observable values by hand, and then reads which timeline plays. Time passes only through
 * RunFrames and RunFor, so a delay is pinned by looking just before and just after it is due. The
 * cutting board tests share a fixture that builds one fully wired panel and can bind it to several
 * boards in turn.
 */
#include "ui/panels/ui_level_stages.h"

#include <gtest/gtest.h>

#include "cutting/cutting_board_level_stage.h"
#include "stages/fridge/fridge_level_stage.h"
#include "stages/fridge/ingredients_spawn_controller.h"
#include "stages/mixing/blender.h"
#include "stages/mixing/liquid_controller.h"
#include "ui/announcer_controller.h"
#include "ui/game_screen.h"
#include "ui/joystick_event_source.h"
#include "ui/panels/panel_test_support.h"
#include "ui/ui_animated_button_wrapper.h"
#include "ui/ui_test_support.h"

namespace {

using namespace panel_testing;

TEST_F(PanelTest, ImmediateShowLeavesTheTimelineAndImmediateHideReallyHides) {
  auto* panel = Panel<UIBowlLevelStage>();
  panel->showAnimation = MakeTimeline(panel->GetGameObject(), "show", 0.2f);
  panel->hideAnimation = MakeTimeline(panel->GetGameObject(), "hide", 0.2f);
  RunFrames(1);
  // The state is compared with this earlier reading, so the test holds whatever state the timeline
  // rests in after its first frame.
  const MTweenState before = panel->showAnimation->CurrentState();
  int shown = 0;
  panel->Show(true, [&] { ++shown; });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(panel->showAnimation->CurrentState(), before);
  int hidden = 0;
  panel->Hide(true, [&] { ++hidden; });
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(panel->hideAnimation->CurrentState(), MTweenState::EndState);
}

TEST_F(PanelTest, TheTapHintHidesAtTheFirstTouchOnly) {
  auto* panel = Panel<UIBlenderLevelStage>();
  TapTimelines(panel);
  RunFrames(1);
  // The stage reports the blender type but carries no component, so a matching type alone is not
  // enough to bind. The hint below still works with nothing bound.
  ComponentStage other(LevelStageType::BlenderStage, nullptr);
  panel->SetLevelStage(&other);  // not a blender stage: ignored
  EXPECT_EQ(panel->BoundStage(), nullptr);
  panel->Show(false, nullptr);
  EXPECT_TRUE(Playing(panel->tapToPlayShowAnimation.Get()));
  touch->down.Raise({});
  EXPECT_TRUE(Playing(panel->tapToPlayHideAnimation.Get()));
  // Rewinding makes a second start visible: if the next touch played the timeline again, it would
  // leave BeginState.
  panel->tapToPlayHideAnimation->SetBeginState();
  touch->down.Raise({});
  EXPECT_EQ(panel->tapToPlayHideAnimation->CurrentState(), MTweenState::BeginState);
}

TEST_F(PanelTest, TheBlenderVerdictCountsTheBandsEndsAsCorrect) {
  GameObject* o = GameObject::Create("Blender");
  auto* blender = o->AddComponent<Blender>();
  EXPECT_FALSE(blender->IsFillCorrect()) << "no liquid";
  auto* liquid = GameObject::Create("Liquid", &o->GetTransform())->AddComponent<LiquidController>();
  liquid->maxFillAmount = {0.0f, 1.0f};
  blender->liquidController = liquid;
  blender->correctSpaceFactor = {0.5f, 0.7f};
  struct Case {
    float fill;
    bool correct;
  } cases[] = {{0.5f, true}, {0.7f, true}, {0.6f, true}, {0.7001f, false}, {0.4999f, false}};
  // The outer cases sit 0.0001 beyond the band of 0.5 to 0.7, so even a small tolerance at either
  // end would fail here.
  for (const Case& c : cases) {
    liquid->SetFillAmount(c.fill);
    EXPECT_EQ(blender->IsFillCorrect(), c.correct) << c.fill;
  }
}

TEST_F(PanelTest, TheFridgeTutorialHandShowsOnlyOnTheFirstLevelUntilTheFirstSpawn) {
  // Level numbers count from zero: 0 is the first level and 3 a later one. Each pass builds its
  // own panel and fridge.
  for (int levelNumber : {3, 0}) {
    SCOPED_TRACE(levelNumber);
    flow.levelNumber = levelNumber;
    auto* panel = Panel<UIFridgeLevelStage>();
    panel->tutorialHandShowAnimation = MakeTimeline(panel->GetGameObject(), "handShow", 0.3f);
    panel->tutorialHandHideAnimation = MakeTimeline(panel->GetGameObject(), "handHide", 0.3f);
    RunFrames(1);
    auto* fridge = GameObject::Create("Fridge")->AddComponent<FridgeLevelStage>();
    ComponentStage stage(LevelStageType::Fridge, fridge);
    panel->SetLevelStage(&stage);
    EXPECT_EQ(panel->BoundStage(), fridge);
    panel->Show(false, nullptr);
    // Both play checks expect true on level 0 and false on level 3, so a hand that was never shown
    // must not be hidden either.
    EXPECT_EQ(Playing(panel->tutorialHandShowAnimation.Get()), levelNumber == 0);
    IngredientsSpawnController::OnIngredientStartSpawn().Raise();
    EXPECT_EQ(Playing(panel->tutorialHandHideAnimation.Get()), levelNumber == 0);
    panel->tutorialHandHideAnimation->SetBeginState();
    IngredientsSpawnController::OnIngredientStartSpawn().Raise();
    EXPECT_EQ(panel->tutorialHandHideAnimation->CurrentState(), MTweenState::BeginState)
        << "only the first spawn";
  }
}

class CuttingBoardPanelTest : public PanelTest {
 protected:
  // Every test gets a new panel. The timelines and the button are assigned before the first frame
  // runs, and showDelay is set here so that the timing test does not rest on the panel's default.
  CuttingBoardPanelTest() {
    panel = Panel<UICuttingBoardLevelStage>();
    TapTimelines(panel);
    GameObject& o = panel->GetGameObject();
    panel->showProgressBar = MakeTimeline(o, "barShow", 0.2f);
    panel->hideProgressBar = MakeTimeline(o, "barHide", 0.2f);
    panel->showTitle = MakeTimeline(o, "titleShow", 0.2f);
    panel->hideTitle = MakeTimeline(o, "titleHide", 0.2f);
    panel->showDelay = 0.3f;
    GameObject* next = GameObject::Create("next", &o.GetTransform());
    auto* wrapper = next->AddComponent<UIAnimatedButtonWrapper>();
    wrapper->button = next->AddComponent<platform::Button>();
    wrapper->showTween = MakeTimeline(*next, "show", 0.1f);
    panel->nextStageButton = wrapper;
    RunFrames(1);
  }
  // Makes a board and binds the panel to it without showing the panel. SetLevelStage takes a plain
  // pointer, so the views list keeps each stage wrapper alive, at a fixed address even when the
  // list grows. A second call replaces the first binding.
  CuttingBoardLevelStage* Board() {
    auto* board = GameObject::Create("Board")->AddComponent<CuttingBoardLevelStage>();
    views.push_back(std::make_unique<ComponentStage>(LevelStageType::CuttingBoardStage, board));
    panel->SetLevelStage(views.back().get());
    return board;
  }

  UICuttingBoardLevelStage* panel = nullptr;
  std::vector<std::unique_ptr<ComponentStage>> views;
};

TEST_F(CuttingBoardPanelTest, TheBarComesAfterItsDelayAndTheSuccessWaitsHalfASecond) {
  CuttingBoardLevelStage* board = Board();
  // Entering Cut starts the 0.3 s bar delay: the checks fall at about 0.25 s and 0.35 s.
  board->CurrentStageState().SetValue(CuttingBoardLevelStageState::Cut);
  RunFor(0.25f);
  EXPECT_FALSE(Playing(panel->showProgressBar.Get()));
  RunFor(0.1f);
  EXPECT_TRUE(Playing(panel->showProgressBar.Get()));
  // Success waits for successMessageShowDelay, left at its default of 0.5 s, so it is absent at
  // 0.45 s and present at 0.55 s.
  board->OnCuttingComplete().Raise();
  RunFor(0.45f);
  EXPECT_FALSE(Success());
  RunFor(0.1f);
  EXPECT_TRUE(Success());
  // The hide delay counts from CleanBoard, not from the end of cutting: 0.55 s have already passed
  // since completion, yet the bar must stay for another 0.5 s.
  board->CurrentStageState().SetValue(CuttingBoardLevelStageState::CleanBoard);
  RunFor(0.45f);
  EXPECT_FALSE(Playing(panel->hideProgressBar.Get()));
  RunFor(0.1f);
  EXPECT_TRUE(Playing(panel->hideProgressBar.Get()));
}

TEST_F(CuttingBoardPanelTest, TheNextStageButtonMakesTheSuccessComeAtOnceForEachBoard) {
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    CuttingBoardLevelStage* board = Board();
    board->IsMinCuttingProgressReached().SetValue(true);
    // Long enough for the button's 0.1 s show tween to finish before the button is checked.
    RunFor(0.2f);
    ASSERT_TRUE(panel->nextStageButton->button->IsInteractable());
    panel->nextStageButton->OnClick().Raise();
    EXPECT_FALSE(panel->isProgressBarHideDelayRequired);
    board->OnCuttingComplete().Raise();
    RunFrames(2);
    EXPECT_TRUE(Success()) << "no delay after the button";
    RunFor(0.5f);
  }
}

TEST_F(CuttingBoardPanelTest, ASecondBoardDoesNotAddASecondSetAndTheFirstIsNeverCalled) {
  CuttingBoardLevelStage* first = Board();
  platform::Handle<CuttingBoardLevelStage> firstHandle(first);
  CuttingBoardLevelStage* second = Board();
  // The first board is still alive here, so silence proves that the new binding dropped its
  // listeners. The one second wait is twice the success delay, which rules out a message that is
  // merely late.
  first->OnCuttingComplete().Raise();
  RunFor(1.0f);
  EXPECT_FALSE(Success()) << "the old board's events no longer reach the panel";
  platform::Destroy(&first->GetGameObject());
  RunFrames(1);
  second->OnCuttingComplete().Raise();
  RunFor(1.0f);
  EXPECT_TRUE(Success());
}

}  // namespace
