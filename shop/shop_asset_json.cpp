#include "shop/shop_asset_json.h"

#include "platform/log/log.h"
#include "shop/coins_cost_value.h"
#include "shop/coins_shop_item.h"
#include "shop/knife_shop_item.h"
#include "shop/rewarded_video_cost_value.h"

namespace {

using shop_json::Field;
using shop_json::Json;
using shop_json::OrderedJson;

// Collects field reads of one record; any wrong type spoils the record.
class FieldReader {
 public:
  explicit FieldReader(const Json& record) : _record(record) {}
  FieldReader& String(const char* name, std::string& out) {
    return Check(name, shop_json::ReadString(_record, name, out));
  }
  FieldReader& Bool(const char* name, bool& out) {
    return Check(name, shop_json::ReadBool(_record, name, out));
  }
  FieldReader& Int(const char* name, int& out) {
    return Check(name, shop_json::ReadInt(_record, name, out));
  }
  bool Ok() const { return _badField.empty(); }
  const std::string& BadField() const { return _badField; }

 private:
  FieldReader& Check(const char* name, Field field) {
    if (field == Field::WrongType && _badField.empty()) _badField = name;
    return *this;
  }
  const Json& _record;
  std::string _badField;
};

std::string KindOf(const Json& record) {
  std::string kind;
  if (record.is_object()) shop_json::ReadString(record, "kind", kind);
  return kind;
}

}  // namespace

std::unique_ptr<ShopItemBase> ShopAssetJson::ReadShopItem(const Json& record) {
  const std::string kind = KindOf(record);
  std::unique_ptr<ShopItemBase> item;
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
  FieldReader reader(record);
  reader.String("contentKey", item->contentKey)
      .Bool("consumable", item->consumable)
      .Bool("isDefault", item->isDefault)
      .String("shopItemName", item->shopItemName)
      .String("openIcon", item->openIcon)
      .String("closeIcon", item->closeIcon)
      .String("previewTemplate", item->previewTemplate);
  if (knife)
    reader.String("itemTemplate", knife->itemTemplate).String("handTemplate", knife->handTemplate);
  if (coins) reader.Int("coinsCount", coins->coinsCount);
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
  const std::string kind = KindOf(record);
  FieldReader reader(record);
  std::unique_ptr<CostValue> cost;
  if (kind == "CoinsCostValue") {
    auto coins = std::make_unique<CoinsCostValue>();
    reader.Int("coinsValue", coins->coinsValue);
    cost = std::move(coins);
  } else if (kind == "RewardedVideoCostValue") {
    auto rewarded = std::make_unique<RewardedVideoCostValue>();
    reader.String("adRewardedPlace", rewarded->adRewardedPlace);
    cost = std::move(rewarded);
  } else {
    platform::LogError("Price of unknown kind \"", kind, "\" skipped");
    return nullptr;
  }
  reader.String("costKey", cost->costKey);
  if (!reader.Ok()) {
    platform::LogError("Price [", cost->costKey, "] skipped: field \"", reader.BadField(),
                       "\" has the wrong type");
    return nullptr;
  }
  return cost;
}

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
