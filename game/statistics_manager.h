// The player's stored counters and equipped shop items.
//
// CurrentLevelNumber ("current_level_number", 0-based; players and analytics see it + 1) and
// CoinsCount ("coins_count") write themselves into the stored settings on every change; the
// application manager saves them to disk. A negative stored level number reads as 0.
#pragma once

#include <memory>
#include <string>

#include "foundation/singleton/singleton_component.h"
#include "foundation/storage/stored_value.h"
#include "shop/shop_equipped_items.h"

class StatisticsManager : public SingletonComponent<StatisticsManager> {
  PLATFORM_COMPONENT(StatisticsManager)

 public:
  static constexpr const char* CURRENT_LEVEL_NUMBER_KEY = "current_level_number";
  static constexpr const char* COINS_COUNT_KEY = "coins_count";

  StatisticsManager() = default;
  // Design data only.
  StatisticsManager(const StatisticsManager& other);

  // Never read by the game.
  std::string defaultKnifeName;

  // Loaded at creation (or on first use before it).
  StoredIntValue& CurrentLevelNumber();
  StoredIntValue& CoinsCount();
  ShopEquippedItems& CurrentShopEquippedItems();

  void OnCreate() override;

 private:
  void EnsureLoaded();

  std::unique_ptr<StoredIntValue> _currentLevelNumber;
  std::unique_ptr<StoredIntValue> _coinsCount;
  std::unique_ptr<ShopEquippedItems> _currentShopEquippedItems;
};
