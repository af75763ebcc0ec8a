/*
 * Exercises opening and the JSON forms of shop items and prices on a shop built by
 * MakeShopManager(). The tests find an item by content key or a price by cost key, call it, and
 * compare stored settings, raised events or text with expected values. Settings and static events
 * are shared state, so tests preset the keys they depend on and keep their subscription in a local
 * variable while they count.
 */
#include "shop/content_item_base.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/storage/stored_settings.h"
#include "shop/coins_cost_value.h"
#include "shop/coins_shop_item.h"
#include "shop/knife_shop_item.h"
#include "shop/rewarded_video_cost_value.h"
#include "shop/shop_test_data.h"
#include "shop/shop_test_doubles.h"
#include "shop/shop_test_fixture.h"

namespace {

using ::testing::ElementsAre;

class ContentItemTest : public ShopTest {
 protected:
  ShopItemBase& Item(const char* key) {
    ShopItemBase* item = nullptr;
    EXPECT_TRUE(manager->TryGetShopItem(key, item)) << key;
    return *item;
  }
  // An unknown key fails the test but still returns the first price, because the reference has to
  // be bound to something.
  CostValue& Cost(const char* key) {
    for (const auto& cost : manager->CostValues()) {
      if (cost->CostKey() == key) return *cost;
    }
    ADD_FAILURE() << "no price " << key;
    return *manager->CostValues().front();
  }
  std::unique_ptr<ShopManager> manager = MakeShopManager();
  RecordingCoinsPresenter presenter;
};

// The default counts only while nothing is stored. After that 1 means open and the other values
// tried mean closed: item "1" is open by default, yet a stored 0 or 7 closes it.
TEST_F(ContentItemTest, OpenFlagUsesContentKeyAndBoolEncoding) {
  struct Case {
    const char* key;
    int stored;  // 1010 also stands for "nothing stored"
    bool expectedOpen;
  };
  // Item "1" is open by default, item "2" is not.
  const Case cases[] = {
      {"1", 1010, true}, {"2", 1010, false}, {"2", 1, true},
      {"1", 0, false},   {"2", 7, false},    {"1", 7, false},
  };
  for (const Case& c : cases) {
    // Without this wipe a flag stored by one row would decide a later row for the same item, such
    // as "2" with 1 stored before "2" with 7.
    StoredSettings::DeleteAll();
    // Written as an int because SetBool() could not produce a value like 7.
    if (c.stored != 1010) StoredSettings::SetInt(std::string(c.key) + "_is_open", c.stored, false);
    EXPECT_EQ(Item(c.key).IsOpen(), c.expectedOpen) << c.key << " stored " << c.stored;
  }
  EXPECT_EQ(Item("2").OpenFlagKey(), "2_is_open");
}

// The handler reads the setting while the event runs, so "stored 1" shows that the flag was
// written before the event. A missing flag would read "stored 1010".
TEST_F(ContentItemTest, OpenStoresFlagRunsOpenInternalThenRaisesEvent) {
  std::vector<std::string> order;
  auto subscription = ContentItemBase::OnOpened.Subscribe([&](ContentItemBase& item) {
    order.push_back("event " + item.ContentKey() + " stored " +
                    std::to_string(StoredSettings::GetInt("2_is_open", 1010)));
  });
  ShopItemBase& knife = Item("2");
  knife.Open();
  EXPECT_THAT(order, ElementsAre("event 2 stored 1"));
  EXPECT_TRUE(knife.IsOpen());
  knife.Open();  // already open: nothing, no event
  EXPECT_EQ(order.size(), 1u);
}

// The default alone makes IsOpen() true, so Open() returns at its first check: no event is raised
// and no "1_is_open" key appears.
TEST_F(ContentItemTest, DefaultItemIsOpenOnFreshInstallAndOpenDoesNothing) {
  int events = 0;
  auto subscription = ContentItemBase::OnOpened.Subscribe([&](ContentItemBase&) { ++events; });
  ShopItemBase& knife = Item("1");
  EXPECT_TRUE(knife.IsOpen());
  knife.Open();
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(StoredSettings::HasKey("1_is_open"));
}

// A pack is consumable, so IsOpen() stays false and the second Open() is not stopped. The first
// takes 120 to 170. The balance is then set to 70 and the second gives 120; writing back a total
// kept from the first opening would bring the spent coins back.
TEST_F(ContentItemTest, CoinPackPaysAtOnceAsDeltaEveryTimeAndStoresNoFlag) {
  int events = 0;
  auto subscription = ContentItemBase::OnOpened.Subscribe([&](ContentItemBase&) { ++events; });
  StoredSettings::SetInt("coins_count", 120, false);
  auto& pack = static_cast<CoinsShopItem&>(Item("10"));
  pack.Open();
  EXPECT_EQ(StoredSettings::GetInt("coins_count", 0), 170);
  // Coins spent while the first flight is still on the way are not lost.
  StoredSettings::SetInt("coins_count", 70, false);
  pack.Open();
  EXPECT_EQ(StoredSettings::GetInt("coins_count", 0), 120);
  EXPECT_EQ(events, 2);
  EXPECT_FALSE(pack.IsOpen());
  EXPECT_FALSE(StoredSettings::HasKey("10_is_open"));
  // ASSERT rather than EXPECT: with an empty list the indexing below would be out of range.
  ASSERT_EQ(presenter.collects.size(), 2u);
  EXPECT_EQ(presenter.collects[0].count, 50);
  EXPECT_EQ(presenter.collects[0].value, 50);
}

// The texts are compared exactly, which pins the key order and the lack of spaces. The inner
// record is JSON inside a JSON string, hence its escaped quotes.
TEST_F(ContentItemTest, PriceAndItemJsonForms) {
  EXPECT_EQ(Cost("100").Serialize(),
            R"({"costKey":"100","serializedData":"{\"coinsValue\":100}"})");
  EXPECT_EQ(Cost("200").Serialize(), R"({"costKey":"200","serializedData":""})");
  EXPECT_EQ(Item("10").Serialize(),
            R"({"contentKey":"10","serializedData":"{\"coinsCount\":50}"})");
  EXPECT_EQ(Item("2").Serialize(), R"({"contentKey":"2","serializedData":""})");
  EXPECT_EQ(Cost("200").CostType(), CostType::RewardedVideo);
  EXPECT_EQ(Cost("100").CostType(), CostType::Coins);
}

// The first row takes 250 although its text names key "9", and the price keeps key "100". The
// value 99999999999 is above the int maximum of 2147483647 and is refused rather than wrapped.
TEST_F(ContentItemTest, CoinsPriceDeserializeIgnoresKeyAndRefusesBadValues) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {R"({"costKey":"9","serializedData":"{\"coinsValue\":250}"})", 250},
      {R"({"serializedData":"{\"coinsValue\":1}"})", 1},
      // Malformed or hostile: the design value 100 stays.
      {"", 100},
      {"not json", 100},
      {"[1,2]", 100},
      {R"({"costKey":"100","serializedData":{"coinsValue":5}})", 100},
      {R"({"costKey":"100"})", 100},
      {R"({"serializedData":"{\"coinsValue\":0}"})", 100},
      {R"({"serializedData":"{\"coinsValue\":-50}"})", 100},
      {R"({"serializedData":"{\"coinsValue\":\"5\"}"})", 100},
      {R"({"serializedData":"{\"coinsValue\":2.5}"})", 100},
      {R"({"serializedData":"{\"coinsValue\":99999999999}"})", 100},
      {R"({"serializedData":"{\"coinsValue\":-99999999999}"})", 100},
      {R"({"serializedData":"{}"})", 100},
      {R"({"serializedData":"{\"coinsValue\":7")", 100},
  };
  for (const Case& c : cases) {
    // A new shop per row makes 100 the untouched design value; a shared one would still hold 250
    // from the first row.
    auto fresh = MakeShopManager();
    CostValue* cost = fresh->CostValues().front().get();
    cost->Deserialize(c.text);
    EXPECT_EQ(static_cast<CoinsCostValue*>(cost)->CoinsValue(), c.expected) << c.text;
    EXPECT_EQ(cost->CostKey(), "100");
  }
}

// Both texts are well-formed records with inner data, yet the ad place and template names keep
// their design values.
TEST_F(ContentItemTest, RewardedPriceAndKnifeIgnoreTheirText) {
  auto& rewarded = static_cast<RewardedVideoCostValue&>(Cost("200"));
  rewarded.Deserialize(R"({"costKey":"200","serializedData":"{\"adRewardedPlace\":\"x\"}"})");
  EXPECT_EQ(rewarded.AdRewardedPlace(), "ad_rewarded_coins_in_shop");
  auto& knife = static_cast<KnifeShopItem&>(Item("1"));
  knife.Deserialize(R"({"contentKey":"1","serializedData":"{\"x\":1}"})");
  EXPECT_EQ(knife.ItemTemplate(), "KnifeChef");
  EXPECT_EQ(knife.HandTemplate(), "HandDefault");
}

// The count moves from the design value 50 to 75, which shows that a good record is applied. A
// string count and a text that is no record then both have to leave 75 in place.
TEST_F(ContentItemTest, CoinPackDeserializeSetsCountOnlyFromARecord) {
  auto& pack = static_cast<CoinsShopItem&>(Item("10"));
  pack.Deserialize(R"({"contentKey":"x","serializedData":"{\"coinsCount\":75}"})");
  EXPECT_EQ(pack.CoinsCount(), 75);
  pack.Deserialize(R"({"serializedData":"{\"coinsCount\":\"lots\"}"})");
  pack.Deserialize("garbage");
  EXPECT_EQ(pack.CoinsCount(), 75);
}

// The event is static and shared by the prices, so a listener tells them apart by the CostValue it
// receives.
TEST_F(ContentItemTest, PurchaseAbilityEventCarriesPriceAndFlag) {
  std::vector<std::pair<std::string, bool>> seen;
  auto subscription = CostValue::OnPurchaseAbilityChange.Subscribe(
      [&](CostValue& cost, bool canBuy) { seen.emplace_back(cost.CostKey(), canBuy); });
  Cost("101").FireOnPurchaseAbilityChange(true);
  EXPECT_THAT(seen, ElementsAre(std::make_pair(std::string("101"), true)));
}

}  // namespace
