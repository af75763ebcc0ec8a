/*
 * Gives the shop screens the registered game or, while the pointer is null, a fallback that
 * answers from stored data. The first access to the registry also hooks a test reset, which drops
 * both the registration and the fallback's loaded items.
 */
#include "shop/ui/shop_screen_services.h"

#include <memory>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "shop/shop_equipped_items.h"
#include "shop/shop_services.h"
#include "ui/ui_game_services.h"

namespace {

class FallbackShopScreenGame final : public IShopScreenGame {
 public:
  int CurrentLevelNumber() override { return UIGameServices::GameFlow().CurrentLevelNumber(); }
  ShopEquippedItems& EquippedItems() override {
    // Loaded at first use and then kept, so all callers share one record; Reset ends the life of
    // the reference.
    if (!_equipped) _equipped = std::make_unique<ShopEquippedItems>(ShopEquippedItems::LoadData());
    return *_equipped;
  }
  platform::Subscription SubscribeCoins(std::function<void(int)> observer) override {
    if (observer) observer(ShopServices::CoinsBalance().GetCoins());
    return {};
  }
  void RebuildLevel() override {
    platform::LogWarning("ShopScreenServices: RebuildLevel without a restaurant");
  }
  void Reset() { _equipped.reset(); }

 private:
  std::unique_ptr<ShopEquippedItems> _equipped;
};

FallbackShopScreenGame& Fallback() {
  // Never deleted, so it stays usable while other statics are destroyed at exit.
  static FallbackShopScreenGame* fallback = new FallbackShopScreenGame();
  return *fallback;
}

IShopScreenGame*& Registered() {
  static IShopScreenGame* game = nullptr;
  static const bool hooked = [] {
    platform::RegisterTestReset([] {
      game = nullptr;
      Fallback().Reset();
    });
    return true;
  }();
  (void)hooked;
  return game;
}

}  // namespace

IShopScreenGame& ShopScreenServices::Game() {
  IShopScreenGame* game = Registered();
  return game ? *game : Fallback();
}

bool ShopScreenServices::HasGame() { return Registered() != nullptr; }

void ShopScreenServices::SetGame(IShopScreenGame* game) { Registered() = game; }

void ShopScreenServices::ClearGame(IShopScreenGame* game) {
  // A game that goes late must not remove its successor's registration.
  if (Registered() == game) Registered() = nullptr;
}
