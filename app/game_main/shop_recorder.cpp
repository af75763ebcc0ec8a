/*
 * Turns the shop's events into printed lines and running totals. The constructor subscribes to
 * opened content, equipped items and hidden popups; the handlers look up the item, its price or
 * the level's knife at that moment and hand a line to Print, which also keeps it for later
 * reading. The starting knife has no event here, so Watch has to poll for it until a level with a
 * knife exists.
 */
#include "app/game_main/shop_recorder.h"

#include <ostream>

#include "game/game_manager.h"
#include "game/level.h"
#include "game/restaurant.h"
#include "shop/coins_cost_value.h"
#include "shop/coins_shop_item.h"
#include "shop/content_item_base.h"
#include "shop/knife_shop_item.h"
#include "shop/rewarded_video_cost_value.h"
#include "shop/shop_equipped_items.h"
#include "shop/shop_manager.h"
#include "shop/shop_services.h"
#include "shop/ui/shop_popup.h"
#include "shop/ui/shop_screen_services.h"
#include "ui/popup.h"

namespace game_main {

namespace {

std::string Describe(const ShopItemBase& item) {
  return "\"" + item.ShopItemName() + "\" (" + item.ContentKey() + ")";
}

// The knife the level put on, "" without a level or a knife.
const KnifeShopItem* LevelKnife() {
  GameManager* game = GameManager::InstanceIfExist();
  Restaurant* restaurant = game ? game->CurrentRestaurant() : nullptr;
  Level* level = restaurant ? restaurant->CurrentLevel().Value().Get() : nullptr;
  if (!level) return nullptr;
  // The first knife in the collected items is taken; items of other kinds are passed over.
  for (ShopItemBase* item : level->CollectCustomization()) {
    if (const auto* knife = dynamic_cast<const KnifeShopItem*>(item)) return knife;
  }
  return nullptr;
}

// The item's coins price in the shop, 0 without one.
int CoinsPriceOf(const ShopItemBase& item) {
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return 0;
  const auto it = shop->ShopItemsCostsSet().find(&item);
  if (it == shop->ShopItemsCostsSet().end()) return 0;
  for (const CostValue* cost : it->second) {
    if (const auto* coins = dynamic_cast<const CoinsCostValue*>(cost)) return coins->CoinsValue();
  }
  return 0;
}

// How the item is paid in the shop: its group's coins price, else its advert.
std::string PriceOf(const ShopItemBase& item) {
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return "an unknown price";
  const auto it = shop->ShopItemsCostsSet().find(&item);
  if (it == shop->ShopItemsCostsSet().end()) return "no price";
  for (const CostValue* cost : it->second) {
    if (const auto* coins = dynamic_cast<const CoinsCostValue*>(cost))
      return std::to_string(coins->CoinsValue()) + " coins (the roulette)";
  }
  // A second pass, so that a coins price wins wherever it stands among the costs; in a single loop
  // an advert listed first would be reported instead.
  for (const CostValue* cost : it->second) {
    if (const auto* advert = dynamic_cast<const RewardedVideoCostValue*>(cost))
      return "a rewarded advert at \"" + advert->AdRewardedPlace() + "\"";
  }
  return "no price";
}

}  // namespace

ShopRecorder::ShopRecorder(std::ostream& out) : _out(out) {
  _subscriptions.Add(ContentItemBase::OnOpened.Subscribe([this](ContentItemBase& opened) {
    // The event is declared for content items in general, so what is no shop item is ignored.
    const auto* item = dynamic_cast<const ShopItemBase*>(&opened);
    if (!item) return;
    const int balance = ShopServices::CoinsBalance().GetCoins();
    // A pack is handled first and leaves by its own return: it adds coins, while the path below
    // subtracts a price.
    if (const auto* pack = dynamic_cast<const CoinsShopItem*>(item)) {
      // The pack pays at once; the fly-in only shows it.
      _coinsDelta += pack->CoinsCount();
      _visitLevel = ShopScreenServices::Game().CurrentLevelNumber();
      Print("shop bought " + std::to_string(pack->CoinsCount()) + " coins " + Describe(*item) +
            " for " + PriceOf(*item) + ", balance " + std::to_string(balance));
      return;
    }
    if (dynamic_cast<const KnifeShopItem*>(item)) _knivesBought.push_back(item->ContentKey());
    // An item paid by advert has no coins price and gives 0, which leaves the sum alone. After a
    // pack of 500 and a knife at 100 the delta is 400.
    _coinsDelta -= CoinsPriceOf(*item);
    _visitLevel = ShopScreenServices::Game().CurrentLevelNumber();
    Print("shop bought knife " + Describe(*item) + " for " + PriceOf(*item) + ", balance " +
          std::to_string(balance));
  }));
  _subscriptions.Add(
      ShopEquippedItems::OnItemEquipped.Subscribe([this](ItemType type, const std::string& key) {
        ShopManager* shop = ShopManager::Instance();
        ShopItemBase* item = nullptr;
        if (type != ItemType::Knife || !shop || !shop->TryGetShopItem(key, item)) return;
        Print("shop equipped knife " + Describe(*item));
      }));
  _subscriptions.Add(Popup::OnHide().Subscribe([this](Popup* popup) {
    // Other popups raise the same event, hence the cast. The knife is read right here, so the
    // level has to be rebuilt by the time the shop's popup hides.
    if (!dynamic_cast<ShopPopup*>(popup)) return;
    const KnifeShopItem* knife = LevelKnife();
    _knifeAfterShop = knife ? knife->ContentKey() : "";
    Print("shop closed: the rebuilt level's knife is " + (knife ? Describe(*knife) : "none"));
  }));
}

// The handlers capture this and write to the members. The bag is declared before the lines and
// strings, so without this call it would be destroyed after them, with the handlers still
// subscribed in between.
ShopRecorder::~ShopRecorder() { _subscriptions.DisposeAll(); }

void ShopRecorder::Watch() {
  // The stored key doubles as the done flag; until a level with a knife exists, the call returns
  // without a trace and the next frame tries again.
  if (!_startKnife.empty()) return;
  const KnifeShopItem* knife = LevelKnife();
  if (!knife) return;
  _startKnife = knife->ContentKey();
  const std::string line = "knife " + Describe(*knife) + " equipped";
  _lines.push_back(line);
  _out << line << std::endl;
}

void ShopRecorder::Print(std::string line) {
  // Written out before the move below, which gives the text away. std::endl flushes, so the lines
  // so far are visible even if the run stops early.
  _out << line << std::endl;
  _lines.push_back(std::move(line));
}

}  // namespace game_main
