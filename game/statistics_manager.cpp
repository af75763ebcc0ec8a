/*
 * Loads the player's counters and equipped items on first need and hands out references to them.
 * Each accessor goes through EnsureLoaded, so use before OnCreate works too. Each object is
 * created once and stays in place as long as the manager, so the references hold that long.
 */
#include "game/statistics_manager.h"

#include "platform/log/log.h"

StatisticsManager::StatisticsManager(const StatisticsManager& other)
    : SingletonComponent<StatisticsManager>(other), defaultKnifeName(other.defaultKnifeName) {}

StoredIntValue& StatisticsManager::CurrentLevelNumber() {
  EnsureLoaded();
  return *_currentLevelNumber;
}

StoredIntValue& StatisticsManager::CoinsCount() {
  EnsureLoaded();
  return *_coinsCount;
}

ShopEquippedItems& StatisticsManager::CurrentShopEquippedItems() {
  EnsureLoaded();
  return *_currentShopEquippedItems;
}

void StatisticsManager::OnCreate() {
  SingletonComponent<StatisticsManager>::OnCreate();
  EnsureLoaded();
}

// For example, -3 becomes 0 and 1000001 becomes 1000000, while 0 and 1000000 stay as they are.
int StatisticsManager::SaneLevelNumber(int stored) {
  return stored < 0 ? 0 : (stored > MAX_LEVEL_NUMBER ? MAX_LEVEL_NUMBER : stored);
}

// Each member has its own null check, so repeated calls neither reload nor overwrite a live value.
void StatisticsManager::EnsureLoaded() {
  if (!_currentLevelNumber) {
    _currentLevelNumber = std::make_unique<StoredIntValue>(CURRENT_LEVEL_NUMBER_KEY, 0);
    const int stored = _currentLevelNumber->Value();
    if (const int sane = SaneLevelNumber(stored); sane != stored) {
      // A negative number has no recipe and a huge one overflows the next level's number.
      platform::LogWarning("StatisticsManager: the stored level number ", stored,
                           " is out of range; reading it as ", sane);
      // Written back, so the stored value is in range from here on.
      _currentLevelNumber->SetValue(sane);
    }
  }
  if (!_coinsCount) {
    _coinsCount = std::make_unique<StoredIntValue>(COINS_COUNT_KEY, 0);
    const int stored = _coinsCount->Value();
    if (const int sane = SaneCoinsCount(stored); sane != stored) {
      platform::LogWarning("StatisticsManager: the stored coin balance ", stored,
                           " is negative; reading it as ", sane);
      _coinsCount->SetValue(sane);
    }
  }
  if (!_currentShopEquippedItems)
    _currentShopEquippedItems = std::make_unique<ShopEquippedItems>(ShopEquippedItems::LoadData());
}
