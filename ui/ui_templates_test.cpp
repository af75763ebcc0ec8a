/*
 * Drives the real UI templates the way a player would: the UI root is instantiated, screens are
 * switched and taps arrive through simulated input. The fixture registers the templates and builds
 * the root for each test, with a scripted game flow supplying the level, coins and results. The
 * road test sets that flow's fields, shows a screen, lets engine time run, and then reads the
 * labels and the calls the flow recorded. Time has to run between the steps, because transitions
 * and counters advance frame by frame.
 */
#include "ui/ui_templates.h"

#include <gtest/gtest.h>

#include "foundation/pool/pool_manager.h"
#include "platform/input/input.h"
#include "platform/scene/template_registry.h"
#include "ui/customer_screen.h"
#include "ui/default_result_screen.h"
#include "ui/game_screen.h"
#include "ui/rate_us_popup.h"
#include "ui/recipe_emoji.h"
#include "ui/ui_animated_button_wrapper.h"
#include "ui/ui_shared_objects.h"
#include "ui/ui_test_support.h"
#include "ui/ui_value_counter.h"

namespace {

using CustomUI::ScreenType;

class UiTemplatesTest : public ui_testing::UiFixture {
 protected:
  // Members are constructed before this body runs, so `flow` has already installed itself in
  // UIGameServices when the root's components are created.
  UiTemplatesTest() {
    UiTemplates::RegisterAll();
    platform::GameObject* templ = platform::TemplateRegistry::Find(UiTemplates::UI_ROOT);
    root = platform::Instantiate(*templ);
  }
  CustomUI::ScreenManager* Screens() { return GUIManager::Instance()->ScreenManager(); }
  // Press and release each get a frame of their own, so the press is processed before the release
  // arrives.
  void Tap(platform::Vector2 at) {
    platform::Input::PointerDown(0, at);
    RunFrames(1);
    platform::Input::PointerUp(0, at);
    RunFrames(1);
  }
  // Converts through the root's canvas, so the object has to be laid out under that canvas.
  platform::Vector2 ScreenPointOf(platform::GameObject& o) {
    return root->GetComponent<platform::Canvas>()->WorldToScreenPoint(o.GetTransform().Position());
  }

  ui_testing::FakeGameFlow flow;
  platform::GameObject* root = nullptr;
};

TEST_F(UiTemplatesTest, RootWiresEveryManager) {
  GUIManager* gui = GUIManager::InstanceIfExist();
  ASSERT_NE(gui, nullptr);
  ASSERT_NE(gui->ScreenManager(), nullptr);
  ASSERT_NE(gui->PopupManager(), nullptr);
  ASSERT_NE(gui->InputDispatcher(), nullptr);
  // One entry for each of the five screen names declared in UiTemplates.
  EXPECT_EQ(Screens()->screens.size(), 5u);
  platform::Component* rateUs = Screens()->rateUsPopup.Get();
  ASSERT_NE(dynamic_cast<RateUsPopupNew*>(rateUs), nullptr);
  EXPECT_FALSE(rateUs->GetGameObject().ActiveSelf()) << "inactive while closed";
  ASSERT_NE(Screens()->UiSharedObjects(), nullptr);
  ASSERT_NE(Screens()->CoinsCollectEffect(), nullptr);
  EXPECT_EQ(PopupManager::InstanceIfExist(), gui->PopupManager());
}

TEST_F(UiTemplatesTest, OneCustomerRoadThroughTheScreens) {
  // The flow counts levels from zero while the order labels count from one, so 4 reads "5" on both
  // the customer and the result screen.
  flow.levelNumber = 4;
  flow.coins = 50;
  flow.day = UIDayInfo{1, 3, 0};
  flow.results = {UILevelResult{CustomerReactionType::Happy, 6, 0.7f}};
  flow.thresholds = {{0.4f, CustomerReactionType::Sad, 1.0f},
                     {0.8f, CustomerReactionType::Happy, 1.5f},
                     {1.0f, CustomerReactionType::VeryHappy, 2.0f}};
  GUIManager::ShowScreen(ScreenType::CustomerScreen);
  auto* customer = dynamic_cast<CustomerScreen*>(Screens()->ActualScreen());
  ASSERT_NE(customer, nullptr);
  EXPECT_EQ(customer->orderLabel->GetText(), "5");
  RunFor(2.0f);
  Tap(ScreenPointOf(customer->GetGameObject()));
  EXPECT_EQ(flow.calls, std::vector<std::string>{"StartCooking"});

  ui_testing::FakeLevel level;
  flow.level.SetValue(&level);
  GUIManager::ShowScreen(ScreenType::GameScreen);
  RunFor(0.5f);
  auto* game = dynamic_cast<GameScreen*>(Screens()->ActualScreen());
  ASSERT_NE(game, nullptr);
  level.state.SetValue(LevelState::GamePlay);
  RunFor(0.5f);
  Tap(ScreenPointOf(game->nextButton->GetGameObject()));
  EXPECT_EQ(level.nextCalls, 1);
  // `level` is a local of this test, while `flow` belongs to the fixture and outlives it, so the
  // pointer is cleared before the local goes away.
  flow.level.SetValue(nullptr);

  GUIManager::ShowScreen(ScreenType::DefaultResultScreen);
  RunFor(0.5f);
  auto* result = dynamic_cast<DefaultResultScreen*>(Screens()->ActualScreen());
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->orderLabel->GetText(), "5");
  RunFor(4.0f);
  UIValueCounter* counter = Screens()->UiSharedObjects()->CoinsCounter();
  // The 50 stored coins plus the 6 from the level result make 56. The four seconds before this
  // leave time for the counting to end.
  EXPECT_EQ(counter->ShownValue(), 56);
  Tap(ScreenPointOf(result->nextButton->GetGameObject()));
  RunFor(1.0f);
  EXPECT_EQ(flow.calls, (std::vector<std::string>{"StartCooking", "CreateNextLevel"}));
}

TEST_F(UiTemplatesTest, ScreenChangesLeaveNoObjectsBehind) {
  flow.day = UIDayInfo{0, 3, 0};
  auto cycle = [&] {
    for (ScreenType t :
         {ScreenType::CustomerScreen, ScreenType::GameScreen, ScreenType::DefaultResultScreen}) {
      GUIManager::ShowScreen(t);
      RunFor(1.0f);
    }
  };
  // The first cycle runs before the baseline is taken, so objects created once and kept are
  // already counted. Each cycle ends on the result screen, so both counts are taken with the same
  // screen showing.
  cycle();
  const std::size_t objects = GetEngine().SceneObjectCount();
  for (int i = 0; i < 5; ++i) cycle();
  EXPECT_EQ(GetEngine().SceneObjectCount(), objects);
}

TEST_F(UiTemplatesTest, BubbleTemplateShowsARecipe) {
  platform::GameObject* o =
      platform::Instantiate(*platform::TemplateRegistry::Find(UiTemplates::RECIPE_EMOJI));
  auto* bubble = o->GetComponent<RecipeEmoji>();
  bubble->ingredientTypeToSprite[IngredientType::Tomato] = std::make_shared<platform::Sprite>();
  bubble->Init(RecipeResultType::Salad, {{IngredientType::Tomato, true}});
  bool shown = false;
  bubble->Show([&] { shown = true; });
  RunFor(1.0f);
  EXPECT_TRUE(shown);
  EXPECT_EQ(bubble->Ingredients().size(), 1u);
  bool hidden = false;
  bubble->Hide(true, [&] { hidden = true; });
  RunFor(1.0f);
  EXPECT_TRUE(hidden);
  // A finished hide leaves the bubble's object inactive, not destroyed, so `o` can still be read
  // here.
  EXPECT_FALSE(o->ActiveSelf());
}

}  // namespace
