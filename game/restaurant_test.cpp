/*
 * Drives a complete restaurant frame by frame and checks what the cooking loop leaves behind:
 * coins and flags in the stored settings, listener counts, transforms and lines in the captured
 * log. A test builds the scene, usually steps until a customer or a level exists, then calls the
 * restaurant or the game manager directly in place of a player's tap. The last test hooks the disk
 * writes instead and holds the saved texts against a pay formula, so it depends on the reward
 * numbers set up by the shared fixture.
 */
#include "game/restaurant.h"

#include <gtest/gtest.h>

#include "game/restaurant_test_support.h"
#include "platform/storage/json.h"
#include "platform/storage/text_file.h"
#include "ui/gui_manager.h"

namespace {

using restaurant_testing::RestaurantFixture;

// Stays open until the test closes it: the close callback is kept instead of run, so a test can
// look at the state while the popup is still up.
class FakeRateUs : public platform::Component, public IRateUsPopup {
  PLATFORM_COMPONENT(FakeRateUs)

 public:
  FakeRateUs() = default;
  FakeRateUs(const FakeRateUs&) = default;
  void OpenPopup(std::function<void()> close) override {
    ++opened;
    onClose = std::move(close);
    restaurant_testing::Note("rate us");
  }
  int opened = 0;
  std::function<void()> onClose;
};

// An ASSERT that fails inside these helpers ends only the helper; the calling test records the
// failure and runs on.
class RestaurantTest : public RestaurantFixture {
 protected:
  // Runs until the first customer stands at the counter with the order shown.
  void OpenRestaurant() {
    Build();
    // There is no customer right after Build, so the condition has to accept null until the loop
    // has brought one in.
    ASSERT_TRUE(StepUntil([&] {
      Customer* c = customers.controller->CurrentCustomer();
      return c && c->CurrentCustomerState().Value() == Customer::CustomerState::Showed;
    }));
  }
  // Cooks the current level up to the result screen.
  void CookToResult() {
    // Marks the end of the log so far. Without it the lines of a level cooked earlier in the same
    // test would satisfy the waits below at once.
    const int from = static_cast<int>(stamped.size());
    restaurant->StartCooking();
    ASSERT_TRUE(StepUntil([&] { return Seen("E2E level 5", from); }));
    // The rate popup holds the result screen back, so either of the two ends the cooking.
    ASSERT_TRUE(StepUntil([&] { return ResultScreen() != nullptr || Seen("E2E rate us", from); }));
  }
};

TEST_F(RestaurantTest, EveryStepToleratesAMissingCustomerAndCameraRig) {
  Build();
  // Cleared between Build and the first frame, so the loop already starts without them.
  restaurant->customerController = nullptr;
  restaurant->cameraController = nullptr;
  ASSERT_TRUE(StepUntil([&] { return CurrentLevel() != nullptr; }));
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "no customer controller"), 1);
  CookToResult();
  // The recipe pays 300 and the best reaction multiplies by 0.333, which gives 99.9 and is paid as
  // 100.
  EXPECT_EQ(StoredSettings::GetInt("coins_count", 0), 100) << "the level is rated all the same";
  // Raised by hand, since the reaction step has to cope with there being no customer to react.
  DefaultResultScreen::OnEmojiAnimationFinished().Raise();
  StepFor(2.0);
  EXPECT_EQ(CurrentLevel()->CurrentState().Value(), Level::State::Finish);
}

TEST_F(RestaurantTest, StartCookingWithoutALevelIsRefusedAndASecondTapIsIgnored) {
  Build();
  // No frame has run yet, so the loop has not made a level.
  restaurant->StartCooking();
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "no level to cook"), 1);
  // A refused start must not leave the input locked, or the player could not tap again.
  EXPECT_FALSE(GUIManager::IsInputLocked());
  ASSERT_TRUE(StepUntil([&] { return CurrentLevel() != nullptr; }));
  restaurant->StartCooking();
  // Comes in the same frame as the first tap; a second start would show up as a second
  // TrackLevelStarted line.
  restaurant->StartCooking();
  Step();
  EXPECT_EQ(log.Count(platform::LogLevel::kInfo, "TrackLevelStarted"), 1);
}

TEST_F(RestaurantTest, TheReactionListenerIsDroppedByTheNextCustomer) {
  OpenRestaurant();
  CookToResult();
  EXPECT_EQ(DefaultResultScreen::OnEmojiAnimationFinished().Count(), 1);
  // Next pressed before the bar filled.
  gameManager->CreateNextLevel();
  // A listener left over from the old customer would play its reaction on the new one.
  EXPECT_EQ(DefaultResultScreen::OnEmojiAnimationFinished().Count(), 0);
  DefaultResultScreen::OnEmojiAnimationFinished().Raise();  // nothing left to call
  Customer* next = customers.controller->CurrentCustomer();
  ASSERT_NE(next, nullptr);
  // Gives a wrongly delivered reaction time to show before the face is checked.
  StepFor(1.0);
  EXPECT_EQ(next->Head()->CurrentEmotion()->Type(), CustomerEmotionType::Default);
}

TEST_F(RestaurantTest, ANewResultReplacesTheReactionListener) {
  OpenRestaurant();
  Level* level = CurrentLevel();
  level->SetLevelResult(0.9f);
  // Rates the same level twice without a callback; a listener added on top of the first would make
  // the count 2.
  restaurant->ProcessLevelResult(level, nullptr);
  restaurant->ProcessLevelResult(level, nullptr);
  EXPECT_EQ(DefaultResultScreen::OnEmojiAnimationFinished().Count(), 1);
}

TEST_F(RestaurantTest, RatingAddsTheFaultClampedAndPaysByTheRecipe) {
  OpenRestaurant();
  Level* level = CurrentLevel();
  // With a fault from -0.1 to 0, a result of 0.05 could land anywhere from -0.05 to 0.05. The
  // lower bound checked below therefore holds only if the sum is clamped at 0.
  LevelResultSettings::Instance()->levelResultFault = {-0.1f, 0.0f};
  Recipe* recipe = restaurant->CurrentRecipe();
  // Sad pays 300 * 0.1 = 30 by this entry, where the general table's 0.5 would give 150, so the
  // amount tells which of the two was used.
  recipe->coinsRewardInfos = {{CustomerReactionType::Sad, 0.1f}};
  for (int i = 0; i < 20; ++i) {
    // Set anew on each pass because rating writes the adjusted result back into the level.
    level->SetLevelResult(0.05f);
    int calls = 0;
    restaurant->ProcessLevelResult(level, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_GE(level->LevelResult(), 0.0f);
    EXPECT_LE(level->LevelResult(), 0.05f);
  }
  const auto entry = DayProgressController::GetLastLevelResultData();
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->customerReactionType, CustomerReactionType::Sad);
  EXPECT_EQ(entry->coinsReward, 30) << "the recipe's own multiplier for the reaction";
  // Twenty ratings of 30 coins each.
  EXPECT_EQ(StoredSettings::GetInt("coins_count", 0), 600);
  // Saved: a fresh store from disk has the coins and the entry.
  platform::Settings::UseFolder(FolderPath());
  EXPECT_EQ(platform::Settings::GetInt("coins_count", 0), 600);
  EXPECT_FALSE(platform::Settings::GetString("day_progress_data").empty());

  // A null level is reported and the callback stays uncalled; FAIL in the lambda would catch a
  // call.
  restaurant->ProcessLevelResult(nullptr, [] { FAIL() << "no level, no callback"; });
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "ProcessLevelResult: no level"), 1);
}

TEST_F(RestaurantTest, RateUsComesFirstOnceFromItsLevelOn) {
  OpenRestaurant();
  auto* popup = platform::GameObject::Create("RateUs")->AddComponent<FakeRateUs>();
  ui.screens->rateUsPopup = popup;
  struct Case {
    int level;
    bool alreadyShown;
    bool popup;
  };
  // The popup is due from level 4: number 3 is too early, 4 is the first that qualifies, and 9
  // qualifies but the stored flag says it was already shown.
  const Case cases[] = {{3, false, false}, {4, false, true}, {9, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    StatisticsManager::Instance()->CurrentLevelNumber().SetValue(c.level);
    GameSettings::Instance()->rateUsPopupLevel = 4;
    StoredSettings::SetBool(Restaurant::IS_RATE_US_KEY, c.alreadyShown);
    popup->opened = 0;
    // The level of the previous case has been cooked to its end, so each case needs a fresh one,
    // made after the level number was set.
    restaurant->CreateLevel();
    CookToResult();
    if (!c.popup) {
      EXPECT_EQ(popup->opened, 0);
      continue;
    }
    EXPECT_EQ(popup->opened, 1);
    EXPECT_EQ(ResultScreen(), nullptr) << "the result waits for the popup";
    // Tracking counts from one, so stored number 4 appears as level 5. The line is already there
    // while the popup is open.
    EXPECT_TRUE(Seen("TrackLevelCompleted  level:5 score:0"));
    ASSERT_TRUE(popup->onClose);
    // Closing the popup is what lets the flow go on to the result screen.
    popup->onClose();
    EXPECT_TRUE(StoredSettings::GetBool(Restaurant::IS_RATE_US_KEY, false));
    ASSERT_TRUE(StepUntil([&] { return ResultScreen() != nullptr; }));
  }
}

TEST_F(RestaurantTest, RebuildingTheLevelDestroysTheOldOneAndInitialisesANewOne) {
  OpenRestaurant();
  // The handle can be asked whether its level still exists, which a raw pointer could not answer
  // after the rebuild.
  platform::Handle<Level> old(CurrentLevel());
  restaurant->CreateLevel();
  // No frame is run in between, so the old level has to be gone when CreateLevel returns.
  EXPECT_FALSE(old.IsAlive());
  ASSERT_NE(CurrentLevel(), nullptr);
  EXPECT_NE(CurrentLevel(), old.Get());
  EXPECT_EQ(CurrentLevel()->CurrentState().Value(), Level::State::Initialized);
  // The two stages come from the stage templates on the fixture's level template.
  EXPECT_EQ(CurrentLevel()->CurrentLevelStages().size(), 2u);
}

TEST_F(RestaurantTest, FinishLevelCarriesTheDishAndTheCameraToTheCustomer) {
  OpenRestaurant();
  Level* level = CurrentLevel();
  // Called directly, without cooking, so just the closing moves are tested. Three seconds leave
  // ample room for the fixture's dish move of 0.5 seconds.
  restaurant->FinishLevel(level);
  StepFor(3.0);
  // The container of the last stage is the one served as the dish.
  const TablewareContainer* dish = level->CurrentLevelStages().back()->TablewareContainer();
  const platform::Vector3 place = restaurant->resultTablewareContainerTransform->Position();
  EXPECT_NEAR((dish->GetTransform().Position() - place).Magnitude(), 0.0f, 1e-3f);
  const platform::Vector3 view = customers.controller->ResultCameraTransform()->Position();
  EXPECT_NEAR((camera->GetTransform().Position() - view).Magnitude(), 0.0f, 1e-3f);
}

TEST_F(RestaurantTest, TheScreensSeeTheLevelItsStagesAndTheDay) {
  OpenRestaurant();
  IUIGameFlow& flow = UIGameServices::GameFlow();
  ASSERT_TRUE(UIGameServices::HasGameFlow());
  std::vector<IUILevel*> seen;
  platform::Subscription sub = flow.SubscribeCurrentLevel([&](IUILevel* l) { seen.push_back(l); });
  // Subscribing reports the current level at once, before any change.
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], flow.CurrentLevel());
  std::vector<LevelStageType> stages;
  platform::Subscription stageSub = seen[0]->SubscribeCurrentLevelStage(
      [&](IUIStage* s) { stages.push_back(s ? s->StageType() : LevelStageType::None); });
  restaurant->StartCooking();
  ASSERT_TRUE(StepUntil([&] { return stages.size() >= 2; }));
  // The first report comes from subscribing, when no stage is running yet; the second comes from
  // the start of cooking.
  EXPECT_EQ(stages[0], LevelStageType::None);
  EXPECT_EQ(stages[1], LevelStageType::CuttingBoardStage);
  ASSERT_NE(seen[0]->CurrentLevelStage(), nullptr);
  EXPECT_EQ(seen[0]->CurrentLevelStage()->StageComponent(),
            CurrentLevel()->CurrentLevelStages().front());

  const std::optional<UIDayInfo> day = flow.CurrentDay();
  ASSERT_TRUE(day.has_value());
  EXPECT_EQ(day->dayIndex, 0);
  // The fixture's day has three recipes, and level 0 is its first.
  EXPECT_EQ(day->recipesCount, 3);
  EXPECT_EQ(day->recipePosition, 0);
  EXPECT_FALSE(flow.DayLevelResult(0).has_value());
  EXPECT_EQ(flow.ResultInfos().size(), 2u);
  EXPECT_FLOAT_EQ(flow.ResultInfos()[0].maxLevelResult, 1.0f) << "the table's own order";

  gameManager->CreateNextLevel();
  // Exactly one further report: the switch must not announce an empty level in between.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[1], seen[0]);
  EXPECT_EQ(flow.CurrentLevelNumber(), 1);
  // Reads through the pointer of the replaced level, so a view has to outlive its level for
  // screens that still hold it.
  EXPECT_EQ(seen[0]->CurrentLevelStage(), nullptr) << "the old level's view reads as empty";
  platform::Destroy(&restaurant->GetGameObject());
  // The destroyed restaurant is given a frame to go before the service is checked.
  Step();
  EXPECT_FALSE(UIGameServices::HasGameFlow());
}

TEST_F(RestaurantTest, ANewCustomerDuringTheCookingStartCancelsIt) {
  OpenRestaurant();
  restaurant->StartCooking();
  StepFor(0.1);  // the cover is coming up
  gameManager->CreateNextLevel();
  EXPECT_FALSE(GUIManager::IsInputLocked());
  // Long enough for a leftover step of the cancelled start to fire and wrongly start the new
  // level.
  StepFor(2.0);
  EXPECT_EQ(CurrentLevel()->CurrentState().Value(), Level::State::Initialized)
      << "the new customer's level waits for its own tap";
  EXPECT_FALSE(GUIManager::IsInputLocked());
}

TEST_F(RestaurantTest, TheDeliveryRoomIsPlacedAtItsTransform) {
  OpenRestaurant();
  // Without a template the call logs an error and returns null.
  EXPECT_EQ(restaurant->CreateContentRoom(), nullptr);
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "no delivery room template"), 1);
  auto templ = platform::GameObject::CreateTemplate("Room");
  platform::GameObject* cameraPose = platform::GameObject::Create("Camera", &templ->GetTransform());
  cameraPose->GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
  templ->AddComponent<ContentRoom>()->cameraTransform = &cameraPose->GetTransform();
  // Taken before the move below, which hands the template to the registry and leaves templ empty.
  restaurant->contentRoomTemplate = templ.get();
  platform::TemplateRegistry::Add("template:Room", std::move(templ));
  platform::GameObject* place = platform::GameObject::Create("RoomPlace");
  place->GetTransform().SetPosition({0.0f, -5.0f, 3.0f});
  restaurant->contentRoomTransform = &place->GetTransform();
  ContentRoom* contentRoom = restaurant->CreateContentRoom();
  ASSERT_NE(contentRoom, nullptr);
  platform::GameObject* room = &contentRoom->GetGameObject();
  // The camera pose sits at (1, 2, 0) inside the room and the room at (0, -5, 3), which adds up to
  // (1, -3, 3).
  EXPECT_NEAR((restaurant->CameraController()->GetTransform().Position() -
               platform::Vector3{1.0f, -3.0f, 3.0f})
                  .Magnitude(),
              0.0f, 1e-5f)
      << "the room takes the camera rig to its camera pose";
  EXPECT_EQ(room->GetTransform().Parent(), &place->GetTransform());
  EXPECT_NEAR((room->GetTransform().Position() - place->GetTransform().Position()).Magnitude(),
              0.0f, 1e-5f);
}

TEST_F(RestaurantTest, ALevelNumberWithoutARecipeLeavesNothingToCook) {
  OpenRestaurant();
  platform::Handle<Level> old(CurrentLevel());
  // The plain sets hold a single day of three recipes, for numbers 0 to 2. Number 3 would come
  // from the cycle sets, so emptying those leaves it without a recipe.
  RecipeManager::Instance()->cycleRecipeSets.clear();
  StatisticsManager::Instance()->CurrentLevelNumber().SetValue(3);
  restaurant->ShowNewCustomer();
  // The failed lookup also clears away the old level and customer, so the start below finds
  // nothing to cook.
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "no recipe for level 3"), 1);
  EXPECT_FALSE(old.IsAlive());
  EXPECT_EQ(CurrentLevel(), nullptr);
  EXPECT_EQ(customers.controller->CurrentCustomer(), nullptr);
  restaurant->StartCooking();
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "no level to cook"), 1);
}

}  // namespace

namespace {

using restaurant_testing::RestaurantFixture;

class RestaurantCommitTest : public RestaurantFixture {
 protected:
  void TearDown() override {
    // The hook refers to a local vector of the test body, which is gone by now, so it is removed
    // before the fixture's own teardown can write anything.
    platform::SetWriteHook(nullptr);
    RestaurantFixture::TearDown();
  }
};

// A crash leaves on disk either an earlier save or a later one (each save is one atomic write),
// so checking every save covers every crash point: none may pay a rated level twice on the next
// start (the level number not yet moved on) nor lose a credit (moved on without the coins).
TEST_F(RestaurantCommitTest, EverySaveHoldsEachRatedLevelPaidOnceWithItsDayCredit) {
  std::vector<std::string> saves;
  // Set before Build so that saves made during the setup are recorded too.
  platform::SetWriteHook(
      [&](const std::string& path, std::string_view text, platform::WriteStep step) {
        // The Renamed step is when the new text has taken its place on disk. The length check
        // comes first because a path shorter than the 13 characters of settings.json would make
        // the offset wrap around.
        if (step == platform::WriteStep::Renamed && path.size() >= 13 &&
            path.compare(path.size() - 13, 13, "settings.json") == 0) {
          // Copies the text, as a string_view does not own what it points to.
          saves.emplace_back(text);
        }
      });
  Build();
  // Days of three recipes; each level pays 100, the day's last one the day's 300 once more.
  constexpr int kLevels = 7;
  // Seven levels make two full days and the first level of a third, so saves on both sides of a
  // day's end are covered.
  for (int n = 0; n < kLevels; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(StepUntil([&] {
      Customer* c = customers.controller->CurrentCustomer();
      return c && c->CurrentCustomerState().Value() == Customer::CustomerState::Showed;
    }));
    const int from = static_cast<int>(stamped.size());
    restaurant->StartCooking();
    ASSERT_TRUE(StepUntil([&] { return Seen("E2E level 5", from); }));
    ASSERT_TRUE(StepUntil([&] { return ResultScreen() != nullptr; }));
    gameManager->CreateNextLevel();
  }
  int lastLevel = 0;
  for (const std::string& text : saves) {
    const auto json = platform::ParseJson(text, "save");
    ASSERT_TRUE(json.has_value());
    const int level = json->at("ints").value("current_level_number", 0);
    const int coins = json->at("ints").value("coins_count", 0);
    // After level 3 this is 300 + 300 = 600, and after level 7 it is 700 + 2 * 300 = 1300. Integer
    // division counts the finished days.
    EXPECT_EQ(coins, 100 * level + 300 * (level / 3)) << text;
    EXPECT_GE(level, lastLevel) << "never back to a paid level";
    lastLevel = level;
  }
  // The last save must already count the seventh level as done.
  EXPECT_EQ(lastLevel, kLevels);
  // One save beyond the seven ratings is allowed.
  EXPECT_LE(saves.size(), static_cast<std::size_t>(kLevels) + 1) << "one save per rating";
}

}  // namespace
