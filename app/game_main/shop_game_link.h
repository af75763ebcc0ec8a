// The game behind the shop: the statistics manager's level number, coins and equipped items,
// and the restaurant's level rebuild, offered to the shop screens and to the shop's purchases.
//
// Purchases then change the same stored coin value that the restaurant pays into, so a
// purchase and a level's reward never overwrite each other. Install() once per start-up; while
// no statistics manager lives the link reads and writes the stored settings themselves.
#pragma once

#include <memory>

#include "shop/shop_equipped_items.h"
#include "shop/shop_services.h"
#include "shop/ui/shop_screen_services.h"

namespace game_main {

class ShopGameLink final : public IShopScreenGame, public ICoinsBalance {
 public:
  // Registers the process-wide link with the shop and the shop screens.
  static void Install();

  int CurrentLevelNumber() override;
  ShopEquippedItems& EquippedItems() override;
  platform::Subscription SubscribeCoins(std::function<void(int)> observer) override;
  void RebuildLevel() override;
  int GetCoins() const override;
  void AddCoins(int delta) override;

 private:
  std::unique_ptr<ShopEquippedItems> _fallbackEquipped;
};

}  // namespace game_main
