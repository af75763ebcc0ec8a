// Design-time JSON forms of the shop's data assets: items, prices and the manager.
//
// An item or price is one record with a "kind" ("KnifeShopItem", "CoinsShopItem",
// "CoinsCostValue", "RewardedVideoCostValue") and its serialised fields by name.
// Readers never throw: a record of unknown kind or with a field of the wrong type
// gives none and a logged error; a missing field keeps its default.
#pragma once

#include <memory>
#include <string>

#include "shop/cost_value.h"
#include "shop/shop_item_base.h"
#include "shop/shop_json.h"

class ShopAssetJson {
 public:
  static std::unique_ptr<ShopItemBase> ReadShopItem(const shop_json::Json& record);
  static shop_json::OrderedJson WriteShopItem(const ShopItemBase& item);

  static std::unique_ptr<CostValue> ReadCostValue(const shop_json::Json& record);
  static shop_json::OrderedJson WriteCostValue(const CostValue& cost);
};
