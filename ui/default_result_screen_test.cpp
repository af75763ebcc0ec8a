/*
 * Tests the level result screen, its verdict bar and the day's progress bar with a fake game flow
 * and object trees built in code. The first fixture registers a screen template by name and places
 * the shared coin counter and collect effect; tests put the day and the results into the fake,
 * call Show and then advance time past the screen's delays. The second fixture drives one
 * LevelsProgressBar directly, Initialize first and Show after it, with item and target templates
 * from the same registry.
 */
#include "ui/default_result_screen.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "ui/coins_reward_panel.h"
#include "ui/levels_progress_bar.h"
#include "ui/result_emoji_panel.h"
#include "ui/ui_animated_button_wrapper.h"
#include "ui/ui_collect_effect.h"
#include "ui/ui_progress_bar.h"
#include "ui/ui_shared_objects.h"
#include "ui/ui_test_support.h"
#include "ui/ui_value_counter.h"

namespace {

using ui_testing::MakeTimeline;

// A verdict bar 400 wide, its bar object scaled by 2 on x.
ResultEmojiPanel* MakeEmojiPanel(platform::GameObject& parent) {
  platform::GameObject* o = platform::GameObject::Create("emoji", &parent.GetTransform());
  auto* panel = o->AddComponent<ResultEmojiPanel>();
  panel->showAnimation = MakeTimeline(*o, "show", 0.1f);
  panel->hideAnimation = MakeTimeline(*o, "hide", 0.1f);
  panel->progressBarFillDuration = 0.5f;
  platform::GameObject* barObject = platform::GameObject::Create("bar", &o->GetTransform());
  // The scale of 2 tells two rules apart: the label's offset is expected in plain bar widths, the
  // icons' offset multiplied by this scale. At a scale of 1 both would agree.
  barObject->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
  auto* bar = barObject->AddComponent<UIProgressBar>();
  bar->minFill = 0.0f;
  bar->maxFill = 1.0f;
  barObject->AddComponent<platform::RectTransform>()->SetSizeDelta({400.0f, 40.0f});
  bar->progressBar = barObject->AddComponent<platform::Image>();
  panel->progressBar = bar;
  platform::GameObject* label = platform::GameObject::Create("label", &o->GetTransform());
  panel->levelResultLabel = label->AddComponent<platform::Text>();
  // Lowest rating first, because the icon test picks by index: 0 is Sad, 1 Happy, 2 VeryHappy.
  // VerySad gets no icon.
  for (CustomerReactionType r :
       {CustomerReactionType::Sad, CustomerReactionType::Happy, CustomerReactionType::VeryHappy}) {
    platform::GameObject* i = platform::GameObject::Create("icon", &o->GetTransform());
    // x = -999 marks an icon that was not moved; y = 7 shows that placing an icon changes only x.
    i->GetTransform().SetLocalPosition({-999.0f, 7.0f, 0.0f});
    auto* icon = i->AddComponent<ResultEmojiPanelIcon>();
    icon->reactionType = r;
    icon->showAnimation = MakeTimeline(*i, "show", 0.1f);
    panel->icons.emplace_back(icon);
  }
  return panel;
}

class ResultScreenTest : public ui_testing::UiFixture {
 protected:
  ResultScreenTest() {
    flow.thresholds = {{0.4f, CustomerReactionType::Sad, 1.0f},
                       {0.8f, CustomerReactionType::Happy, 1.5f},
                       {1.0f, CustomerReactionType::VeryHappy, 2.0f}};
    // Shared counter and collect effect under the screen manager.
    platform::GameObject* shared =
        platform::GameObject::Create("shared", &root.screens->GetTransform());
    auto* counter = shared->AddComponent<UIValueCounter>();
    counter->valueLabel = shared->AddComponent<platform::Text>();
    counter->valueImage = shared->AddComponent<platform::Image>();
    // The screen's shared objects and the collect effect must refer to the same counter, the one
    // the tests read.
    shared->AddComponent<UISharedObjects>()->valueCounter = counter;
    root.screens->uiSharedObjects = shared->GetComponent<UISharedObjects>();
    platform::GameObject* fx = platform::GameObject::Create("fx", &root.screens->GetTransform());
    effect = fx->AddComponent<UICollectEffect>();
    effect->counter = counter;
    root.screens->coinsCollectEffect = effect;
    this->counter = counter;

    auto templ = platform::GameObject::CreateTemplate("DefaultResultScreen");
    auto* screen = templ->AddComponent<DefaultResultScreen>();
    // The longest timeline of the screen at 0.6 s, against 0.1 and 0.3 s for the others; the
    // day-end test depends on it.
    screen->announcerShowAnimation = MakeTimeline(*templ, "announcer", 0.6f);
    platform::GameObject* next = platform::GameObject::Create("next", &templ->GetTransform());
    auto* wrapper = next->AddComponent<UIAnimatedButtonWrapper>();
    wrapper->button = next->AddComponent<platform::Button>();
    wrapper->showTween = MakeTimeline(*next, "show", 0.3f);
    screen->nextButton = wrapper;
    platform::GameObject* coins = platform::GameObject::Create("coins", &templ->GetTransform());
    auto* reward = coins->AddComponent<CoinsRewardPanel>();
    reward->coinsCountLabel = coins->AddComponent<platform::Text>();
    reward->showAnimation = MakeTimeline(*coins, "show", 0.1f);
    reward->hideAnimation = MakeTimeline(*coins, "hide", 0.1f);
    screen->coinsRewardPanel = reward;
    screen->resultEmojiPanel = MakeEmojiPanel(*templ);
    platform::GameObject* order = platform::GameObject::Create("order", &templ->GetTransform());
    screen->orderLabel = order->AddComponent<platform::Text>();
    // Taken before the move, which leaves templ empty; the registry owns the template from then
    // on.
    platform::GameObject* raw = templ.get();
    platform::TemplateRegistry::Add("DefaultResultScreen", std::move(templ));
    root.screens->screens = {
        raw->GetComponent<DefaultResultScreen>(),
        ui_testing::MakeScreenTemplate(CustomUI::ScreenType::DayResult, "day", false)};
  }
  DefaultResultScreen* Show() {
    GUIManager::ShowScreen(CustomUI::ScreenType::DefaultResultScreen);
    return dynamic_cast<DefaultResultScreen*>(root.screens->ActualScreen());
  }
  void Press(DefaultResultScreen* screen) { screen->nextButton->OnClick().Raise(); }

  ui_testing::UiRoot root = ui_testing::MakeUiRoot();
  ui_testing::FakeGameFlow flow;
  UICollectEffect* effect = nullptr;
  UIValueCounter* counter = nullptr;
};

// Text and position are set even while the label is hidden, as at 15%. Half percents round to the
// even number: 0.875 is 87.5 and becomes 88%, 0.125 is 12.5 and becomes 12%; both values are exact
// in binary, so these are true ties. The label's x counts from the bar's centre, so 0.875 lands at
// 0.375 * 400 = 150.
TEST_F(ResultScreenTest, ResultLabelTable) {
  struct Case {
    float value;
    bool visible;
    const char* text;
  };
  const Case cases[] = {{0.15f, false, "15%"},
                        {0.2f, true, "20%"},
                        {0.875f, true, "88%"},
                        {0.125f, false, "12%"},
                        {0.5f, true, "50%"}};
  platform::GameObject* host = platform::GameObject::Create("host");
  // One panel for all rows, so the step from 88% to 12% also checks that a visible label is hidden
  // again.
  ResultEmojiPanel* panel = MakeEmojiPanel(*host);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    panel->UpdateProgressBar(c.value);
    EXPECT_EQ(panel->levelResultLabel->GetGameObject().ActiveSelf(), c.visible);
    EXPECT_EQ(panel->levelResultLabel->GetText(), c.text);
    EXPECT_FLOAT_EQ(panel->levelResultLabel->GetTransform().LocalPosition().x,
                    (c.value - 0.5f) * 400.0f);
  }
}

// An icon sits where the range of the next lower rating ends: Happy at (0.4 - 0.5) * 400 * 2 =
// -80, VeryHappy at (0.8 - 0.5) * 400 * 2 = 240. Sad has no range below it and keeps its x. The
// unsorted order must give the same places.
TEST_F(ResultScreenTest, IconsSitWherePreviousRangesEndInRatingOrder) {
  const std::vector<std::vector<UIResultThreshold>> orders = {
      flow.thresholds,
      {flow.thresholds[2], flow.thresholds[0], flow.thresholds[1]},  // unsorted design data
  };
  for (const auto& order : orders) {
    flow.thresholds = order;
    // A new panel for each order, since icons placed in the first pass would already be right in
    // the second.
    platform::GameObject* host = platform::GameObject::Create("host");
    ResultEmojiPanel* panel = MakeEmojiPanel(*host);
    panel->Initialize(CustomerReactionType::Happy, 0.6f);
    const float w = 400.0f, s = 2.0f;
    EXPECT_FLOAT_EQ(panel->icons[0]->GetTransform().LocalPosition().x, -999.0f);  // Sad
    EXPECT_FLOAT_EQ(panel->icons[1]->GetTransform().LocalPosition().x, (0.4f - 0.5f) * w * s);
    EXPECT_FLOAT_EQ(panel->icons[2]->GetTransform().LocalPosition().x, (0.8f - 0.5f) * w * s);
    EXPECT_FLOAT_EQ(panel->icons[2]->GetTransform().LocalPosition().y, 7.0f);
  }
}

// Recipe index 1 picks the middle one of three results, and its neighbours differ in rating, coins
// and value, so a wrong index fails several checks. The order label counts from one: level number
// 6 reads 7.
TEST_F(ResultScreenTest, ScreenShowsTheEntryOfItsOwnLevelAndRaisesFinishedOnce) {
  flow.levelNumber = 6;
  flow.day = UIDayInfo{1, 3, 1};
  flow.results = {UILevelResult{CustomerReactionType::Sad, 5, 0.3f},
                  UILevelResult{CustomerReactionType::Happy, 12, 0.7f},
                  UILevelResult{CustomerReactionType::VeryHappy, 20, 0.95f}};
  int finished = 0;
  DefaultResultScreen::OnEmojiAnimationFinished().Add([&] { ++finished; });
  DefaultResultScreen* screen = Show();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->IsDayFinished());
  EXPECT_EQ(screen->orderLabel->GetText(), "7");
  EXPECT_EQ(screen->coinsRewardPanel->coinsCountLabel->GetText(), "+12");
  EXPECT_FALSE(screen->nextButton->button->Interactable());
  flow.coins = 100;  // shown by the shared counter on its first frame
  RunFor(1.9f);      // the bar fills from 1 s for 0.5 s
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR(screen->resultEmojiPanel->progressBar->FillAmount(), 0.7f, 1e-5f);
  EXPECT_EQ(screen->resultEmojiPanel->levelResultLabel->GetText(), "70%");
  EXPECT_TRUE(screen->nextButton->button->Interactable());
  RunFor(2.0f);
  EXPECT_EQ(counter->ShownValue(), 112);  // 12 coins flew in, one each
  EXPECT_EQ(finished, 1);
}

// Index 0 of 3 is not the day's last recipe, so the press asks for an advert and a new level,
// which must wait for the cover.
TEST_F(ResultScreenTest, NextLeadsToTheNextLevelBehindTheCover) {
  flow.day = UIDayInfo{0, 3, 0};
  DefaultResultScreen* screen = Show();
  RunFor(1.5f);
  // Starts just before the press, so nothing logged while the screen appeared can satisfy the
  // check.
  platform::LogCapture capture;
  Press(screen);
  EXPECT_FALSE(screen->nextButton->button->Interactable());
  EXPECT_TRUE(capture.Contains("ad_interstitial_level_complete"));
  EXPECT_TRUE(flow.calls.empty());
  RunUntil([&] { return root.fadeIn->CurrentState() == MTweens::MTweenState::EndState; });
  EXPECT_TRUE(flow.calls.empty());  // never in the frame the cover ends
  RunFrames(1);
  EXPECT_EQ(flow.calls, std::vector<std::string>{"CreateNextLevel"});
  EXPECT_EQ(root.fadeOut->CurrentState(), MTweens::MTweenState::PlayedForward);
}

TEST_F(ResultScreenTest, LastRecipeOfTheDayLeadsToTheDayResultWithoutAdvert) {
  flow.day = UIDayInfo{0, 4, 3};
  DefaultResultScreen* screen = Show();
  ASSERT_TRUE(screen->IsDayFinished());
  RunFor(1.5f);
  platform::LogCapture capture;
  Press(screen);
  // The shorter text would match any interstitial's log line that begins this way, not just the
  // level-complete one.
  EXPECT_FALSE(capture.Contains("ad_interstitial"));
  RunFor(0.3f);
  EXPECT_EQ(root.screens->ActualScreen(), screen);  // waits for the longest timeline (0.6 s)
  RunFor(0.5f);
  ASSERT_NE(root.screens->ActualScreen(), nullptr);
  EXPECT_EQ(root.screens->ActualScreen()->CurrentScreenType(), CustomUI::ScreenType::DayResult);
  EXPECT_TRUE(flow.calls.empty());
}

// Index 2 lies outside a list of one result, so the reward label keeps the template's text. The 3
// s at the end let the timed steps run with no result to show.
TEST_F(ResultScreenTest, NoStoredResultKeepsTheSceneState) {
  flow.day = UIDayInfo{0, 3, 2};
  flow.results = {UILevelResult{CustomerReactionType::Sad, 5, 0.3f}};
  DefaultResultScreen* screen = Show();
  EXPECT_EQ(screen->coinsRewardPanel->coinsCountLabel->GetText(), "");
  RunFor(3.0f);
}

// With a reward of 0 the counter keeps the 40 it started from and no coin object remains under the
// effect. VerySad also has neither a threshold nor an icon in this fixture, so no icon matches the
// verdict.
TEST_F(ResultScreenTest, ZeroCoinsFlyNothing) {
  flow.day = UIDayInfo{0, 3, 0};
  flow.results = {UILevelResult{CustomerReactionType::VerySad, 0, 0.1f}};
  flow.coins = 40;
  Show();
  RunFor(3.0f);
  EXPECT_EQ(counter->ShownValue(), 40);
  EXPECT_EQ(effect->GetTransform().ChildCount(), 0u);
}

// Day progress bar.
class LevelsProgressBarTest : public ui_testing::UiFixture {
 protected:
  LevelsProgressBarTest() {
    auto ownedItem = platform::GameObject::CreateTemplate("LevelsProgressBarItem");
    itemTemplate = ownedItem.get();
    platform::TemplateRegistry::Add("LevelsProgressBarItem", std::move(ownedItem));
    auto* item = itemTemplate->AddComponent<LevelsProgressBarItem>();
    // Keep this order: AtEnd uses the enumerator's number as the index into stateDatas.
    for (auto s :
         {LevelsProgressBarItem::State::NotReadyToPass, LevelsProgressBarItem::State::ReadyToPass,
          LevelsProgressBarItem::State::Passed}) {
      item->stateDatas.push_back({s, MakeTimeline(*itemTemplate, "state", 0.1f)});
    }
    auto ownedTarget = platform::GameObject::CreateTemplate("LevelsProgressBarTarget");
    targetTemplate = ownedTarget.get();
    platform::TemplateRegistry::Add("LevelsProgressBarTarget", std::move(ownedTarget));
    auto* target = targetTemplate->AddComponent<LevelsProgressBarTarget>();
    target->label = targetTemplate->AddComponent<platform::Text>();
    target->achieveAnimation = MakeTimeline(*targetTemplate, "achieve", 0.1f);

    platform::GameObject* o = platform::GameObject::Create("bar");
    bar = o->AddComponent<LevelsProgressBar>();
    bar->itemTemplate = itemTemplate;
    bar->targetTemplate = targetTemplate;
    platform::GameObject* layout = platform::GameObject::Create("layout", &o->GetTransform());
    layout->AddComponent<platform::RectTransform>();
    bar->itemsLayoutGroup = layout->AddComponent<platform::HorizontalLayoutGroup>();
    platform::GameObject* slider = platform::GameObject::Create("slider", &o->GetTransform());
    bar->progressSliderTransform = slider->AddComponent<platform::RectTransform>();
    bar->progressSlider = slider->AddComponent<platform::Slider>();
    bar->progressFillDuration = 0.3f;
    bar->showAnimation = MakeTimeline(*o, "show", 0.2f);
  }
  static bool AtEnd(LevelsProgressBarItem* item, LevelsProgressBarItem::State s) {
    return item->stateDatas[static_cast<std::size_t>(s)].showAnimation->CurrentState() ==
           MTweens::MTweenState::EndState;
  }

  platform::GameObject* itemTemplate = nullptr;  // owned by the registry
  platform::GameObject* targetTemplate = nullptr;
  LevelsProgressBar* bar = nullptr;
  ui_testing::FakeGameFlow flow;
};

// Index 1 of 4 means one recipe is done: the slider starts at 1/4, item 0 is passed and item 1 is
// ready. The slider's width of 300 is four spacings of 75.
TEST_F(LevelsProgressBarTest, SecondRecipeOfAFourRecipeDay) {
  using S = LevelsProgressBarItem::State;
  flow.day = UIDayInfo{2, 4, 1};
  bar->Initialize();
  auto items = bar->Items();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(AtEnd(items[0], S::Passed));
  EXPECT_TRUE(AtEnd(items[1], S::ReadyToPass));
  EXPECT_FALSE(AtEnd(items[2], S::ReadyToPass));
  EXPECT_FLOAT_EQ(bar->progressSlider->Value(), 0.25f);
  EXPECT_FLOAT_EQ(bar->progressSliderTransform->Width(), 300.0f);
  EXPECT_FLOAT_EQ(bar->itemsLayoutGroup->Spacing(), 75.0f);
  ASSERT_NE(bar->Target(), nullptr);
  EXPECT_EQ(bar->Target()->label->GetText(), "4");
  bar->Show();
  // Long enough for the 0.2 s show, the 0.3 s fill and the 0.1 s state timelines. The slider ends
  // at 2/4 and readiness moves on to item 2, while the target waits for the last recipe.
  RunFor(1.5f);
  EXPECT_TRUE(AtEnd(items[1], S::Passed));
  EXPECT_FLOAT_EQ(bar->progressSlider->Value(), 0.5f);
  EXPECT_TRUE(AtEnd(items[2], S::ReadyToPass));
  EXPECT_NE(bar->Target()->achieveAnimation->CurrentState(), MTweens::MTweenState::EndState);
  // A second Initialize gives the items back before taking new ones.
  flow.day = UIDayInfo{2, 2, 1};
  // Index 1 of 2 is the day's last recipe, so this time the target is achieved. The pointers in
  // items belong to the first set, so the bar is asked for its items again. Had the first set
  // stayed, the layout would hold 8 children: 4 items, 2 items and 2 targets.
  bar->Initialize();
  EXPECT_EQ(bar->Items().size(), 2u);
  EXPECT_EQ(bar->itemsLayoutGroup->GetTransform().ChildCount(), 3u);  // 2 items and the target
  bar->Show();
  RunFor(1.5f);
  EXPECT_EQ(bar->Target()->achieveAnimation->CurrentState(), MTweens::MTweenState::EndState);
}

}  // namespace
