/*
 * Checks the equipped items record through the stored settings: what a fresh install loads, the
 * exact text and events that equipping produces, how damaged texts load, and what saving a null or
 * empty record does. Most checks compare literal text, so a change in key names or field order
 * shows up as a failure.
 */
#include "shop/shop_equipped_items.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/storage/stored_settings.h"
#include "shop/shop_test_fixture.h"

namespace {

using ::testing::ElementsAre;

class ShopEquippedItemsTest : public ShopTest {
 protected:
  // The key is spelled out instead of using the class constant, so renaming the stored key, which
  // would lose existing data, fails the tests.
  std::string Stored() { return StoredSettings::GetString("shop_equipped_items_key", ""); }
  std::string Key(const ShopEquippedItems& record, ItemType type) {
    // Starting from "unset" shows that a missing type really overwrites the output with an empty
    // string.
    std::string key = "unset";
    EXPECT_TRUE(record.TryGetEquippedItem(type, key));
    return key;
  }
};

TEST_F(ShopEquippedItemsTest, FreshInstallHasEmptyKeys) {
  ShopEquippedItems record = ShopEquippedItems::LoadData();
  EXPECT_TRUE(record.GetEquippedShopItems().empty());
  EXPECT_EQ(Key(record, ItemType::Knife), "");
}

TEST_F(ShopEquippedItemsTest, EquipWritesExactJsonInOrderOfFirstEquipping) {
  std::vector<std::pair<ItemType, std::string>> events;
  auto subscription = ShopEquippedItems::OnItemEquipped.Subscribe(
      [&](ItemType type, const std::string& key) { events.emplace_back(type, key); });
  ShopEquippedItems record = ShopEquippedItems::LoadData();
  record.EquipItem(ItemType::Knife, "12");
  record.EquipItem(ItemType::Blender, "7");
  // Equipping Knife again must change its key in place, so the expected text has two entries while
  // the event list has three.
  record.EquipItem(ItemType::Knife, "15");
  EXPECT_EQ(
      Stored(),
      R"({"equippedShopItems":[{"itemType":0,"itemKey":"15"},{"itemType":2,"itemKey":"7"}]})");
  EXPECT_THAT(events, ElementsAre(std::make_pair(ItemType::Knife, std::string("12")),
                                  std::make_pair(ItemType::Blender, std::string("7")),
                                  std::make_pair(ItemType::Knife, std::string("15"))));
  ShopEquippedItems loaded = ShopEquippedItems::LoadData();
  EXPECT_EQ(Key(loaded, ItemType::Knife), "15");
  EXPECT_EQ(Key(loaded, ItemType::Blender), "7");
  EXPECT_EQ(Key(loaded, ItemType::FryingPan), "");
}

TEST_F(ShopEquippedItemsTest, StoredTextThatDoesNotParseLoadsEmpty) {
  struct Case {
    const char* stored;
    std::vector<std::pair<int, std::string>> entries;
    bool warns;
  };
  // The first three texts are unreadable as a whole and load empty with a warning. Type 9 is kept
  // without one. In the last text, the string type, the numeric key and the bare 5 are each
  // skipped, while {"itemKey":"8"} survives as type 0.
  const Case cases[] = {
      {"{not json", {}, true},
      {"[]", {}, true},
      {R"({"equippedShopItems":"knife"})", {}, true},
      {R"({})", {}, false},
      {R"({"equippedShopItems":[{"itemType":9,"itemKey":"3"},{"itemType":0,"itemKey":"4"}]})",
       {{9, "3"}, {0, "4"}},
       false},
      {R"({"equippedShopItems":[{"itemType":0,"itemKey":"4"},{"itemType":0,"itemKey":"5"}]})",
       {{0, "4"}},
       true},
      {R"({"equippedShopItems":[{"itemType":"0","itemKey":"4"},{"itemKey":7},5,{"itemKey":"8"}]})",
       {{0, "8"}},
       true},
  };
  for (const Case& c : cases) {
    // Without this, warnings from an earlier case would count towards the current one.
    log.Clear();
    StoredSettings::SetString("shop_equipped_items_key", c.stored, false);
    ShopEquippedItems record = ShopEquippedItems::LoadData();
    std::vector<std::pair<int, std::string>> entries;
    for (const auto& entry : record.GetEquippedShopItems()) {
      entries.emplace_back(static_cast<int>(entry.itemType), entry.itemKey);
    }
    EXPECT_EQ(entries, c.entries) << c.stored;
    EXPECT_EQ(log.Count(platform::LogLevel::kWarning) > 0, c.warns) << c.stored;
  }
}

TEST_F(ShopEquippedItemsTest, SaveDataIgnoresNullRecord) {
  // A null record must not even create the key, whereas an empty record is written out as an empty
  // list.
  ShopEquippedItems::SaveData(nullptr);
  EXPECT_FALSE(StoredSettings::HasKey("shop_equipped_items_key"));
  ShopEquippedItems empty;
  ShopEquippedItems::SaveData(&empty);
  EXPECT_EQ(Stored(), R"({"equippedShopItems":[]})");
}

}  // namespace
