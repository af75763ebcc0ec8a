/*
 * Runs the day result screen against a fake game flow and templates built in code, advancing
 * simulated time and checking what is shown and which flow calls are made. The fixture registers a
 * box, an icon and a screen template and wires a shared coin counter to the collect effect. Tests
 * adjust the recipe index or the day's results before Show, because the screen reads both while it
 * is created. They then step past the configured delays, and the transition tests press continue
 * by raising its click event.
 */
#include "ui/day_result_screen.h"

#include <gtest/gtest.h>

#include "foundation/tween/mtween.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "shop/content_box.h"
#include "shop/content_manager.h"
#include "shop/content_room.h"
#include "ui/content_unlock_screen.h"
#include "ui/ui_animated_button_wrapper.h"
#include "ui/ui_collect_effect.h"
#include "ui/ui_shared_objects.h"
#include "ui/ui_test_support.h"
#include "ui/ui_value_counter.h"

namespace {

using ui_testing::MakeTimeline;

// Builds a button with the parts the screen touches: the click source, a 0.3 s show tween, and a
// label on a child object.
UIAnimatedButtonWrapper* MakeButton(platform::GameObject& parent, const char* name) {
  platform::GameObject* o = platform::GameObject::Create(name, &parent.GetTransform());
  auto* wrapper = o->AddComponent<UIAnimatedButtonWrapper>();
  wrapper->button = o->AddComponent<platform::Button>();
  wrapper->showTween = MakeTimeline(*o, "show", 0.3f);
  wrapper->label =
      platform::GameObject::Create("label", &o->GetTransform())->AddComponent<platform::Text>();
  return wrapper;
}

// Day 0 is three recipes (indexes 0..2), day 1 starts at index 3 with a road entry.
class Days : public IContentRecipeDays {
 public:
  // The last recipe of day 0, so the next one opens day 1 and a delivery is due. Tests that want
  // no delivery set 0, where the next recipe is still in day 0.
  int index = 2;
  int CurrentRecipeIndex() override { return index; }
  // Integer division groups recipes by three: 2 / 3 is day 0 and 3 / 3 is day 1. The set pointer
  // only has to differ between neighbouring days, so the address of an array element is enough.
  bool DayOf(int i, int& day, const void*& set) override {
    day = i / 3;
    set = &sets[day % 4];
    return true;
  }
  int sets[4] = {};
};

// Creates a real ContentRoom and logs the call. The handle lets a test drive the room and later
// see whether it was destroyed.
class DayFlow : public ui_testing::FakeGameFlow {
 public:
  platform::Handle<ContentRoom> room;
  ContentRoom* CreateContentRoom() override {
    calls.push_back("CreateContentRoom");
    platform::GameObject* o = platform::GameObject::Create("Room");
    room = o->AddComponent<ContentRoom>();
    return room.Get();
  }
};

class DayResultScreenTest : public ui_testing::UiFixture {
 protected:
  DayResultScreenTest() {
    // One item in one box, unlocked by the road entry for day 1. The box name must match the
    // template registered just below.
    platform::Resources::RegisterEmbedded("ContentManager", R"({
      "contentItemsDescs": [{"contentItem": {"itemName": "Pan", "itemKey": "pan"},
                             "contentBox": "Box"}],
      "unlockContentRoad": {"days": [{"dayNumber": 1, "unlockedItems": ["pan"]}]}})");
    platform::TemplateRegistry::Register("Box", [] {
      auto templ = platform::GameObject::CreateTemplate("Box");
      auto* box = templ->AddComponent<ContentBox>();
      box->showBoxAnimation = MakeTimeline(*templ, "show", 0.2f);
      box->openBoxAnimation = MakeTimeline(*templ, "open", 0.2f);
      box->showContentItemAnimation = MakeTimeline(*templ, "item", 0.2f);
      box->collectContentItemAnimation = MakeTimeline(*templ, "collect", 0.2f);
      return templ;
    });
    ContentRoom::SetRecipeDays(&days);

    // The effect and the shared objects refer to the same counter, so coins that land change the
    // value the tests read.
    platform::GameObject* shared =
        platform::GameObject::Create("shared", &root.screens->GetTransform());
    counter = shared->AddComponent<UIValueCounter>();
    counter->valueLabel = shared->AddComponent<platform::Text>();
    counter->valueImage = shared->AddComponent<platform::Image>();
    shared->AddComponent<UISharedObjects>()->valueCounter = counter;
    root.screens->uiSharedObjects = shared->GetComponent<UISharedObjects>();
    platform::GameObject* fx = platform::GameObject::Create("fx", &root.screens->GetTransform());
    auto* effect = fx->AddComponent<UICollectEffect>();
    effect->counter = counter;
    root.screens->coinsCollectEffect = effect;

    auto icon = platform::GameObject::CreateTemplate("ReactionIcon");
    auto* reaction = icon->AddComponent<CustomerReactionIcon>();
    reaction->iconImage = icon->AddComponent<platform::Image>();
    reaction->showAnimation = MakeTimeline(*icon, "show", 0.1f);
    // Happy gets no sprite, so the third result of the day covers the case where an icon finds no
    // matching entry.
    for (auto type : {CustomerReactionType::VeryHappy, CustomerReactionType::Sad}) {
      auto sprite = std::make_shared<platform::Sprite>();
      sprites.push_back(sprite);
      reaction->iconDatas.push_back({type, sprite});
    }
    // The raw pointer is taken before the move, which leaves `icon` empty; the registry owns the
    // template afterwards.
    platform::GameObject* iconTemplate = icon.get();
    platform::TemplateRegistry::Add("ReactionIcon", std::move(icon));

    auto templ = platform::GameObject::CreateTemplate("DayResult");
    auto* screen = templ->AddComponent<DayResultScreen>();
    screen->dayNumberLabel = templ->AddComponent<platform::Text>();
    platform::GameObject* cash = platform::GameObject::Create("cash", &templ->GetTransform());
    screen->earnedCashCountLabel = cash->AddComponent<platform::Text>();
    screen->cashImage = cash->AddComponent<platform::Image>();
    platform::GameObject* panelObject =
        platform::GameObject::Create("panel", &templ->GetTransform());
    auto* panel = panelObject->AddComponent<DayResultPanel>();
    panel->iconTemplate = iconTemplate;
    // With the panel's own delay at 0, the three icons start at 0.5, 0.75 and 1.0 s.
    panel->iconsShowStartDelay = 0.5f;
    panel->delayBetweenIconsShow = 0.25f;
    screen->dayResultPanel = panel;
    screen->dayResultPanelShowDelay = 0.0f;
    screen->continueButton = MakeButton(*templ, "continue");
    screen->continueButtonShowDelay = 1.0f;
    platform::GameObject* raw = templ.get();
    platform::TemplateRegistry::Add("DayResult", std::move(templ));
    root.screens->screens = {raw->GetComponent<DayResultScreen>()};

    flow.day = UIDayInfo{0, 3, 2};
    // The rewards add up to 300 + 150 + 0 = 450. The last entry has no coins but still has to
    // produce an icon.
    flow.results = {UILevelResult{CustomerReactionType::VeryHappy, 300, 0.9f},
                    UILevelResult{CustomerReactionType::Sad, 150, 0.3f},
                    UILevelResult{CustomerReactionType::Happy, 0, 0.6f}};
  }

  // The cast gives null if some other screen became the actual one.
  DayResultScreen* Show() {
    root.screens->ShowScreen(CustomUI::ScreenType::DayResult);
    return dynamic_cast<DayResultScreen*>(root.screens->ActualScreen());
  }
  // Waits for the fade-in to reach its end state, then runs one more frame so that the work
  // waiting for the cover is done before the checks.
  void RunUntilCoverUp() {
    RunUntil([&] { return root.fadeIn->CurrentState() == MTweens::MTweenState::EndState; });
    RunFrames(1);
  }

  Days days;
  ui_testing::UiRoot root = ui_testing::MakeUiRoot();
  DayFlow flow;
  UIValueCounter* counter = nullptr;
  std::vector<std::shared_ptr<platform::Sprite>> sprites;
};

TEST_F(DayResultScreenTest, ShowsTheDaysCoinsAndFliesThemAfterTheCollectDelay) {
  days.index = 0;  // no delivery
  std::vector<DayResultScreen::ShownInfo> shown;
  // The event is class-wide and the callback writes to a local vector, so the subscription must
  // end with this test.
  platform::ScopedSubscription watch(DayResultScreen::OnDayResultCreated().Subscribe(
      [&](const DayResultScreen::ShownInfo& info) { shown.push_back(info); }));
  const int before = counter->ShownValue();
  DayResultScreen* screen = Show();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->EarnedCashCount(), 450);
  EXPECT_EQ(screen->earnedCashCountLabel->GetText(), "450");
  EXPECT_EQ(screen->dayNumberLabel->GetText(), "1");
  EXPECT_EQ(screen->continueButton->Label()->GetText(), "CONTINUE");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].earnedCash, 450);
  EXPECT_EQ(shown[0].reactions.size(), 3u);
  // The template keeps the default collect delay of 0.8 s, so at 0.75 s the counter must still be
  // unchanged.
  RunFor(0.75f);
  EXPECT_EQ(counter->ShownValue(), before) << "nothing flies before 0.8 s";
  RunFor(30.0f);  // 450 coin objects, one after another
  EXPECT_EQ(counter->ShownValue(), before + 450);

  const auto& icons = screen->dayResultPanel->Icons();
  ASSERT_EQ(icons.size(), 3u);
  EXPECT_EQ(icons[0]->iconImage->GetSprite(), sprites[0]);
  EXPECT_EQ(icons[1]->iconImage->GetSprite(), sprites[1]);
  EXPECT_EQ(icons[2]->iconImage->GetSprite(), nullptr) << "no picture for Happy: unchanged";
}

TEST_F(DayResultScreenTest, IconsAppearOneAfterAnotherInTheDaysOrder) {
  days.index = 0;
  DayResultScreen* screen = Show();
  const auto& icons = screen->dayResultPanel->Icons();
  ASSERT_EQ(icons.size(), 3u);
  // Counts the icons that have left their begin state, whether still playing or finished.
  auto shown = [&] {
    int n = 0;
    for (const auto& icon : icons) {
      if (icon->showAnimation->CurrentState() != MTweens::MTweenState::BeginState) ++n;
    }
    return n;
  };
  // The checks fall at 0.45, 0.55, 0.8 and 1.05 s, each 0.05 s before or after an icon's start
  // time.
  RunFor(0.45f);
  EXPECT_EQ(shown(), 0);
  RunFor(0.1f);
  EXPECT_EQ(shown(), 1);
  RunFor(0.25f);
  EXPECT_EQ(shown(), 2);
  RunFor(0.25f);
  EXPECT_EQ(shown(), 3);
}

TEST_F(DayResultScreenTest, AnEmptyDayShowsNoIconsAndFliesNoCoins) {
  days.index = 0;
  // Cleared before Show, since the icons and the total are built during creation.
  flow.results.clear();
  const int before = counter->ShownValue();
  DayResultScreen* screen = Show();
  EXPECT_EQ(screen->earnedCashCountLabel->GetText(), "0");
  EXPECT_TRUE(screen->dayResultPanel->Icons().empty());
  RunFor(3.0f);
  EXPECT_EQ(counter->ShownValue(), before);
}

TEST_F(DayResultScreenTest, ContinueWithoutDeliveryGoesToTheNextLevelUnderTheCover) {
  days.index = 0;
  DayResultScreen* screen = Show();
  // The button appears after 1.0 s and its tween takes 0.3 s, so it is fully shown by 1.5 s.
  RunFor(1.5f);
  platform::LogCapture capture;
  screen->continueButton->OnClick().Raise();
  // The second click must be dropped: the call list below holds exactly one CreateNextLevel.
  screen->continueButton->OnClick().Raise();
  // Nothing may happen before the cover is up, neither the advert nor the level change.
  EXPECT_TRUE(flow.calls.empty());
  EXPECT_FALSE(capture.Contains("ad_interstitial_level_complete"));
  RunUntilCoverUp();
  EXPECT_TRUE(capture.Contains("ad_interstitial_level_complete"));
  EXPECT_EQ(flow.calls, std::vector<std::string>{"CreateNextLevel"});
  EXPECT_EQ(root.fadeOut->CurrentState(), MTweens::MTweenState::PlayedForward);
}

// Keeps the default recipe index of 2, which makes a delivery due. The point is that the chain
// carries on after the screen that started it has been destroyed.
TEST_F(DayResultScreenTest, DeliveryRunsTheRoomThenTheNextLevelAfterTheScreenIsGone) {
  DayResultScreen* screen = Show();
  ASSERT_TRUE(screen->IsDeliveryAvailable());
  EXPECT_EQ(screen->continueButton->Label()->GetText(), "DELIVERY");
  platform::Handle<DayResultScreen> handle(screen);
  RunFor(1.5f);
  platform::LogCapture capture;
  screen->continueButton->OnClick().Raise();
  RunUntilCoverUp();
  EXPECT_EQ(flow.calls, std::vector<std::string>{"CreateContentRoom"});
  EXPECT_FALSE(capture.Contains("ad_interstitial")) << "the advert waits for the room";
  ASSERT_TRUE(flow.room);
  RunFrames(2);
  EXPECT_FALSE(handle.IsAlive()) << "the delivery screen replaced the day result";
  platform::Handle<platform::GameObject> roomObject(&flow.room->GetGameObject());
  // Opens and collects on each frame instead of timing the box animations. The room is fetched
  // from its handle every time because it may vanish on the way, and 600 frames bound the wait if
  // the second call never comes.
  for (int i = 0; i < 600 && flow.calls.size() < 2; ++i) {
    if (ContentRoom* room = flow.room.Get()) {
      room->OpenCurrentContentBox();
      room->CollectReward();
    }
    RunFrames(1);
  }
  EXPECT_EQ(flow.calls, (std::vector<std::string>{"CreateContentRoom", "CreateNextLevel"}));
  EXPECT_TRUE(capture.Contains("ad_interstitial_level_complete"));
  // One more frame is run before checking that the room object is gone.
  RunFrames(1);
  EXPECT_FALSE(roomObject.IsAlive()) << "the room goes with the next level";
}

}  // namespace
