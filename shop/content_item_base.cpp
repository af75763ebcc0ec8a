/*
 * Carries an item from closed to open and wraps its data in a two-layer JSON text. Open() runs
 * check, flag, OpenInternal(), save and event in that order, so a listener finds the item already
 * stored. Serialize() and Deserialize() handle the outer record; the inner text belongs to the
 * subclass.
 */
#include "shop/content_item_base.h"

#include "foundation/storage/stored_settings.h"
#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "shop/shop_json.h"
#include "shop/shop_services.h"

namespace {
// OnOpened is static and outlives a test, so its subscribers are dropped at each reset.
const bool kResetHook = [] {
  platform::RegisterTestReset([] { ContentItemBase::OnOpened.RemoveAll(); });
  return true;
}();
}  // namespace

bool ContentItemBase::IsOpen() const { return StoredSettings::GetBool(OpenFlagKey(), isDefault); }

void ContentItemBase::Open() {
  if (IsOpen()) return;
  if (!consumable) StoredSettings::SetBool(OpenFlagKey(), true, false);
  OpenInternal();
  ShopServices::SaveNow();
  OnOpened.Raise(*this);
}

std::string ContentItemBase::Serialize() const {
  shop_json::OrderedJson record;
  record["contentKey"] = contentKey;
  record["serializedData"] = SerializeInternal();
  return shop_json::Dump(record);
}

bool ContentItemBase::Deserialize(std::string_view jsonData) {
  auto record = shop_json::ParseObject(jsonData);
  if (!record) {
    platform::LogWarning("Shop item [", contentKey, "]: serialized text is not a JSON record");
    return false;
  }
  std::string inner;
  // A wrong type stops here; with any other status the inner text goes on, and the subclass
  // decides whether to take it.
  if (platform::ReadFieldStatus(*record, "serializedData", inner, "Shop item [" + contentKey + "]",
                                platform::LogLevel::kWarning) == platform::FieldStatus::WrongType) {
    platform::LogWarning("Shop item [", contentKey, "]: serializedData is not a string");
    return false;
  }
  return DeserializeInternal(inner);
}
