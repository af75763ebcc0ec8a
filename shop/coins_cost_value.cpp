/*
 * Reads and writes the coins price as a small JSON record. A read changes coinsValue only after
 * the number has passed its check, so each refusal logs a warning, returns false and leaves the
 * previous price in force.
 */
#include "shop/coins_cost_value.h"

#include "platform/log/log.h"
#include "shop/shop_json.h"

bool CoinsCostValue::DeserializeInternal(std::string_view jsonData) {
  auto record = shop_json::ParseObject(jsonData);
  if (!record) {
    platform::LogWarning("Coins price [", costKey, "]: data is not a JSON record, kept ",
                         coinsValue);
    return false;
  }
  // Stays 0 when the field is missing, so that case falls through and fails the same range check.
  // With an old price of 50, a value of 0 or -5 keeps 50, while 1 is accepted.
  int value = 0;
  switch (platform::ReadFieldStatus(*record, "coinsValue", value, "Coins price [" + costKey + "]",
                                    platform::LogLevel::kWarning)) {
    case platform::FieldStatus::Missing:
      // A record without the field reads as 0, which no price may be.
    case platform::FieldStatus::Read:
      if (value < 1) {
        platform::LogWarning("Coins price [", costKey, "]: coinsValue ", value,
                             " is below 1, kept ", coinsValue);
        return false;
      }
      coinsValue = value;
      return true;
    case platform::FieldStatus::WrongType:
      break;
  }
  platform::LogWarning("Coins price [", costKey, "]: coinsValue is not an int, kept ", coinsValue);
  return false;
}

std::string CoinsCostValue::SerializeInternal() const {
  shop_json::OrderedJson record;
  record["coinsValue"] = coinsValue;
  return shop_json::Dump(record);
}
