/*
 * Loads the shop's items, prices and layout from a JSON record, answers look-ups on them and
 * passes purchases to the shop that takes the price. A layout arrives as string keys, which
 * BuildShopInfo turns into raw pointers to the owned items and prices, so these must be in place
 * first. The look-up sets are derived from that state on demand, and code that swaps the items or
 * the layout calls ClearLookUpSets so that no set keeps old pointers.
 */
#include "shop/shop_manager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <unordered_set>

#include "platform/log/log.h"
#include "shop/shop_asset_json.h"

namespace {

using shop_json::Json;
using shop_json::OrderedJson;
using State = PurchaseResult::PurchaseResultState;

// A key that is a decimal int ("12", "-3"), as the id tool writes them.
std::optional<int> ParseId(std::string_view key) {
  // from_chars accepts no leading space or plus sign and stops at the first non-digit, so `ptr`
  // must reach the end: "12a" stops after two characters and gives none. A number beyond the int
  // range sets `error`. Leading zeros pass, so "07" and "7" are the same id.
  int value = 0;
  const char* end = key.data() + key.size();
  auto [ptr, error] = std::from_chars(key.data(), end, value);
  if (key.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// `count` must be at least 1: for 0, `count - 1` wraps to the largest size_t. The engine is
// static, so it is seeded once and later calls continue its sequence.
std::size_t RandomIndex(std::size_t count) {
  static std::mt19937 random{std::random_device{}()};
  return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

// Checks the keys of `assets`, then gives each empty key a new id from [0, 10000000).
template <class Asset, class GetKey, class SetKey>
bool AssignIds(std::vector<std::unique_ptr<Asset>>& assets, std::mt19937& random, GetKey getKey,
               SetKey setKey) {
  // Filled with every key that parses before the first draw, so a new id cannot equal a key that
  // comes later in `assets`.
  std::unordered_set<int> ids;
  bool ok = true;
  for (const auto& asset : assets) {
    const std::string& key = getKey(*asset);
    const auto id = ParseId(key);
    // One test covers both faults: the key is no int, or its id is already taken. For the keys
    // "5", "x", "5" the second and third are logged and the result is false.
    if (!id || !ids.insert(*id).second) {
      platform::LogError("Cannot parse ID [", key, "]");
      // An empty key is logged like the rest but is no fault: it gets a new id below.
      if (!key.empty()) ok = false;
    }
  }
  std::uniform_int_distribution<int> draw(0, 10'000'000 - 1);
  for (const auto& asset : assets) {
    if (!getKey(*asset).empty()) continue;
    // Each id is recorded as it is drawn, so two empty keys in one call cannot get the same one.
    int id = draw(random);
    while (!ids.insert(id).second) id = draw(random);
    setKey(*asset, std::to_string(id));
  }
  return ok;
}

}  // namespace

// The order counts: CanPurchase asks the shops in this order and Buy takes the first whose
// CostType matches. A new kind of price needs its shop added here, or Buy answers with Error.
ShopManager::ShopManager() {
  _shops.push_back(std::make_unique<CoinsShop>());
  _shops.push_back(std::make_unique<RewardedVideoShop>());
}

ShopManager::~ShopManager() = default;

// ---- design data ----

bool ShopManager::FromJson(const nlohmann::json& json) {
  // Checked before ReadJson, which clears the current data even for a record that is no object; a
  // load refused here leaves the manager as it was.
  if (!json.is_object()) return false;
  ReadJson(json);
  return true;
}

// Empties the old state first, so a missing list or layout ends up empty instead of keeping its
// earlier value. Items and prices are read before the layout because BuildShopInfo looks its keys
// up in those two lists.
void ShopManager::ReadJson(const Json& record) {
  shopItems.clear();
  costValues.clear();
  shopInfo = {};
  shopInfoSerializedString.clear();
  costValuesSerializedString.clear();
  ClearLookUpSets();
  if (!record.is_object()) {
    platform::LogError("ShopManager: design data is not a JSON record");
    return;
  }
  if (auto it = record.find("shopItems"); it != record.end() && it->is_array()) {
    for (const Json& entry : *it) {
      if (auto item = ShopAssetJson::ReadShopItem(entry)) shopItems.push_back(std::move(item));
    }
  }
  if (auto it = record.find("costValues"); it != record.end() && it->is_array()) {
    for (const Json& entry : *it) {
      if (auto cost = ShopAssetJson::ReadCostValue(entry)) costValues.push_back(std::move(cost));
    }
  }
  if (auto it = record.find("shopInfo"); it != record.end()) {
    if (auto layout = ShopInfosSerializable::FromJson(it->dump())) {
      shopInfo = BuildShopInfo(*layout, /*reportUnknownKeys=*/true);
    }
  }
  platform::RecordReader(record, "ShopManager")
      .Optional("shopInfoSerializedString", shopInfoSerializedString)
      .Optional("costValuesSerializedString", costValuesSerializedString);
  // Runs last because it builds the typed look-up set from the layout; before the layout is set,
  // it would cache a set without tabs. The result is not used: faults are logged and the loaded
  // data stays in force.
  ValidateDesignData();
}

OrderedJson ShopManager::WriteJson() const {
  OrderedJson items = OrderedJson::array();
  for (const auto& item : shopItems) items.push_back(ShopAssetJson::WriteShopItem(*item));
  OrderedJson costs = OrderedJson::array();
  for (const auto& cost : costValues) costs.push_back(ShopAssetJson::WriteCostValue(*cost));
  OrderedJson record;
  record["shopItems"] = std::move(items);
  record["costValues"] = std::move(costs);
  // Parsed into ordered JSON so the fields keep the order ToJson wrote them in; plain
  // nlohmann::json would sort them by name.
  record["shopInfo"] = OrderedJson::parse(ShopInfoToSerializable().ToJson());
  record["shopInfoSerializedString"] = shopInfoSerializedString;
  record["costValuesSerializedString"] = costValuesSerializedString;
  return record;
}

// Goes on after a fault, so one call can log several. The default-item check works on
// TypedShopItemsSet, so it sees the first tab of each type and not the items that are in no group.
bool ShopManager::ValidateDesignData() const {
  bool ok = true;
  std::unordered_set<std::string> itemKeys;
  for (const auto& item : shopItems) {
    if (!itemKeys.insert(item->ContentKey()).second) {
      platform::LogError("ShopManager: shop item key [", item->ContentKey(),
                         "] is used twice; the first item keeps it");
      ok = false;
    }
    if (item->IsConsumable() && item->IsDefault()) {
      platform::LogError("ShopManager: consumable item [", item->ContentKey(),
                         "] is open by default, so it can never be opened");
      ok = false;
    }
  }
  std::unordered_set<std::string> costKeys;
  for (const auto& cost : costValues) {
    if (!costKeys.insert(cost->CostKey()).second) {
      platform::LogError("ShopManager: price key [", cost->CostKey(),
                         "] is used twice; the first price keeps it");
      ok = false;
    }
  }
  // Every equipped type needs an item that is open on a fresh install.
  for (const auto& [type, items] : TypedShopItemsSet()) {
    if (type == ItemType::Coins) continue;
    bool hasDefault = false;
    for (const ShopItemBase* item : items) hasDefault = hasDefault || item->IsDefault();
    if (!hasDefault) {
      platform::LogError("ShopManager: item type ", static_cast<int>(type),
                         " has no default open item");
      ok = false;
    }
  }
  return ok;
}

// ---- look-up sets ----

const ShopManager::ShopItemsMap& ShopManager::ShopItemsSet() const {
  // emplace leaves an existing entry alone, so of two items with one key the first in `shopItems`
  // stays, the same one FindItem returns. The map holds a copy of the key, so a key changed later
  // needs ClearLookUpSets.
  if (!_cachedShopItemsSet) {
    auto& set = _cachedShopItemsSet.emplace();
    for (const auto& item : shopItems) set.emplace(item->ContentKey(), item.get());
  }
  return *_cachedShopItemsSet;
}

const ShopManager::ShopItemsCostsMap& ShopManager::ShopItemsCostsSet() const {
  if (!_cachedShopItemsCostsSet) {
    auto& set = _cachedShopItemsCostsSet.emplace();
    for (const auto& tab : shopInfo.data) {
      for (const auto& group : tab.costsGroups) {
        // emplace ignores an item that is already in the set. An item in a first group at price 7
        // and a second at price 8 maps to 7 alone.
        for (const ShopItemBase* item : group.shopItems) set.emplace(item, group.costsValues);
      }
    }
  }
  return *_cachedShopItemsCostsSet;
}

const ShopManager::TypedShopItemsMap& ShopManager::TypedShopItemsSet() const {
  if (!_cachedTypedShopItemsSet) {
    auto& set = _cachedTypedShopItemsSet.emplace();
    for (const auto& tab : shopInfo.data) {
      if (set.contains(tab.type)) continue;  // a later tab of the same type adds nothing
      // Creates the entry even if the tab has no groups, so the type counts as known with an empty
      // list, a case the two TryGetAll overloads answer differently.
      auto& items = set[tab.type];
      for (const auto& group : tab.costsGroups) {
        items.insert(items.end(), group.shopItems.begin(), group.shopItems.end());
      }
    }
  }
  return *_cachedTypedShopItemsSet;
}

// Ends the life of the maps the three getters returned, so a reference to one must not be held
// across a change of items or layout.
void ShopManager::ClearLookUpSets() {
  _cachedShopItemsCostsSet.reset();
  _cachedTypedShopItemsSet.reset();
  _cachedShopItemsSet.reset();
}

// ---- purchases ----

bool ShopManager::CanPurchase(const CostValue* cost) const {
  for (const auto& shop : _shops) {
    if (shop->CanPurchase(cost)) return true;
  }
  return false;
}

bool ShopManager::CanPurchaseAnyShopItem() const {
  for (const auto& [item, costs] : ShopItemsCostsSet()) {
    if (item->IsOpen()) continue;
    for (const CostValue* cost : costs) {
      if (CanPurchase(cost)) return true;
    }
  }
  return false;
}

void ShopManager::Buy(ShopItemBase* shopItemBase, CostValue* costValue,
                      Shop::PurchaseCallback onFinishPurchaseCallback) {
  // Matches on the kind of price only; whether it can be paid is for the shop to find out and
  // report through the callback.
  if (costValue != nullptr) {
    for (const auto& shop : _shops) {
      if (shop->CostType() == costValue->CostType()) {
        shop->Buy(shopItemBase, costValue, std::move(onFinishPurchaseCallback));
        return;
      }
    }
  }
  platform::LogWarning("ShopManager: no shop takes the price [",
                       costValue ? costValue->CostKey() : std::string("none"), "]");
  if (onFinishPurchaseCallback) onFinishPurchaseCallback({State::Error, costValue, shopItemBase});
}

// ---- look-ups ----

bool ShopManager::TryGetShopItem(std::string_view itemKey, ShopItemBase*& shopItem) const {
  const auto& set = ShopItemsSet();
  auto it = set.find(std::string(itemKey));
  shopItem = it == set.end() ? nullptr : it->second;
  return shopItem != nullptr;
}

bool ShopManager::TryGetAll(ItemType type, std::vector<ShopItemBase*>& ousShopItems) const {
  const auto& set = TypedShopItemsSet();
  auto it = set.find(type);
  if (it == set.end() || it->second.empty()) {
    ousShopItems.clear();
    return false;
  }
  ousShopItems = it->second;
  return true;
}

bool ShopManager::TryGetAll(ItemType type, bool opened,
                            std::vector<ShopItemBase*>& ousShopItems) const {
  ousShopItems.clear();
  const auto& set = TypedShopItemsSet();
  const auto it = set.find(type);
  if (it == set.end()) return false;  // a known type with no items is still found
  for (ShopItemBase* item : it->second) {
    if (item->IsOpen() == opened) ousShopItems.push_back(item);
  }
  return true;
}

// Nulls the output first, so a false result leaves no old pointer. Take item 1 open by default, 2
// closed and 3 open, all of the type: key "3" gives 3 and key "2" gives 1. With 1 closed as well,
// key "2" draws among the open items, here just 3.
bool ShopManager::TryGetCurrentOrDefaultShopItem(std::string_view itemKey, ItemType itemType,
                                                 ShopItemBase*& shopItemBase) const {
  shopItemBase = nullptr;
  ShopItemBase* keyed = nullptr;
  if (TryGetShopItem(itemKey, keyed) && keyed->CurrentItemType() == itemType && keyed->IsOpen()) {
    shopItemBase = keyed;
    return true;
  }
  std::vector<ShopItemBase*> items;
  if (!TryGetAll(itemType, items)) return false;
  std::vector<ShopItemBase*> open;
  for (ShopItemBase* item : items) {
    if (!item->IsOpen()) continue;
    if (item->IsDefault()) {
      shopItemBase = item;
      return true;
    }
    open.push_back(item);
  }
  if (open.empty()) {
    // Consumables (coin packs) never stay open: a type made only of them has nothing to equip.
    const bool equippable = std::any_of(items.begin(), items.end(),
                                        [](const ShopItemBase* i) { return !i->IsConsumable(); });
    if (equippable) {
      platform::LogError("ShopManager: no open item of type ", static_cast<int>(itemType));
    }
    return false;
  }
  shopItemBase = open[RandomIndex(open.size())];
  return true;
}

// Shops appear in the order of the item's prices. True means that some shop takes a price of the
// item, not that it can be paid: prices of 250 coins and one advert, with 100 coins and no advert
// ready, give two entries with empty `affordableCosts`.
bool ShopManager::CanBuy(const ShopItemBase* shopItemBase,
                         std::vector<ShopPurchase>& outShops) const {
  outShops.clear();
  const auto& set = ShopItemsCostsSet();
  auto it = set.find(shopItemBase);
  if (it == set.end()) return false;
  for (CostValue* cost : it->second) {
    for (const auto& shop : _shops) {
      if (shop->CostType() != cost->CostType()) continue;
      ShopPurchase* purchase = nullptr;
      for (auto& existing : outShops) {
        if (existing.shop == shop.get()) purchase = &existing;
      }
      // `purchase` points into `outShops`, whose elements may move on emplace_back, so it is
      // searched afresh for each price.
      if (!purchase) purchase = &outShops.emplace_back(ShopPurchase{shop.get(), {}});
      if (shop->CanPurchase(cost)) purchase->affordableCosts.push_back(cost);
      break;
    }
  }
  return !outShops.empty();
}

// ---- remote settings ----

CostValue* ShopManager::FindCost(std::string_view costKey) const {
  for (const auto& cost : costValues) {
    if (cost->CostKey() == costKey) return cost.get();
  }
  return nullptr;
}

// Scans the list and not ShopItemsSet, because CollectAllShopItems builds a layout while the
// cached set may still point at the items it has just replaced.
ShopItemBase* ShopManager::FindItem(std::string_view contentKey) const {
  for (const auto& item : shopItems) {
    if (item->ContentKey() == contentKey) return item.get();
  }
  return nullptr;
}

::ShopInfo ShopManager::BuildShopInfo(const ShopInfosSerializable& shopInfos,
                                      bool reportUnknownKeys, bool* complete) const {
  ::ShopInfo result;
  // Set for an unknown tab type, an unknown buttons group type and a key without a match.
  // `reportUnknownKeys` silences the key messages only; type warnings are logged either way.
  bool dropped = false;
  for (const auto& tab : shopInfos.data) {
    if (!IsKnownItemType(tab.type)) {
      platform::LogWarning("Shop layout: dropped a tab of unknown item type ", tab.type);
      dropped = true;
      continue;
    }
    ::ShopInfo::ShopItemsTypesGroupInfo tabInfo;
    tabInfo.type = static_cast<ItemType>(tab.type);
    for (const auto& group : tab.costsGroups) {
      if (!IsKnownButtonsGroupType(group.buttonsGroupType)) {
        platform::LogWarning("Shop layout: dropped group \"", group.groupKey,
                             "\" of unknown buttons group type ", group.buttonsGroupType);
        dropped = true;
        continue;
      }
      ::ShopInfo::ShopItemsGroupInfo groupInfo;
      groupInfo.groupKey = group.groupKey;
      groupInfo.buttonsGroupType = static_cast<ButtonsGroupType>(group.buttonsGroupType);
      for (const std::string& key : group.costsKeys) {
        if (CostValue* cost = FindCost(key)) {
          groupInfo.costsValues.push_back(cost);
          continue;
        }
        dropped = true;
        if (reportUnknownKeys) {
          platform::LogError("Shop layout: group \"", group.groupKey, "\" names no price [", key,
                             "]");
        }
      }
      for (const std::string& key : group.itemsKeys) {
        if (ShopItemBase* item = FindItem(key)) {
          groupInfo.shopItems.push_back(item);
          continue;
        }
        dropped = true;
        if (reportUnknownKeys) {
          platform::LogError("Shop layout: group \"", group.groupKey, "\" names no item [", key,
                             "]");
        }
      }
      // A group is kept even if none of its keys matched, and so is a tab without groups; only an
      // unknown type removes one.
      tabInfo.costsGroups.push_back(std::move(groupInfo));
    }
    result.data.push_back(std::move(tabInfo));
  }
  if (complete) *complete = !dropped;
  return result;
}

// The inverse of BuildShopInfo. It reads keys through the layout's pointers, so the items and
// prices must still be alive.
ShopInfosSerializable ShopManager::ShopInfoToSerializable() const {
  ShopInfosSerializable result;
  for (const auto& tab : shopInfo.data) {
    auto& tabRecord = result.data.emplace_back();
    tabRecord.type = static_cast<int>(tab.type);
    for (const auto& group : tab.costsGroups) {
      auto& groupRecord = tabRecord.costsGroups.emplace_back();
      groupRecord.groupKey = group.groupKey;
      groupRecord.buttonsGroupType = static_cast<int>(group.buttonsGroupType);
      for (const CostValue* cost : group.costsValues)
        groupRecord.costsKeys.push_back(cost->CostKey());
      for (const ShopItemBase* item : group.shopItems)
        groupRecord.itemsKeys.push_back(item->ContentKey());
    }
  }
  return result;
}

// Installs the result even when nothing is left of it, unlike ApplyRemotes, which then keeps the
// layout in force.
bool ShopManager::SetShopInfo(const ShopInfosSerializable& shopInfos, bool reportUnknownKeys) {
  bool complete = true;
  shopInfo = BuildShopInfo(shopInfos, reportUnknownKeys, &complete);
  ClearLookUpSets();
  return complete;
}

void ShopManager::ApplyRemotes(const ShopInfosSerializable* shopInfos) {
  if (shopInfos == nullptr || shopInfos->data.empty()) return;
  ::ShopInfo remote = BuildShopInfo(*shopInfos, /*reportUnknownKeys=*/false);
  // A tab of a known type is usable even without groups, so such a layout does replace the current
  // one.
  if (remote.data.empty()) {
    platform::LogWarning(
        "Shop layout: the remote layout has no usable tab, kept the design layout");
    return;
  }
  shopInfo = std::move(remote);
  ClearLookUpSets();
  ValidateDesignData();
}

void ShopManager::ApplyRemotes(const CostsInfosSerializable* costsInfos) {
  if (costsInfos == nullptr) return;
  for (const auto& info : costsInfos->data) {
    // Changes the price object itself, so pointers in the layout and the look-up sets stay valid
    // and no set is cleared. Unknown keys are skipped silently, and of two entries for one key the
    // later is applied on top.
    if (CostValue* cost = FindCost(info.costId)) cost->Deserialize(info.serializedData);
  }
}

// ---- design-time tools ----

bool ShopManager::CollectAllShopItems(std::vector<std::unique_ptr<ShopItemBase>> assets,
                                      std::mt19937& random) {
  const bool ok = AssignIds(
      assets, random,
      [](const ShopItemBase& item) -> const std::string& { return item.ContentKey(); },
      [](ShopItemBase& item, std::string key) { item.SetContentKey(std::move(key)); });
  // Taken before the next line destroys the old items, since the layout reads its keys through
  // pointers to them. BuildShopInfo then ties the same keys to the new items, logging and dropping
  // those without a match.
  const ShopInfosSerializable layout = ShopInfoToSerializable();
  shopItems = std::move(assets);
  shopInfo = BuildShopInfo(layout, /*reportUnknownKeys=*/true);
  ClearLookUpSets();
  return ok;
}

bool ShopManager::CollectAllCostValues(std::vector<std::unique_ptr<CostValue>> assets,
                                       std::mt19937& random) {
  const bool ok = AssignIds(
      assets, random, [](const CostValue& cost) -> const std::string& { return cost.CostKey(); },
      [](CostValue& cost, std::string key) { cost.SetCostKey(std::move(key)); });
  // The keys are saved before the old prices are destroyed, for the same reason as in
  // CollectAllShopItems.
  const ShopInfosSerializable layout = ShopInfoToSerializable();
  costValues = std::move(assets);
  shopInfo = BuildShopInfo(layout, /*reportUnknownKeys=*/true);
  ClearLookUpSets();
  return ok;
}

void ShopManager::SerializeShopInfo() {
  shopInfoSerializedString = ShopInfoToSerializable().ToJson();
}

void ShopManager::DeserializeShopInfo() {
  auto layout = ShopInfosSerializable::FromJson(shopInfoSerializedString);
  // Takes the remote path, so text that does not parse becomes null and changes nothing, and a
  // layout with no usable tab is refused too.
  ApplyRemotes(layout ? &*layout : nullptr);
}

void ShopManager::SerializeCostValues() {
  CostsInfosSerializable costs;
  for (const auto& cost : costValues) costs.data.push_back({cost->CostKey(), cost->Serialize()});
  costValuesSerializedString = costs.ToJson();
}

void ShopManager::DeserializeCostValues() {
  auto costs = CostsInfosSerializable::FromJson(costValuesSerializedString);
  ApplyRemotes(costs ? &*costs : nullptr);
}
