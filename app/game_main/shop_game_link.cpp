/*
 * Answers the shop's questions about the running game and carries its coin changes back. The
 * singletons are looked up on each call and not kept, so the link can be installed before they
 * exist and follows a manager that appears or goes away later. Reading and changing coins choose
 * their source by the same test.
 */
#include "app/game_main/shop_game_link.h"

#include "foundation/storage/stored_settings.h"
#include "game/game_manager.h"
#include "game/restaurant.h"
#include "game/statistics_manager.h"
#include "platform/log/log.h"

namespace game_main {

void ShopGameLink::Install() {
  // Never deleted, so the pointers handed to both services stay valid until the process ends; a
  // second call registers the same object again.
  static ShopGameLink* link = new ShopGameLink();
  ShopScreenServices::SetGame(link);
  ShopServices::SetCoinsBalance(link);
}

int ShopGameLink::CurrentLevelNumber() {
  if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
    return statistics->CurrentLevelNumber().Value();
  return StoredSettings::GetInt(StatisticsManager::CURRENT_LEVEL_NUMBER_KEY, 0);
}

ShopEquippedItems& ShopGameLink::EquippedItems() {
  if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
    return statistics->CurrentShopEquippedItems();
  // Loaded once and then kept, so changes made through an earlier reference are still there on the
  // next call.
  if (!_fallbackEquipped)
    _fallbackEquipped = std::make_unique<ShopEquippedItems>(ShopEquippedItems::LoadData());
  return *_fallbackEquipped;
}

platform::Subscription ShopGameLink::SubscribeCoins(std::function<void(int)> observer) {
  if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
    return statistics->CoinsCount().Subscribe([observer](const int& coins) { observer(coins); });
  // With no live value to watch, the observer hears the stored balance once and the returned
  // subscription is empty.
  if (observer) observer(GetCoins());
  return {};
}

void ShopGameLink::RebuildLevel() {
  GameManager* game = GameManager::InstanceIfExist();
  Restaurant* restaurant = game ? game->CurrentRestaurant() : nullptr;
  if (!restaurant) {
    platform::LogWarning("ShopGameLink: no restaurant to rebuild the level in");
    return;
  }
  restaurant->CreateLevel();
}

int ShopGameLink::GetCoins() const {
  if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
    return statistics->CoinsCount().Value();
  return StoredSettings::GetInt(StatisticsManager::COINS_COUNT_KEY, 0);
}

void ShopGameLink::AddCoins(int delta) {
  if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist()) {
    // Going through SetValue lets the subscribers hear of the change. The delta is signed: 130
    // with -100 becomes 30.
    statistics->CoinsCount().SetValue(statistics->CoinsCount().Value() + delta);
    return;
  }
  StoredSettings::SetInt(StatisticsManager::COINS_COUNT_KEY, GetCoins() + delta, false);
}

}  // namespace game_main
