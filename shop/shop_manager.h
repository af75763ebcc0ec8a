// The shop's data asset: every item and price, the layout, the two shops and
// the look-up sets, plus purchases and the remote layout and prices.
//
// The manager owns items and prices; the layout and the look-up sets point at
// them. Look-up sets are built on first use and rebuilt after a remote layout.
// Purchases never throw: Buy always calls back with a PurchaseResult.
//
// Design data (the resource "ShopManager"): {"shopItems":[item assets], "costValues":[price
// assets], "shopInfo": the layout in its key form, "shopInfoSerializedString",
// "costValuesSerializedString"}; the asset records are those of shop_asset_json.h.
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/singleton/singleton_data_asset.h"
#include "shop/cost_value.h"
#include "shop/item_type.h"
#include "shop/shop.h"
#include "shop/shop_info.h"
#include "shop/shop_infos_serializable.h"
#include "shop/shop_item_base.h"
#include "shop/shop_json.h"

class ShopManager : public SingletonDataAsset<ShopManager> {
 public:
  // A shop with the costs of one item that it can be paid with now.
  struct ShopPurchase {
    Shop* shop = nullptr;
    std::vector<CostValue*> affordableCosts;
  };

  using ShopItemsMap = std::unordered_map<std::string, ShopItemBase*>;
  using ShopItemsCostsMap = std::unordered_map<const ShopItemBase*, std::vector<CostValue*>>;
  using TypedShopItemsMap =
      std::unordered_map<ItemType, std::vector<ShopItemBase*>, ItemTypeComparer, ItemTypeComparer>;

  ShopManager();
  ~ShopManager() override;
  ShopManager(const ShopManager&) = delete;
  ShopManager& operator=(const ShopManager&) = delete;

  // Design data. ReadJson replaces everything and checks the data (errors are
  // logged, nothing throws); WriteJson gives the same form back. FromJson is the
  // data-asset load: ReadJson, false when the JSON is not a record.
  bool FromJson(const nlohmann::json& json) override;
  void ReadJson(const shop_json::Json& record);
  shop_json::OrderedJson WriteJson() const;
  // Logs every design-data fault the shop cannot repair by itself; false when any.
  bool ValidateDesignData() const;

  const ::ShopInfo& ShopInfo() const { return shopInfo; }
  const std::vector<std::unique_ptr<ShopItemBase>>& ShopItems() const { return shopItems; }
  const std::vector<std::unique_ptr<CostValue>>& CostValues() const { return costValues; }
  const std::vector<std::unique_ptr<Shop>>& Shops() const { return _shops; }

  // contentKey -> item; a duplicate key keeps the first item (logged).
  const ShopItemsMap& ShopItemsSet() const;
  // item -> the prices of the first group (tab order, then group order) holding it.
  const ShopItemsCostsMap& ShopItemsCostsSet() const;
  // type -> the items of every group of the first tab of that type, in group order.
  const TypedShopItemsMap& TypedShopItemsSet() const;

  // Some shop (coins shop first) accepts the cost now.
  bool CanPurchase(const CostValue* cost) const;
  // Some closed item of ShopItemsCostsSet has a cost that passes CanPurchase.
  bool CanPurchaseAnyShopItem() const;
  // Hands the purchase to the shop of the cost's kind; none: Error at once.
  void Buy(ShopItemBase* shopItemBase, CostValue* costValue,
           Shop::PurchaseCallback onFinishPurchaseCallback);

  bool TryGetShopItem(std::string_view itemKey, ShopItemBase*& shopItem) const;
  // The type's list; false when it is missing or empty.
  bool TryGetAll(ItemType type, std::vector<ShopItemBase*>& ousShopItems) const;
  // The type's items whose IsOpen equals `opened`; false (and empty) when the type is missing.
  bool TryGetAll(ItemType type, bool opened, std::vector<ShopItemBase*>& ousShopItems) const;
  // The open item of the type to use for `itemKey`: the keyed item itself, else the type's
  // first open default item, else a random open item of the type. Never a closed item.
  bool TryGetCurrentOrDefaultShopItem(std::string_view itemKey, ItemType itemType,
                                      ShopItemBase*& shopItemBase) const;
  // Per shop that takes one of the item's costs, the costs it can be paid with now.
  bool CanBuy(const ShopItemBase* shopItemBase, std::vector<ShopPurchase>& outShops) const;

  // Remote layout: replaces the layout unless the record is null or has no usable tab.
  void ApplyRemotes(const ShopInfosSerializable* shopInfos);
  // Remote prices: each entry re-reads the first price with its key.
  void ApplyRemotes(const CostsInfosSerializable* costsInfos);

  // Design-time tools (the game never runs them). Collect... replaces the items or prices
  // by the given assets, giving every empty key a new id; false when a key is not a
  // decimal int or is given twice (logged "Cannot parse ID [key]"; such keys are kept). An
  // empty key is logged the same way but is no fault.
  bool CollectAllShopItems(std::vector<std::unique_ptr<ShopItemBase>> assets, std::mt19937& random);
  bool CollectAllCostValues(std::vector<std::unique_ptr<CostValue>> assets, std::mt19937& random);
  void SerializeShopInfo();
  void DeserializeShopInfo();
  void SerializeCostValues();
  void DeserializeCostValues();
  const std::string& ShopInfoSerializedString() const { return shopInfoSerializedString; }
  const std::string& CostValuesSerializedString() const { return costValuesSerializedString; }

  // The key-based form of the current layout.
  ShopInfosSerializable ShopInfoToSerializable() const;
  // Design time: the layout from its key form. Keys that match nothing and entries of
  // unknown type are dropped (keys logged when asked); false when anything was dropped.
  bool SetShopInfo(const ShopInfosSerializable& shopInfos, bool reportUnknownKeys = true);

 private:
  ::ShopInfo BuildShopInfo(const ShopInfosSerializable& shopInfos, bool reportUnknownKeys,
                           bool* complete = nullptr) const;
  CostValue* FindCost(std::string_view costKey) const;
  ShopItemBase* FindItem(std::string_view contentKey) const;
  void ClearLookUpSets();

  std::vector<std::unique_ptr<ShopItemBase>> shopItems;
  std::vector<std::unique_ptr<CostValue>> costValues;
  ::ShopInfo shopInfo;
  std::string shopInfoSerializedString;
  std::string costValuesSerializedString;

  std::vector<std::unique_ptr<Shop>> _shops;
  mutable std::optional<ShopItemsCostsMap> _cachedShopItemsCostsSet;
  mutable std::optional<TypedShopItemsMap> _cachedTypedShopItemsSet;
  mutable std::optional<ShopItemsMap> _cachedShopItemsSet;
};
