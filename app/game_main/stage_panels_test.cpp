#include "app/game_main/stage_panels.h"

#include <gtest/gtest.h>

#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "ui/game_screen.h"
#include "ui/panels/ui_frying_pan_level_stage.h"

namespace game_main {
namespace {

using platform::GameObject;

class StagePanelsTest : public platform::EngineFixture {
 protected:
  StagePanelsTest() {
    GameObject* o = GameObject::Create("GameScreen");
    screen = o->AddComponent<GameScreen>();
    GameObject::Create("Panels", &o->GetTransform());
    AddStagePanels(*screen);
  }
  GameScreen* screen = nullptr;
};

TEST_F(StagePanelsTest, TheCookingScreenHasOnePanelPerStageKind) {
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
  for (const auto& panel : screen->uiLevelStages) {
    if (auto* p = dynamic_cast<const UIFryingPanLevelStage*>(panel.Get())) pan = p;
  }
  ASSERT_NE(pan, nullptr);
  EXPECT_TRUE(pan->progressBarShowAnimation && pan->progressBarHideAnimation && pan->showTitle &&
              pan->hideTitle && pan->tapToPlayShowAnimation && pan->tapToPlayHideAnimation);
  EXPECT_TRUE(pan->progressBar && pan->beforeCorrectSpace && pan->correctSpace &&
              pan->progressBarRectTransform && pan->cursor);
  for (auto type :
       {QuickTimeEventType::SwipeUp, QuickTimeEventType::SwipeRight, QuickTimeEventType::SwipeLeft,
        QuickTimeEventType::SwipeDown, QuickTimeEventType::Tap}) {
    EXPECT_NE(pan->HintEffect(type), nullptr) << static_cast<int>(type);
  }
}

}  // namespace
}  // namespace game_main
