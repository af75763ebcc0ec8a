// Design data shared by the shop tests: a knife tab of two groups, a coins tab,
// and the prices they name.
#pragma once

#include <memory>
#include <string>

#include "shop/shop_manager.h"

// Knives "1" (default), "2" and "3" cost price "100" (100 coins) in group "Steel";
// knives "4" and "5" cost "101" (250 coins) and "200" (a rewarded advert) in group
// "Gold". Coin pack "10" (50 coins, consumable) costs "200" in the coins tab.
inline constexpr const char* TEST_SHOP_DATA = R"({
  "shopItems": [
    {"kind": "KnifeShopItem", "contentKey": "1", "isDefault": true, "shopItemName": "Chef",
     "itemTemplate": "KnifeChef", "handTemplate": "HandDefault"},
    {"kind": "KnifeShopItem", "contentKey": "2", "shopItemName": "Cleaver"},
    {"kind": "KnifeShopItem", "contentKey": "3", "shopItemName": "Santoku"},
    {"kind": "KnifeShopItem", "contentKey": "4", "shopItemName": "Gold"},
    {"kind": "KnifeShopItem", "contentKey": "5", "shopItemName": "Ruby"},
    {"kind": "CoinsShopItem", "contentKey": "10", "consumable": true, "coinsCount": 50}
  ],
  "costValues": [
    {"kind": "CoinsCostValue", "costKey": "100", "coinsValue": 100},
    {"kind": "CoinsCostValue", "costKey": "101", "coinsValue": 250},
    {"kind": "RewardedVideoCostValue", "costKey": "200", "adRewardedPlace": "ad_rewarded_coins_in_shop"}
  ],
  "shopInfo": {"data": [
    {"type": 0, "costsGroups": [
      {"groupKey": "Steel", "buttonsGroupType": 0, "costsKeys": ["100"], "itemsKeys": ["1", "2", "3"]},
      {"groupKey": "Gold", "buttonsGroupType": 1, "costsKeys": ["101", "200"], "itemsKeys": ["4", "5"]}
    ]},
    {"type": 20, "costsGroups": [
      {"groupKey": "Coins", "buttonsGroupType": 1, "costsKeys": ["200"], "itemsKeys": ["10"]}
    ]}
  ]}
})";

inline std::unique_ptr<ShopManager> MakeShopManager(const std::string& text = TEST_SHOP_DATA) {
  auto manager = std::make_unique<ShopManager>();
  manager->ReadJson(shop_json::Json::parse(text));
  return manager;
}
