/*
 * Wraps a price's own data in an outer JSON record with its cost key, and unwraps it again,
 * leaving the inner text to the subclass hooks.
 */
#include "shop/cost_value.h"

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "shop/shop_json.h"

namespace {
const bool kResetHook = [] {
  platform::RegisterTestReset([] { CostValue::OnPurchaseAbilityChange.RemoveAll(); });
  return true;
}();
}  // namespace

std::string CostValue::Serialize() const {
  shop_json::OrderedJson record;
  record["costKey"] = costKey;
  record["serializedData"] = SerializeInternal();
  return shop_json::Dump(record);
}

bool CostValue::Deserialize(std::string_view jsonData) {
  auto record = shop_json::ParseObject(jsonData);
  if (!record) {
    platform::LogWarning("Price [", costKey, "]: serialized text is not a JSON record");
    return false;
  }
  std::string inner;
  // Only a wrong type stops here; a missing field leaves inner empty, and DeserializeInternal
  // decides whether that counts as success.
  if (platform::ReadFieldStatus(*record, "serializedData", inner, "Price [" + costKey + "]",
                                platform::LogLevel::kWarning) == platform::FieldStatus::WrongType) {
    platform::LogWarning("Price [", costKey, "]: serializedData is not a string");
    return false;
  }
  return DeserializeInternal(inner);
}
