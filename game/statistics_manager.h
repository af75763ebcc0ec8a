// The player's stored counters and equipped shop items.
//
// CurrentLevelNumber ("current_level_number", 0-based; players and analytics see it + 1) and
// CoinsCount ("coins_count") write themselves into the stored settings on every change; the
// application manager saves them to disk. Stored values are checked once, at load: a level number
// outside [0, MAX_LEVEL_NUMBER] is clamped into it and a negative balance reads as 0 (each with a
// warning). Every change of the balance saturates at the int maximum.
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
  // Far beyond any player, far below any overflow of level + 1 or level + customers.
  static constexpr int MAX_LEVEL_NUMBER = 1'000'000;

  // A stored level number as the game reads it: clamped into [0, MAX_LEVEL_NUMBER].
  static int SaneLevelNumber(int stored);
  // A stored balance as the game reads it: never negative.
  static int SaneCoinsCount(int stored) { return stored < 0 ? 0 : stored; }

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
