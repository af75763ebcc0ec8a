/*
 * Keeps the player's equipped item keys in a small list and mirrors it as JSON in the stored
 * settings. LoadData builds a record from the stored text, and EquipItem changes the list, writes
 * it back and then raises the event. The list holds one entry per item type, a rule kept both when
 * equipping and when parsing. Lookups are linear scans.
 */
#include "shop/shop_equipped_items.h"

#include <algorithm>

#include "foundation/storage/stored_settings.h"
#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "shop/shop_json.h"

namespace {
const bool kResetHook = [] {
  platform::RegisterTestReset([] { ShopEquippedItems::OnItemEquipped.RemoveAll(); });
  return true;
}();

using shop_json::Json;
}  // namespace

ShopEquippedItems ShopEquippedItems::LoadData() {
  ShopEquippedItems record;
  const std::string text = StoredSettings::GetString(SHOP_EQUIPPED_ITEMS_KEY, "");
  // Empty text means nothing was stored, so it skips parsing and gives no warning. A failed parse
  // is safe to return because FromJson clears the record first.
  if (!text.empty() && !FromJson(text, record)) {
    platform::LogWarning("ShopEquippedItems: stored \"", SHOP_EQUIPPED_ITEMS_KEY,
                         "\" is not readable, starting with no equipped items");
  }
  return record;
}

void ShopEquippedItems::SaveData(const ShopEquippedItems* record) {
  if (record == nullptr) return;
  const std::string text = record->ToJson();
  // Writing an empty text would replace the stored record with one that loads as nothing equipped.
  if (text.empty()) return;
  StoredSettings::SetString(SHOP_EQUIPPED_ITEMS_KEY, text, false);
}

void ShopEquippedItems::EquipItem(ItemType itemType, std::string itemKey) {
  auto it = std::find_if(equippedShopItems.begin(), equippedShopItems.end(),
                         [&](const EquippedShopItem& entry) { return entry.itemType == itemType; });
  if (it != equippedShopItems.end()) {
    // Replacing in place keeps the position: Knife 12, Blender 7, then Knife 15 leaves Knife 15
    // before Blender 7. The key is copied, not moved, because the event below still needs it.
    it->itemKey = itemKey;
  } else {
    equippedShopItems.push_back({itemType, itemKey});
  }
  // Saved before the event, so a handler that calls LoadData already finds the new key.
  SaveData(this);
  OnItemEquipped.Raise(itemType, itemKey);
}

bool ShopEquippedItems::TryGetEquippedItem(ItemType itemType, std::string& itemKey) const {
  // Cleared first so that a type without an entry yields the empty string and not the caller's old
  // value.
  itemKey.clear();
  for (const auto& entry : equippedShopItems) {
    if (entry.itemType == itemType) {
      itemKey = entry.itemKey;
      break;
    }
  }
  return true;
}

std::string ShopEquippedItems::ToJson() const {
  shop_json::OrderedJson entries = shop_json::OrderedJson::array();
  for (const auto& entry : equippedShopItems) {
    shop_json::OrderedJson item;
    item["itemType"] = static_cast<int>(entry.itemType);
    item["itemKey"] = entry.itemKey;
    entries.push_back(std::move(item));
  }
  shop_json::OrderedJson record;
  record["equippedShopItems"] = std::move(entries);
  return shop_json::Dump(record);
}

bool ShopEquippedItems::FromJson(std::string_view text, ShopEquippedItems& record) {
  record.equippedShopItems.clear();
  auto parsed = shop_json::ParseObject(text);
  if (!parsed) return false;
  auto list = parsed->find("equippedShopItems");
  if (list == parsed->end()) return true;  // a key left out is an empty list
  if (!list->is_array()) return false;
  for (const Json& entry : *list) {
    EquippedShopItem item;
    // An entry without itemType keeps this 0 and so counts as Knife.
    int type = 0;
    if (!entry.is_object() ||
        !platform::RecordReader(entry, "ShopEquippedItems", platform::LogLevel::kWarning)
             .Optional("itemType", type)
             .Optional("itemKey", item.itemKey)
             .Ok()) {
      platform::LogWarning("ShopEquippedItems: skipped a malformed entry");
      continue;
    }
    // An unknown type is kept as it is: nothing asks for it, and it survives a save.
    item.itemType = static_cast<ItemType>(type);
    // The first entry wins. EquipItem updates only the first match, so a second entry of the same
    // type would stay stale.
    const bool duplicate =
        std::any_of(record.equippedShopItems.begin(), record.equippedShopItems.end(),
                    [&](const EquippedShopItem& e) { return e.itemType == item.itemType; });
    if (duplicate) {
      platform::LogWarning("ShopEquippedItems: skipped a second entry of item type ", type);
      continue;
    }
    record.equippedShopItems.push_back(std::move(item));
  }
  return true;
}
