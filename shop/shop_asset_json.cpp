/*
 * Turns shop items and prices into JSON records and back, choosing the concrete class by the
 * "kind" text. Reading creates the object first, then fills its fields through one RecordReader
 * whose result is checked once at the end, so a bad field discards the whole object. Writing finds
 * the concrete class by dynamic_cast and emits the same field names the readers look up, so the
 * two sides must change together.
 */
#include "shop/shop_asset_json.h"

#include "platform/log/log.h"
#include "shop/coins_cost_value.h"
#include "shop/coins_shop_item.h"
#include "shop/knife_shop_item.h"
#include "shop/rewarded_video_cost_value.h"

namespace {

using shop_json::Json;
using shop_json::OrderedJson;

// The read status is ignored: a record without the field gives an empty kind, which matches no
// known name, so the caller logs it as unknown and returns null.
std::string KindOf(const Json& record, std::string_view context) {
  std::string kind;
  platform::ReadFieldStatus(record, "kind", kind, context);
  return kind;
}

}  // namespace

std::unique_ptr<ShopItemBase> ShopAssetJson::ReadShopItem(const Json& record) {
  const std::string kind = KindOf(record, "Shop item");
  std::unique_ptr<ShopItemBase> item;
  // These two pointers do not own anything. At most one is set, to the same object that item owns,
  // and it later both selects and gives access to the fields of that kind.
  KnifeShopItem* knife = nullptr;
  CoinsShopItem* coins = nullptr;
  if (kind == "KnifeShopItem") {
    item = std::unique_ptr<ShopItemBase>(knife = new KnifeShopItem());
  } else if (kind == "CoinsShopItem") {
    item = std::unique_ptr<ShopItemBase>(coins = new CoinsShopItem());
  } else {
    platform::LogError("Shop item of unknown kind \"", kind, "\" skipped");
    return nullptr;
  }
  // One reader serves the shared and the kind's own fields, so a wrong type in either group is
  // seen by the single Ok check below.
  platform::RecordReader reader(record, "Shop item " + kind);
  reader.Optional("contentKey", item->contentKey)
      .Optional("consumable", item->consumable)
      .Optional("isDefault", item->isDefault)
      .Optional("shopItemName", item->shopItemName)
      .Optional("openIcon", item->openIcon)
      .Optional("closeIcon", item->closeIcon)
      .Optional("previewTemplate", item->previewTemplate);
  if (knife) {
    reader.Optional("itemTemplate", knife->itemTemplate)
        .Optional("handTemplate", knife->handTemplate);
  }
  if (coins) reader.Optional("coinsCount", coins->coinsCount);
  // Fields may already have been filled by now; returning null destroys the partly read item, so
  // no caller sees it.
  if (!reader.Ok()) {
    platform::LogError("Shop item [", item->contentKey, "] skipped: field \"", reader.BadField(),
                       "\" has the wrong type");
    return nullptr;
  }
  return item;
}

OrderedJson ShopAssetJson::WriteShopItem(const ShopItemBase& item) {
  OrderedJson record;
  const auto* knife = dynamic_cast<const KnifeShopItem*>(&item);
  const auto* coins = dynamic_cast<const CoinsShopItem*>(&item);
  record["kind"] = knife ? "KnifeShopItem" : "CoinsShopItem";
  record["contentKey"] = item.contentKey;
  record["consumable"] = item.consumable;
  record["isDefault"] = item.isDefault;
  record["shopItemName"] = item.shopItemName;
  record["openIcon"] = item.openIcon;
  record["closeIcon"] = item.closeIcon;
  record["previewTemplate"] = item.previewTemplate;
  if (knife) {
    record["itemTemplate"] = knife->itemTemplate;
    record["handTemplate"] = knife->handTemplate;
  }
  if (coins) record["coinsCount"] = coins->coinsCount;
  return record;
}

std::unique_ptr<CostValue> ShopAssetJson::ReadCostValue(const Json& record) {
  const std::string kind = KindOf(record, "Price");
  platform::RecordReader reader(record, "Price " + kind);
  std::unique_ptr<CostValue> cost;
  if (kind == "CoinsCostValue") {
    auto coins = std::make_unique<CoinsCostValue>();
    // Filled through the concrete pointer before the move, since the base pointer gives no access
    // to coinsValue.
    reader.Optional("coinsValue", coins->coinsValue);
    cost = std::move(coins);
  } else if (kind == "RewardedVideoCostValue") {
    auto rewarded = std::make_unique<RewardedVideoCostValue>();
    reader.Optional("adRewardedPlace", rewarded->adRewardedPlace);
    cost = std::move(rewarded);
  } else {
    platform::LogError("Price of unknown kind \"", kind, "\" skipped");
    return nullptr;
  }
  // Read after the branches because cost is null until one of them has created the price.
  reader.Optional("costKey", cost->costKey);
  if (!reader.Ok()) {
    platform::LogError("Price [", cost->costKey, "] skipped: field \"", reader.BadField(),
                       "\" has the wrong type");
    return nullptr;
  }
  return cost;
}

// Each branch writes its own kind, so a price of any other class comes back as a record with no
// fields.
OrderedJson ShopAssetJson::WriteCostValue(const CostValue& cost) {
  OrderedJson record;
  if (const auto* coins = dynamic_cast<const CoinsCostValue*>(&cost)) {
    record["kind"] = "CoinsCostValue";
    record["costKey"] = cost.costKey;
    record["coinsValue"] = coins->coinsValue;
  } else if (const auto* rewarded = dynamic_cast<const RewardedVideoCostValue*>(&cost)) {
    record["kind"] = "RewardedVideoCostValue";
    record["costKey"] = cost.costKey;
    record["adRewardedPlace"] = rewarded->adRewardedPlace;
  }
  return record;
}
