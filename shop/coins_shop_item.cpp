/*
 * Pays out a coin pack and converts its count to and from JSON. The balance and the on-screen
 * counter are separate services, and opening the pack calls both.
 */
#include "shop/coins_shop_item.h"

#include "platform/log/log.h"
#include "shop/shop_json.h"
#include "shop/shop_services.h"

void CoinsShopItem::OpenInternal() {
  // The balance changes before the effect starts, so the payment does not depend on the animation
  // finishing.
  ShopServices::CoinsBalance().AddCoins(coinsCount);
  ShopServices::CoinsPresenter().CollectCoins(coinsCount, coinsCount);
}

bool CoinsShopItem::DeserializeInternal(std::string_view jsonData) {
  auto record = shop_json::ParseObject(jsonData);
  if (!record) {
    platform::LogWarning("Coin pack [", contentKey, "]: data is not a JSON record");
    return false;
  }
  // Read into a local first, so a wrong type leaves the earlier coinsCount as it was.
  int value = 0;
  const auto field = platform::ReadFieldStatus(
      *record, "coinsCount", value, "Coin pack [" + contentKey + "]", platform::LogLevel::kWarning);
  if (field == platform::FieldStatus::WrongType) {
    platform::LogWarning("Coin pack [", contentKey, "]: coinsCount is not an int");
    return false;
  }
  coinsCount = value;  // a record without the field reads as 0
  return true;
}

std::string CoinsShopItem::SerializeInternal() const {
  shop_json::OrderedJson record;
  record["coinsCount"] = coinsCount;
  return shop_json::Dump(record);
}
