// What the shop screens read of, and ask from, the game, reached through one registry.
//
// The shop screens sit below the game, so the game registers an IShopScreenGame (SetGame) and
// clears it when it goes (ClearGame only clears the one it is given). While none is registered
// the screens see the UI's level number, an equipped-items record loaded from the stored
// settings, the shop's coin balance without change notices, and a level rebuild is logged.
#pragma once

#include <functional>

#include "platform/events/subscription.h"

class ShopEquippedItems;

class IShopScreenGame {
 public:
  virtual ~IShopScreenGame() = default;
  // The stored level number (0-based).
  virtual int CurrentLevelNumber() = 0;
  // The run's equipped items (owned by the statistics manager).
  virtual ShopEquippedItems& EquippedItems() = 0;
  // The coin balance: the current value at once, then every change.
  virtual platform::Subscription SubscribeCoins(std::function<void(int)> observer) = 0;
  // Builds the current level again so that its stages take the new equipment.
  virtual void RebuildLevel() = 0;
};

class ShopScreenServices {
 public:
  static IShopScreenGame& Game();
  static bool HasGame();
  static void SetGame(IShopScreenGame* game);
  static void ClearGame(IShopScreenGame* game);
};
