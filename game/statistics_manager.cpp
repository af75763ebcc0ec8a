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

void StatisticsManager::EnsureLoaded() {
  if (!_currentLevelNumber) {
    _currentLevelNumber = std::make_unique<StoredIntValue>(CURRENT_LEVEL_NUMBER_KEY, 0);
    if (_currentLevelNumber->Value() < 0) {
      // A negative number has no recipe; it would break every later start.
      platform::LogWarning("StatisticsManager: the stored level number ",
                           _currentLevelNumber->Value(), " is negative; reading it as 0");
      _currentLevelNumber->SetValue(0);
    }
  }
  if (!_coinsCount) _coinsCount = std::make_unique<StoredIntValue>(COINS_COUNT_KEY, 0);
  if (!_currentShopEquippedItems)
    _currentShopEquippedItems = std::make_unique<ShopEquippedItems>(ShopEquippedItems::LoadData());
}
