// The shop layout: tabs (one item type each) of item groups with their prices.
//
// The layout points at items and prices that the shop manager owns; it never
// owns them. Tabs and groups are in display order.
#pragma once

#include <string>
#include <vector>

#include "shop/item_type.h"

class CostValue;
class ShopItemBase;

// Which button group the shop popup shows under a group.
enum class ButtonsGroupType { Coins = 0, CoinsAndCoinsForAds = 1, Gems = 2 };

constexpr bool IsKnownButtonsGroupType(long long value) { return value >= 0 && value <= 2; }

struct ShopInfo {
  struct ShopItemsGroupInfo {
    std::string groupKey;  // shown as the group's name
    ButtonsGroupType buttonsGroupType = ButtonsGroupType::Coins;
    std::vector<CostValue*> costsValues;
    std::vector<ShopItemBase*> shopItems;
  };

  struct ShopItemsTypesGroupInfo {
    ItemType type = ItemType::Knife;
    std::vector<ShopItemsGroupInfo> costsGroups;
  };

  std::vector<ShopItemsTypesGroupInfo> data;
};
