// The item the player uses per item type: one content key per ItemType.
//
// Stored under "shop_equipped_items_key" as
// {"equippedShopItems":[{"itemType":int,"itemKey":string}]}, types in the
// order of first equipping. Keys are not checked: readers resolve them through
// ShopManager::TryGetCurrentOrDefaultShopItem. A stored text that does not
// parse loads as an empty record (with a warning); a duplicate type keeps its
// first entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/events/event.h"
#include "shop/item_type.h"

class ShopEquippedItems {
 public:
  struct EquippedShopItem {
    ItemType itemType = ItemType::Knife;
    std::string itemKey;
  };

  static constexpr const char* SHOP_EQUIPPED_ITEMS_KEY = "shop_equipped_items_key";

  // Raised by EquipItem(itemType, itemKey).
  static inline platform::Event<ItemType, const std::string&> OnItemEquipped;

  // The stored record; an empty record when nothing (or nothing readable) is stored.
  static ShopEquippedItems LoadData();
  // Writes the record's JSON without saving to disk; nothing for a null record.
  static void SaveData(const ShopEquippedItems* record);

  // Sets the type's key (replacing its entry or appending one), saves, raises OnItemEquipped.
  void EquipItem(ItemType itemType, std::string itemKey);
  // The type's key, or the empty string when it has none; always true.
  bool TryGetEquippedItem(ItemType itemType, std::string& itemKey) const;
  const std::vector<EquippedShopItem>& GetEquippedShopItems() const { return equippedShopItems; }

  std::string ToJson() const;
  // Parses the stored form; false (and an empty record) when the text is no such record.
  static bool FromJson(std::string_view text, ShopEquippedItems& record);

 private:
  std::vector<EquippedShopItem> equippedShopItems;
};
