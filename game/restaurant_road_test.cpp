// The road of one customer, end to end and headless: customer screen, cooking through two
// scripted stage kinds, rating, result screen and the next customer, over ten levels.
#include <gtest/gtest.h>

#include "game/input_lock.h"
#include "game/restaurant_test_support.h"
#include "platform/scene/component.h"
#include "ui/gui_manager.h"

namespace {

using restaurant_testing::RestaurantFixture;

struct RoadCase {
  const char* name;
  std::vector<float> frames;
  bool instantSecondStage;
};

class RestaurantRoadTest : public RestaurantFixture,
                           public ::testing::WithParamInterface<RoadCase> {
 protected:
  void SetUp() override {
    frames = GetParam().frames;
    Build(GetParam().instantSecondStage);
  }

  // From the customer on screen to the next customer on screen; checks the road in order.
  // `start` is where this customer's road begins in the stamped log; it is moved on to where
  // the next one's begins.
  // Days hold three recipes (1, 2, 1).
  void PlayOneLevel(int n, int& start) {
    const int position = n % 3;
    const bool firstOfDay = position == 0;
    SCOPED_TRACE("level " + std::to_string(n));
    ASSERT_TRUE(StepUntil([&] { return Seen("screen customer show finished", start); }));
    Customer* customer = customers.controller->CurrentCustomer();
    ASSERT_NE(customer, nullptr);
    ASSERT_TRUE(StepUntil([&] {
      return customer->CurrentCustomerState().Value() == Customer::CustomerState::Showed;
    }));
    ASSERT_NE(customer->CurrentRecipeEmoji(), nullptr);
    EXPECT_TRUE(customer->CurrentRecipeEmoji()->GetGameObject().ActiveSelf()) << "order shown";
    const auto day = DayProgressController::GetDayProgressData().levelResultDatas;
    if (firstOfDay) {
      EXPECT_TRUE(day.empty()) << "the first recipe of a day clears the day";
    } else {
      EXPECT_EQ(day.size(), static_cast<std::size_t>(position)) << "a later recipe keeps the day";
    }
    Level* level = CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->CurrentState().Value(), Level::State::Initialized);

    // The tap.
    const int tap = static_cast<int>(stamped.size());
    UIGameServices::GameFlow().StartCooking();
    EXPECT_TRUE(GUIManager::IsInputLocked());
    EXPECT_TRUE(InputLock::IsLocked());
    ASSERT_TRUE(StepUntil([&] {
      if (Seen("screen game show finished", tap)) return true;
      EXPECT_TRUE(GUIManager::IsInputLocked()) << "locked until the cooking screen is shown";
      return false;
    }));
    EXPECT_TRUE(Seen("TrackLevelStarted  level:" + std::to_string(n + 1), tap));
    const int counterHidden = Find("E2E counter hidden", tap);
    EXPECT_GE(counterHidden, 0);
    EXPECT_LT(counterHidden, Find("E2E screen game show finished", tap))
        << "the coins counter goes while the cover comes up";
    EXPECT_FALSE(customer->CurrentRecipeEmoji()->GetGameObject().ActiveSelf()) << "order hidden";

    ASSERT_TRUE(StepUntil([&] { return Seen("E2E level 4", tap); })) << Dump(tap);
    // Stages in order, each Started then Finishing; the advert half a second after the first
    // begins to finish; the rating before the finish.
    const int started0 = Find("E2E stage 0 2", tap);
    const int finishing0 = Find("E2E stage 0 3", tap);
    const int advert = Find("ad_interstitial_stage_complete", tap);
    const int started1 = Find("E2E stage 1 2", tap);
    const int finishing1 = Find("E2E stage 1 3", tap);
    const int lastFinishing = Find("E2E level 5", tap);
    const int finished = Find("E2E level 4", tap);
    ASSERT_GE(started0, 0);
    const int gamePlay = Find("E2E level 2", tap);
    EXPECT_GE(gamePlay, 0);
    EXPECT_LT(gamePlay, started0);
    EXPECT_LT(started0, finishing0);
    EXPECT_LT(finishing0, started1);
    EXPECT_LT(started1, finishing1);
    EXPECT_LT(finishing1, lastFinishing);
    EXPECT_LT(lastFinishing, finished);
    ASSERT_GE(advert, 0);
    EXPECT_NEAR(stamped[advert].time - stamped[finishing0].time, 0.5, 1.5 * FRAME);
    EXPECT_EQ(Find("ad_interstitial_stage_complete", advert + 1), -1) << "none after the last";

    // Paid, stored, saved in one commit with the level reached; the day's last customer also
    // brings the day's second credit.
    const int coins = 100 * (n + 1) + 300 * ((n + 1) / 3);  // ceil(0.333 x 300) each level
    EXPECT_EQ(StoredSettings::GetInt("coins_count", 0), coins);
    EXPECT_EQ(StoredLevel(), n + 1);
    EXPECT_EQ(restaurant->LevelNumber(), n);
    const auto entries = DayProgressController::GetDayProgressData().levelResultDatas;
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(position + 1));
    EXPECT_EQ(entries.back(),
              (DayProgressController::LevelResultData{CustomerReactionType::VeryHappy, 100, 1.0f}));
    EXPECT_NE(platform::Settings::GetString("day_progress_data").find("\"coinsReward\":100"),
              std::string::npos);
    ASSERT_TRUE(StepUntil([&] { return ResultScreen() != nullptr; }));
    // The restaurant hears LastStageFinishing before this test's own listener notes it.
    const int completed =
        Find("TrackLevelCompleted  level:" + std::to_string(n + 1) + " score:0", tap);
    EXPECT_GT(completed, finishing1);
    EXPECT_LT(completed, finished);

    // The bar fills: the customer reacts (very happy shows the happy face).
    DefaultResultScreen::OnEmojiAnimationFinished().Raise();
    ASSERT_NE(customer->Head()->CurrentEmotion(), nullptr);
    EXPECT_EQ(customer->Head()->CurrentEmotion()->Type(), CustomerEmotionType::Happy);
    EXPECT_EQ(DefaultResultScreen::OnEmojiAnimationFinished().Count(), 0);

    // Next.
    DefaultResultScreen* screen = ResultScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->IsDayFinished(), position == 2);
    platform::Button* next = screen->nextButton->button.Get();
    ASSERT_TRUE(StepUntil([&] { return next->IsInteractable(); }));
    platform::Handle<Level> old(level);
    const int press = static_cast<int>(stamped.size());
    if (screen->IsDayFinished()) {
      // The day result screen (not built here) ends in the next level.
      UIGameServices::GameFlow().CreateNextLevel();
    } else {
      next->OnClick.Raise();
      Step();
      EXPECT_TRUE(Seen("ShowInterstitial  place:ad_interstitial_level_complete", press));
      EXPECT_EQ(restaurant->LevelNumber(), n) << "the next level waits for the cover";
    }
    ASSERT_TRUE(StepUntil([&] { return restaurant->LevelNumber() == n + 1; }));
    EXPECT_EQ(StoredLevel(), n + 1);
    EXPECT_FALSE(old.IsAlive()) << "the old level goes with the next build";
    EXPECT_NE(CurrentLevel(), nullptr);
    EXPECT_EQ(restaurant->CurrentRecipe(),
              RecipeManager::Instance()->recipes[static_cast<std::size_t>((n + 1) % 3 % 2)].get());
    start = press;
  }
};

TEST_P(RestaurantRoadTest, TenCustomersRunTheWholeRoadWithAStableObjectCount) {
  DayProgressController::SetLevelResultData(0, {CustomerReactionType::Sad, 5, 0.2f});
  std::size_t objects = 0;
  std::size_t components = 0;
  int start = 0;
  for (int n = 0; n < 10; ++n) {
    PlayOneLevel(n, start);
    if (HasFatalFailure()) return;
    Step();  // the old level's memory goes at the end of a frame
    if (n == 2) {
      objects = platform::GameObject::LiveCount();
      components = platform::Component::LiveCount();
    } else if (n > 2) {
      EXPECT_EQ(platform::GameObject::LiveCount(), objects) << "after level " << n;
      EXPECT_EQ(platform::Component::LiveCount(), components) << "after level " << n;
    }
  }
  // The loop itself reports nothing (the design data on disk may log its own faults).
  for (const char* source : {"Restaurant", "Customer", "LevelResultSettings", "ScreenManager",
                             "GUIManager", "Level '"}) {
    EXPECT_EQ(log.Count(platform::LogLevel::kError, source), 0) << source;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, RestaurantRoadTest,
    ::testing::Values(RoadCase{"RegularFrames", {}, false},
                      RoadCase{
                          "ZeroFramesMixedIn", {1.0f / 60.0f, 0.0f, 0.0f, 1.0f / 30.0f}, false},
                      RoadCase{"InstantStage", {}, true}),
    [](const ::testing::TestParamInfo<RoadCase>& info) { return info.param.name; });

}  // namespace
