/*
 * Runs GameManager with a counting callback in place of a restaurant, so each test can see how
 * many customers were asked for and which level was stored at that moment. The cases cover the
 * first frame, the level steps with their collection and save, the debug options, the published
 * cut factor and a manager without a callback. The last case tests how StatisticsManager repairs
 * the counters that the manager relies on.
 */
#include "game/game_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "foundation/debug/debug_console.h"
#include "foundation/storage/stored_settings.h"
#include "game/manager_test_fixture.h"
#include "game/statistics_manager.h"
#include "platform/device/device.h"
#include "platform/log/log.h"

namespace {

class GameManagerTest : public ManagerTestFixture {
 protected:
  // Registers a null restaurant, so CreateNextLevel counts from the stored level, not from a shown
  // customer.
  GameManager* MakeManager() {
    platform::GameObject* object = platform::GameObject::Create("GameManager");
    GameManager* manager = object->AddComponent<GameManager>();
    manager->SetRestaurant(nullptr, [this] {
      ++_customersShown;
      // Read inside the callback, which proves that the level changed before the customer was
      // shown and not after.
      _levelAtShow = StatisticsManager::Instance()->CurrentLevelNumber().Value();
    });
    return manager;
  }
  int Level() { return StatisticsManager::Instance()->CurrentLevelNumber().Value(); }

  int _customersShown = 0;
  int _levelAtShow = -1;
};

}  // namespace

TEST_F(GameManagerTest, FirstStartOpensOnLevelZeroWithNoCoins) {
  GameManager* manager = MakeManager();
  ASSERT_NE(manager, nullptr);
  // Creation alone shows nobody; the first frame calls OnFirstFrame, which starts the flow.
  RunFrames(1);
  EXPECT_EQ(_customersShown, 1);
  EXPECT_EQ(_levelAtShow, 0);
  EXPECT_EQ(StatisticsManager::Instance()->CoinsCount().Value(), 0);
  EXPECT_TRUE(
      StatisticsManager::Instance()->CurrentShopEquippedItems().GetEquippedShopItems().empty());
}

TEST_F(GameManagerTest, NextLevelCollectsGarbageSavesAndShowsTheNextCustomer) {
  GameManager* manager = MakeManager();
  // Taken as a baseline, so the check does not depend on collections made earlier.
  const int collections = platform::Device::Get().GarbageCollectionCount();
  manager->CreateNextLevel();
  EXPECT_EQ(platform::Device::Get().GarbageCollectionCount(), collections + 1);
  EXPECT_EQ(_customersShown, 1);
  EXPECT_EQ(_levelAtShow, 1);
  // Saved at once: a crash now keeps the level reached.
  ReloadStore();
  // Reads the key after the store is reloaded; the statistics object in memory could show 1 even
  // without a save.
  EXPECT_EQ(StoredSettings::GetInt(StatisticsManager::CURRENT_LEVEL_NUMBER_KEY), 1);
}

TEST_F(GameManagerTest, PreviousLevelNeverGoesBelowZero) {
  GameManager* manager = MakeManager();
  manager->CreateNextLevel();
  manager->CreatePrevLevel();
  EXPECT_EQ(Level(), 0);
  manager->CreatePrevLevel();
  EXPECT_EQ(Level(), 0);
  // The level goes 1, 0, 0: the step stopped at zero still shows a customer, hence three.
  EXPECT_EQ(_customersShown, 3);
  const int collections = platform::Device::Get().GarbageCollectionCount();
  manager->CreateCurrent();
  EXPECT_EQ(platform::Device::Get().GarbageCollectionCount(), collections + 1);
  // CreateCurrent shows a customer again and leaves the level where it was.
  EXPECT_EQ(_levelAtShow, 0);
}

TEST_F(GameManagerTest, DebugOptionsMoveTheLevelWhileTheManagerLives) {
  GameManager* manager = MakeManager();
  EXPECT_TRUE(DebugConsole::InvokeOption(GameManager::NEXT_LEVEL_OPTION));
  EXPECT_TRUE(DebugConsole::InvokeOption("NextLevel"));
  EXPECT_TRUE(DebugConsole::InvokeOption("PreviousLevel"));
  // Two steps forward and one back from level 0 end at 1.
  EXPECT_EQ(Level(), 1);
  platform::Destroy(&manager->GetGameObject());
  // Destroy takes effect with the frame, and only then does OnRemove take the options away.
  RunFrames(1);
  EXPECT_FALSE(DebugConsole::HasOption("NextLevel"));
}

TEST_F(GameManagerTest, CutCoefficientIsPublishedAtCreation) {
  platform::GameObject* object = platform::GameObject::Create("GameManager");
  // An inactive object puts off OnCreate until it is activated, which leaves time to set cutCoeff
  // before it is copied.
  object->SetActive(false);
  GameManager* manager = object->AddComponent<GameManager>();
  manager->cutCoeff = 1.5f;
  object->SetActive(true);
  EXPECT_FLOAT_EQ(GameManager::coeff, 1.5f);
}

TEST_F(GameManagerTest, NoRestaurantIsAWarningNotACrash) {
  platform::GameObject* object = platform::GameObject::Create("GameManager");
  // SetRestaurant is left out on purpose, so the manager has no callback to call.
  GameManager* manager = object->AddComponent<GameManager>();
  platform::LogCapture log;
  manager->StartGameFlow();
  EXPECT_TRUE(log.Contains("no restaurant"));
}

TEST_F(GameManagerTest, StoredCountersOutOfRangeAreClampedWithAWarning) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // Each row gives the stored pair, the pair expected after reading and one warning per corrected
  // counter. The largest int is a valid coin count but too high a level, so the second row warns
  // once; the third corrects both and warns twice.
  struct Case {
    int level, coins;
    int readLevel, readCoins;
    int warnings;
  } cases[] = {
      {-1, 40, 0, 40, 1},
      {kMax, kMax, StatisticsManager::MAX_LEVEL_NUMBER, kMax, 1},
      {std::numeric_limits<int>::min(), -5, 0, 0, 2},
      {7, 0, 7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Both counters must be stored before the component is created, since they are checked as it
    // starts.
    StoredSettings::SetInt(StatisticsManager::CURRENT_LEVEL_NUMBER_KEY, c.level);
    StoredSettings::SetInt(StatisticsManager::COINS_COUNT_KEY, c.coins);
    platform::LogCapture log;
    platform::GameObject* object = platform::GameObject::Create("Statistics");
    StatisticsManager* statistics = object->AddComponent<StatisticsManager>();
    EXPECT_EQ(statistics->CurrentLevelNumber().Value(), c.readLevel);
    // The corrected level must also be written back to the store.
    EXPECT_EQ(StoredSettings::GetInt(StatisticsManager::CURRENT_LEVEL_NUMBER_KEY), c.readLevel);
    EXPECT_EQ(statistics->CoinsCount().Value(), c.readCoins);
    EXPECT_EQ(log.Count(platform::LogLevel::kWarning, "StatisticsManager"), c.warnings);
    // Removed at once, so that the next row starts with a new component and not beside this one.
    platform::DestroyImmediate(object);
  }
}
