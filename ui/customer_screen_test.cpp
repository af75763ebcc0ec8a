/*
 * Tests the screen before a level, the order bubble and its ribbon variant by running frames and
 * reading timeline states. The fixtures build their templates in code with timelines of known
 * length, so a test can stop just before and just after a change is due. The screen tests go
 * through the GUI manager and pointer input and count the StartCooking calls recorded by a fake
 * game flow. The ribbon test raises ingredient events by hand through a fake fridge.
 */
#include "ui/customer_screen.h"

#include <gtest/gtest.h>

#include "foundation/pool/pool_manager.h"
#include "platform/input/input.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/recipe_emoji.h"
#include "ui/recipe_emoji_ingredient.h"
#include "ui/ui_dragged_active_area.h"
#include "ui/ui_game_services.h"
#include "ui/ui_test_support.h"

namespace {

using ui_testing::MakeTimeline;

// Builds a complete screen template and makes it the screen manager's only entry. Delays not set
// here keep the component's defaults of 1 s; a test that needs another value sets it on
// templateScreen before calling Show.
class CustomerScreenTest : public ui_testing::UiFixture {
 protected:
  CustomerScreenTest() {
    auto templ = platform::GameObject::CreateTemplate("CustomerScreen");
    templ->AddComponent<platform::RectTransform>();
    auto* screen = templ->AddComponent<CustomerScreen>();
    platform::GameObject* area = platform::GameObject::Create("tap", &templ->GetTransform());
    area->AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 800.0f});
    area->AddComponent<platform::Image>();
    screen->activeArea = area->AddComponent<UIDraggedActiveArea>();
    screen->showTapToPlayAnimation = MakeTimeline(*templ, "tapShow", 0.5f);
    screen->hideTapToPlayAnimation = MakeTimeline(*templ, "tapHide", 0.2f);
    screen->showOrderAnimation = MakeTimeline(*templ, "orderShow", 0.2f);
    screen->hideOrderAnimation = MakeTimeline(*templ, "orderHide", 0.2f);
    platform::GameObject* label = platform::GameObject::Create("order", &templ->GetTransform());
    screen->orderLabel = label->AddComponent<platform::Text>();
    // The pointer is taken before the move empties templ; from then on the registry owns the
    // template.
    platform::GameObject* raw = templ.get();
    platform::TemplateRegistry::Add("CustomerScreen", std::move(templ));
    templateScreen = raw->GetComponent<CustomerScreen>();
    root.screens->screens = {templateScreen};
  }
  CustomerScreen* Show() {
    GUIManager::ShowScreen(CustomUI::ScreenType::CustomerScreen);
    return static_cast<CustomerScreen*>(root.screens->ActualScreen());
  }
  // Presses and releases at the root's position, running a frame after each so that down and up
  // are handled separately.
  void Tap() {
    const platform::Vector2 c = root.root->GetComponent<platform::Canvas>()->WorldToScreenPoint(
        root.root->GetTransform().Position());
    platform::Input::PointerDown(0, c);
    RunFrames(1);
    platform::Input::PointerUp(0, c);
    RunFrames(1);
  }
  // Counts by call name, so a tap that the screen ignores leaves the number unchanged.
  int Cooks() const {
    return static_cast<int>(std::count(flow.calls.begin(), flow.calls.end(), "StartCooking"));
  }

  ui_testing::UiRoot root = ui_testing::MakeUiRoot();
  ui_testing::FakeGameFlow flow;
  CustomerScreen* templateScreen = nullptr;
};

// The second pass shows the screen again at another level, so the label has to be rewritten on
// each show.
TEST_F(CustomerScreenTest, OrderLabelIsTheLevelNumberPlusOne) {
  for (auto [level, label] : {std::pair{0, "1"}, std::pair{41, "42"}}) {
    flow.levelNumber = level;
    CustomerScreen* screen = Show();
    EXPECT_EQ(screen->orderLabel->GetText(), label);
    RunFrames(1);
  }
}

// The first tap, at about 1.2 s, falls within the hint, which ends near 1.5 s. The second comes
// after 1.7 s, when the area is enabled, and the third finds it disabled again by the second.
TEST_F(CustomerScreenTest, TapIsAcceptedOnlyOnceTheHintHasShownAndOnlyOnce) {
  Show();
  RunFor(1.2f);  // the hint starts at 1 s and lasts 0.5 s
  Tap();
  EXPECT_EQ(Cooks(), 0);
  RunFor(0.5f);
  Tap();
  EXPECT_EQ(Cooks(), 1);
  Tap();
  EXPECT_EQ(Cooks(), 1);
}

// The tap at about 1.7 s comes after the hint's end but before the order timer, due at 3 s.
// Running on to about 4.7 s passes that moment, so a surviving timer would have moved the show
// timeline off its begin state.
TEST_F(CustomerScreenTest, TapCancelsTheOrderNumberTimers) {
  templateScreen->showOrderDelay = 3.0f;
  CustomerScreen* screen = Show();
  RunFor(1.7f);
  Tap();
  ASSERT_EQ(Cooks(), 1);
  RunFor(3.0f);
  EXPECT_EQ(screen->showOrderAnimation->CurrentState(), MTweens::MTweenState::BeginState);
}

// Samples at about 0.9, 1.1 and 2.1 s bracket the changes due at 1 s and at 1 + 1 = 2 s. The hide
// timeline lasts 0.2 s, so it is still playing at the last sample.
TEST_F(CustomerScreenTest, OrderShowsAtOneSecondAndHidesAtTwo) {
  CustomerScreen* screen = Show();
  RunFor(0.9f);
  EXPECT_EQ(screen->showOrderAnimation->CurrentState(), MTweens::MTweenState::BeginState);
  RunFor(0.2f);
  EXPECT_NE(screen->showOrderAnimation->CurrentState(), MTweens::MTweenState::BeginState);
  EXPECT_NE(screen->hideOrderAnimation->CurrentState(), MTweens::MTweenState::PlayedForward);
  RunFor(1.0f);
  EXPECT_EQ(screen->hideOrderAnimation->CurrentState(), MTweens::MTweenState::PlayedForward);
}

// Order bubble.
class RecipeEmojiTest : public ui_testing::UiFixture {
 protected:
  // Sets up one icon template and a bubble with short, distinct delays, so that a wrong delay
  // shows up as a wrong start time. Only three ingredients and one result get a sprite, which lets
  // a test ask for a picture that does not exist.
  RecipeEmojiTest() {
    auto owned = platform::GameObject::CreateTemplate("RecipeEmojiIngredient");
    iconTemplate = owned.get();
    platform::TemplateRegistry::Add("RecipeEmojiIngredient", std::move(owned));
    auto* icon = iconTemplate->AddComponent<RecipeEmojiIngredient>();
    icon->ingredientImage = iconTemplate->AddComponent<platform::Image>();
    icon->showAnimation = MakeTimeline(*iconTemplate, "show", 0.05f);
    icon->forbiddenShowAnimation = MakeTimeline(*iconTemplate, "forbidden", 0.05f);
    icon->readyAnimation = MakeTimeline(*iconTemplate, "ready", 0.05f);
    platform::GameObject* o = platform::GameObject::Create("bubble");
    bubble = o->AddComponent<RecipeEmoji>();
    bubble->ingredientTemplate = iconTemplate;
    bubble->recipeResultImage = o->AddComponent<platform::Image>();
    bubble->firstIngredientShowDelay = 0.2f;
    bubble->showDelayBetweenIngredients = 0.1f;
    bubble->firstForbiddenShowDelay = 0.5f;
    bubble->showDelayBetweenForbiddens = 0.2f;
    for (IngredientType t : {IngredientType::Tomato, IngredientType::Onion, IngredientType::Carrot})
      bubble->ingredientTypeToSprite[t] = std::make_shared<platform::Sprite>();
    bubble->recipeResultTypeToSprite[RecipeResultType::Salad] =
        std::make_shared<platform::Sprite>();
  }
  platform::GameObject* iconTemplate = nullptr;  // owned by the registry
  RecipeEmoji* bubble = nullptr;
};

TEST_F(RecipeEmojiTest, IconsAndForbiddenMarksKeepTheirRhythm) {
  bubble->Init(RecipeResultType::Salad, {{IngredientType::Tomato, true},
                                         {IngredientType::Onion, false},
                                         {IngredientType::Carrot, true}});
  ASSERT_EQ(bubble->Ingredients().size(), 3u);
  EXPECT_NE(bubble->recipeResultImage->GetSprite(), nullptr);
  bubble->Show(nullptr);
  std::vector<std::pair<std::string, float>> started;
  const double t0 = platform::Time::TimeSinceStart();
  auto icons = bubble->Ingredients();
  const char* names[] = {"Tomato", "Onion", "Carrot"};
  // Slots 0 to 2 stand for the icons' show timelines and 3 to 5 for their forbidden marks, so
  // Onion's mark is slot 3 + 1 = 4. Each slot is recorded once, at the first frame that finds its
  // timeline away from the begin state.
  std::vector<bool> seen(6, false);
  for (int f = 0; f < 120; ++f) {
    RunFrames(1);
    const float t = static_cast<float>(platform::Time::TimeSinceStart() - t0);
    for (int i = 0; i < 3; ++i) {
      if (!seen[i] && icons[i]->showAnimation->CurrentState() != MTweens::MTweenState::BeginState) {
        seen[i] = true;
        started.emplace_back(std::string(names[i]), t);
      }
      if (!seen[3 + i] &&
          icons[i]->forbiddenShowAnimation->CurrentState() != MTweens::MTweenState::BeginState) {
        seen[3 + i] = true;
        started.emplace_back(std::string(names[i]) + "!", t);
      }
    }
  }
  // Three icons and one mark make four entries; a mark on Tomato or Carrot would add a fifth.
  ASSERT_EQ(started.size(), 4u);
  // Icons follow the first delay plus one gap per place: 0.2, 0.2 + 0.1 = 0.3 and 0.2 + 2 * 0.1 =
  // 0.4 s.
  const std::vector<std::pair<std::string, float>> expected = {
      {"Tomato", 0.2f}, {"Onion", 0.3f}, {"Carrot", 0.4f}, {"Onion!", 0.7f}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(started[i].first, expected[i].first);
    // A start is noticed only after a whole frame has run, so the times need some tolerance.
    EXPECT_NEAR(started[i].second, expected[i].second, 0.035f);
  }
}

// The old objects are remembered by address, which is how the test can tell a reused icon from a
// newly created one.
TEST_F(RecipeEmojiTest, ReInitReturnsIconsToThePoolFirst) {
  bubble->Init(RecipeResultType::HotDish,
               {{IngredientType::Tomato, true}, {IngredientType::Onion, false}});
  std::vector<platform::GameObject*> first;
  for (auto* i : bubble->Ingredients()) first.push_back(&i->GetGameObject());
  EXPECT_EQ(bubble->recipeResultImage->GetSprite(), nullptr);  // no picture for HotDish
  bubble->Show(nullptr);
  // No frame runs between Show and this second Init, so the first icons' start delays are still
  // pending when they go back to the pool.
  bubble->Init(RecipeResultType::Salad, {{IngredientType::Carrot, true},
                                         {IngredientType::Banana, true}});  // no Banana sprite
  auto icons = bubble->Ingredients();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0]->CurrentIngredientType(), IngredientType::Carrot);
  // The pooled object is reused, and its pending timers were dropped on the way back.
  EXPECT_TRUE(std::find(first.begin(), first.end(), &icons[0]->GetGameObject()) != first.end());
  EXPECT_EQ(icons[0]->PendingCount(), 0u);
}

// Lets a test raise ingredient events directly, while the ribbon subscribes through the same
// interface it would use for any other stage.
class FakeFridge : public IUIFridgeStage {
 public:
  platform::Event<IngredientType, IngredientEmotion, bool> events;
  platform::ReactiveProperty<float> mass{0.0f};
  platform::Subscription SubscribeIngredientEvent(
      std::function<void(IngredientType, IngredientEmotion, bool)> o) override {
    return events.Subscribe(std::move(o));
  }
  platform::Subscription SubscribeMassFactor(std::function<void(float)> o) override {
    return mass.Subscribe(std::move(o));
  }
};

// The ribbon borrows the bubble's template and sprites but is checked after only two frames, when
// both icons must already be at their end state, unlike the bubble's staggered start.
TEST_F(RecipeEmojiTest, RibbonLightsOnlyCorrectIngredientsOnTheScales) {
  platform::GameObject* o = platform::GameObject::Create("ribbon");
  auto* ribbon = o->AddComponent<RibbonRecipe>();
  ribbon->ingredientTemplate = iconTemplate;
  ribbon->ingredientTypeToSprite = bubble->ingredientTypeToSprite;
  FakeFridge fridge;
  ribbon->Init(&fridge, RecipeResultType::Salad,
               {{IngredientType::Tomato, true}, {IngredientType::Onion, false}});
  ribbon->Show(nullptr);
  RunFrames(2);
  auto icons = ribbon->Ingredients();
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0]->showAnimation->CurrentState(), MTweens::MTweenState::EndState);
  EXPECT_EQ(icons[1]->forbiddenShowAnimation->CurrentState(), MTweens::MTweenState::EndState);
  // Onion is a forbidden ingredient of this recipe, so its event must leave its ready timeline
  // short of the end, while Tomato's event must complete its own. The 0.2 s run is ample for a
  // 0.05 s timeline.
  fridge.events.Raise(IngredientType::Onion, IngredientEmotion::Bad, true);
  fridge.events.Raise(IngredientType::Tomato, IngredientEmotion::Good, true);
  fridge.events.Raise(IngredientType::Cheese, IngredientEmotion::Good, true);  // no icon: ignored
  RunFor(0.2f);
  EXPECT_EQ(icons[0]->readyAnimation->CurrentState(), MTweens::MTweenState::EndState);
  EXPECT_NE(icons[1]->readyAnimation->CurrentState(), MTweens::MTweenState::EndState);
  // The same event with false has to bring the ready timeline back to its begin state, not merely
  // stop it.
  fridge.events.Raise(IngredientType::Tomato, IngredientEmotion::Good, false);
  RunFor(0.2f);
  EXPECT_EQ(icons[0]->readyAnimation->CurrentState(), MTweens::MTweenState::BeginState);
}

}  // namespace
