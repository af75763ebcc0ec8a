/*
 * Checks the built panels in two ways. The first fixture puts them on a bare cooking screen and
 * looks at the list and its references. The second registers the real UI templates with the panels
 * added, runs frames and sends touches, so that layout, raycasts and button handlers are tried
 * together. The screen point helpers serve here to find where to touch.
 */
#include "app/game_main/stage_panels.h"

#include <gtest/gtest.h>

#include "app/game_main/screen_points.h"
#include "cutting/cutting_board_level_stage.h"
#include "platform/input/input.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "ui/cutting_progress_bar.h"
#include "ui/game_screen.h"
#include "ui/gui_manager.h"
#include "ui/panels/ui_frying_pan_level_stage.h"
#include "ui/panels/ui_level_stages.h"
#include "ui/screen_manager.h"
#include "ui/ui_animated_button_wrapper.h"
#include "ui/ui_templates.h"
#include "ui/ui_test_support.h"

namespace game_main {
namespace {

using platform::GameObject;

class StagePanelsTest : public platform::EngineFixture {
 protected:
  StagePanelsTest() {
    GameObject* o = GameObject::Create("GameScreen");
    screen = o->AddComponent<GameScreen>();
    // The root is created before the panels are added, because AddStagePanels looks it up and does
    // not make it.
    GameObject::Create("Panels", &o->GetTransform());
    AddStagePanels(*screen);
  }
  GameScreen* screen = nullptr;
};

TEST_F(StagePanelsTest, TheCookingScreenHasOnePanelPerStageKind) {
  // Fifteen kinds, with one panel wanted for each. Together with the size check at the end this
  // also rules out an empty entry or a panel of a kind not listed here.
  for (int kind : {1, 2, 3, 4, 10, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}) {
    int panels = 0;
    for (const auto& panel : screen->uiLevelStages) {
      if (panel && static_cast<int>(panel->StageType()) == kind) ++panels;
    }
    EXPECT_EQ(panels, 1) << "stage kind " << kind;
  }
  EXPECT_EQ(screen->uiLevelStages.size(), 15u);
}

TEST_F(StagePanelsTest, TheFryingPanPanelHasItsBarAndEveryHint) {
  const UIFryingPanLevelStage* pan = nullptr;
  // Found by its type, so this test does not depend on the order in which the panels were added.
  for (const auto& panel : screen->uiLevelStages) {
    if (auto* p = dynamic_cast<const UIFryingPanLevelStage*>(panel.Get())) pan = p;
  }
  ASSERT_NE(pan, nullptr);
  EXPECT_TRUE(pan->progressBarShowAnimation && pan->progressBarHideAnimation && pan->showTitle &&
              pan->hideTitle && pan->tapToPlayShowAnimation && pan->tapToPlayHideAnimation);
  EXPECT_TRUE(pan->progressBar && pan->beforeCorrectSpace && pan->correctSpace &&
              pan->progressBarRectTransform && pan->cursor);
  // Goes through HintEffect and not the fields, so an effect stored but not reachable by its event
  // kind would fail too.
  for (auto type :
       {QuickTimeEventType::SwipeUp, QuickTimeEventType::SwipeRight, QuickTimeEventType::SwipeLeft,
        QuickTimeEventType::SwipeDown, QuickTimeEventType::Tap}) {
    EXPECT_NE(pan->HintEffect(type), nullptr) << static_cast<int>(type);
  }
}

// The running stage as the cooking screen sees it, over a real stage component.
class BoardView : public ui_testing::FakeStage {
 public:
  // Reports the cutting board kind, by which the screen picks the panel. The board is borrowed and
  // has to outlive the view.
  explicit BoardView(platform::Component* board)
      : FakeStage(LevelStageType::CuttingBoardStage), board(board) {}
  // Hands out the real component, so the panel binds to an actual board while the rest of the
  // stage is faked.
  platform::Component* StageComponent() const override { return board; }
  platform::Component* board;
};

// A raycast may return a child of the object, so the parents are climbed. A miss, passed as null,
// is never inside.
bool Inside(const platform::Graphic* hit, const GameObject& o) {
  for (const platform::Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
    if (&t->GetGameObject() == &o) return true;
  }
  return false;
}

class StagePanelsTouchTest : public ui_testing::UiFixture {
 protected:
  StagePanelsTouchTest() {
    // The extender is set before the templates are registered and the root is instantiated, so the
    // cooking screen made from them comes with the panels.
    UiTemplates::SetGameScreenExtender([](GameScreen& screen) { AddStagePanels(screen); });
    UiTemplates::RegisterAll();
    platform::Instantiate(*platform::TemplateRegistry::Find(UiTemplates::UI_ROOT));
  }
  // A frame runs between press and release, so the event system sees them as two steps, and
  // another runs after the release for the click to be handled.
  void Tap(platform::Vector2 at) {
    platform::Input::PointerDown(0, at);
    RunFrames(1);
    platform::Input::PointerUp(0, at);
    RunFrames(1);
  }

  ui_testing::FakeGameFlow flow;
};

// The board's panel shows its own button once the first star is reached; a finger on it must
// reach its handler (the panel's fade group must not swallow the touch), and the panel must not
// take the touches meant for the cooking screen's touch area.
TEST_F(StagePanelsTouchTest, ATouchOnTheBoardPanelsShownButtonRunsItsHandler) {
  auto* board = GameObject::Create("Board")->AddComponent<CuttingBoardLevelStage>();
  BoardView stage(board);
  ui_testing::FakeLevel level;
  // The level is in place before the screen is shown, and the stage follows only once the screen
  // is up, as it would during play.
  flow.level.SetValue(&level);
  GUIManager::ShowScreen(CustomUI::ScreenType::GameScreen);
  RunFor(0.5f);
  auto* game = dynamic_cast<GameScreen*>(GUIManager::Instance()->ScreenManager()->ActualScreen());
  ASSERT_NE(game, nullptr);
  level.stage.SetValue(&stage);
  // The state changes after the stage is set, so the panel meets Starting on a stage it can
  // already see. The half second that follows outlasts the panel's fade of 0.25.
  stage.state.SetValue(LevelBehaviourState::Starting);
  RunFor(0.5f);
  UICuttingBoardLevelStage* panel = nullptr;
  for (const auto& p : game->uiLevelStages) {
    if (auto* b = dynamic_cast<UICuttingBoardLevelStage*>(p.Get())) panel = b;
  }
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->BoundStage(), board);
  ASSERT_NE(panel->progressBar.Get(), nullptr);
  EXPECT_EQ(panel->progressBar->StarInfos().size(), board->CuttingProgressInfos().size());
  UIAnimatedButtonWrapper* button = panel->nextStageButton.Get();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(Pressable(button), nullptr) << "hidden until the first star";

  // Sets the board's flag directly in place of cutting up to the first star. The wait is twice the
  // button's pop-in time, so it has reached full size when touched.
  board->IsMinCuttingProgressReached().SetValue(true);
  RunFor(0.5f);
  ASSERT_NE(Pressable(button), nullptr);
  const platform::Vector2 at = ScreenPointOf(*button->button);
  // The anchor is at 0.22 of the height and the limit at 0.5 * 0.6 = 0.3 of it, so the right place
  // passes while a button left at the centre would fail.
  EXPECT_LT(at.y, ScreenCentre().y * 0.6f) << "laid out at its anchor";
  EXPECT_TRUE(Inside(platform::EventSystem::RaycastTopMost(at), button->GetGameObject()));
  // The flag has to be true before the tap; otherwise finding it false afterwards would prove
  // nothing about the handler.
  ASSERT_TRUE(panel->isProgressBarHideDelayRequired);
  Tap(at);
  EXPECT_FALSE(panel->isProgressBarHideDelayRequired) << "the handler did not run";

  // Away from the button the touch goes to the cooking screen's touch area.
  const platform::Vector2 centre = ScreenCentre();
  // The touch area is found by its object name, so renaming that object in the template breaks
  // this check.
  platform::Transform* area = game->GetGameObject().GetTransform().Find("Joystick");
  ASSERT_NE(area, nullptr);
  const platform::Graphic* top = platform::EventSystem::RaycastTopMost(centre);
  EXPECT_TRUE(Inside(top, area->GetGameObject())) << (top ? top->GetGameObject().Name() : "none");
}

}  // namespace
}  // namespace game_main
