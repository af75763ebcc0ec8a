/*
 * Exercises ShopManager on a small design data set: knives "1" to "5" in two groups, a coin pack
 * "10", coin prices "100" and "101" and an advert price "200". The tests set balances and open
 * flags through StoredSettings, which the items and shops read, then check results, stored values
 * and log messages. Scripted adverts stand in for the advert service, and a recording presenter
 * notes the coin counts. Tests that need other data replace `manager` with one built from their
 * own JSON, after which pointers from the earlier manager are no longer valid.
 */
#include "shop/shop_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "foundation/storage/stored_settings.h"
#include "platform/log/log.h"
#include "shop/coins_cost_value.h"
#include "shop/knife_shop_item.h"
#include "shop/shop_test_data.h"
#include "shop/shop_test_doubles.h"
#include "shop/shop_test_fixture.h"

namespace {

using State = PurchaseResult::PurchaseResultState;
using ::testing::ElementsAre;

// A price of a kind that no shop takes.
class GemsCostValue final : public CostValue {
 public:
  ::CostType CostType() const override { return CostType::Gems; }

 protected:
  // Both overrides are stubs: no shop matches this kind, so Buy gives up before the content of the
  // price matters.
  bool DeserializeInternal(std::string_view) override { return false; }
  std::string SerializeInternal() const override { return {}; }
};

// Gives each test its own manager, with helpers that reach items and prices by key. The Keys
// overloads turn pointer lists into key lists, so expectations read as text and also check the
// order.
class ShopManagerTest : public ShopTest {
 protected:
  // Null for an unknown key, since TryGetShopItem sets its output either way. The pointer belongs
  // to the current `manager`.
  ShopItemBase* Item(const char* key) {
    ShopItemBase* item = nullptr;
    manager->TryGetShopItem(key, item);
    return item;
  }
  // Walks the public list because the manager's own price look-up is private. An unknown key gives
  // null, which Buy treats as a price no shop takes.
  CostValue* Cost(const char* key) {
    for (const auto& cost : manager->CostValues()) {
      if (cost->CostKey() == key) return cost.get();
    }
    return nullptr;
  }
  std::vector<std::string> Keys(const std::vector<ShopItemBase*>& items) {
    std::vector<std::string> keys;
    for (const ShopItemBase* item : items) keys.push_back(item->ContentKey());
    return keys;
  }
  std::vector<std::string> Keys(const std::vector<CostValue*>& costs) {
    std::vector<std::string> keys;
    for (const CostValue* cost : costs) keys.push_back(cost->CostKey());
    return keys;
  }
  // For purchases that finish before Buy returns. The callback captures locals by reference, so
  // one that finished later would write to dead variables; the test with a late advert calls Buy
  // directly for that reason.
  PurchaseResult BuyNow(const char* item, CostValue* cost) {
    PurchaseResult result;
    int calls = 0;
    manager->Buy(Item(item), cost, [&](const PurchaseResult& r) {
      result = r;
      ++calls;
    });
    // Catches both a callback that never came and one that came twice.
    EXPECT_EQ(calls, 1);
    return result;
  }
  void SetCoins(int coins) { StoredSettings::SetInt("coins_count", coins, false); }
  int Coins() { return StoredSettings::GetInt("coins_count", 0); }

  std::unique_ptr<ShopManager> manager = MakeShopManager();
  RecordingCoinsPresenter presenter;
};

TEST_F(ShopManagerTest, CoinPurchaseTable) {
  struct Case {
    int balance;
    int price;
    bool open;
    State state;
    int balanceAfter;
  };
  // The first two rows sit on either side of the limit: 100 coins pay a price of 100 and leave 0,
  // while 99 are refused and stay 99. The third shows that an open item is not charged again.
  const Case cases[] = {
      {100, 100, false, State::OK, 0},
      {99, 100, false, State::InsufficientFunds, 99},
      {500, 100, true, State::AlreadyPurchased, 500},
      {50, 100, true, State::InsufficientFunds, 50},  // affordability comes first
  };
  for (const Case& c : cases) {
    // Each row starts from empty settings; otherwise the open flag of item "2" from the first row
    // would carry over to the second.
    StoredSettings::DeleteAll();
    manager = MakeShopManager();
    presenter.counts.clear();
    SetCoins(c.balance);
    if (c.open) StoredSettings::SetBool("2_is_open", true, false);
    CostValue* price = Cost("100");
    // Ties the table to the design data: if the price there changes, the test stops here instead
    // of failing on the balances.
    ASSERT_EQ(static_cast<CoinsCostValue*>(price)->CoinsValue(), c.price);
    const PurchaseResult result = BuyNow("2", price);
    EXPECT_EQ(result.purchaseResultState, c.state) << c.balance;
    EXPECT_EQ(result.cost, price);
    EXPECT_EQ(result.shopContentItem, Item("2"));
    EXPECT_EQ(Coins(), c.balanceAfter) << c.balance;
    // The item is open afterwards if it was open before or the purchase went through, so a refused
    // purchase must not open it.
    EXPECT_TRUE(Item("2")->IsOpen() == (c.open || c.state == State::OK));
    if (c.state == State::OK) {
      // A paid purchase reports exactly one count from the old balance to the new, here 100 to 0;
      // the refused rows must report none.
      ASSERT_EQ(presenter.counts.size(), 1u);
      EXPECT_EQ(presenter.counts[0].from, c.balance);
      EXPECT_EQ(presenter.counts[0].to, c.balanceAfter);
      EXPECT_FLOAT_EQ(presenter.counts[0].duration, 0.3f);
    } else {
      EXPECT_TRUE(presenter.counts.empty());
    }
  }
}

TEST_F(ShopManagerTest, RewardedPurchaseAgainstScriptedAdvert) {
  using Outcome = ScriptedRewardedAdverts::Outcome;
  struct Case {
    Outcome outcome;
    State state;
    bool openAfter;
    bool shown;
  };
  // Separates no advert from an advert not watched to the end: the first is InsufficientFunds with
  // nothing shown, the second is Error after a showing. Only a watched advert opens the item.
  const Case cases[] = {
      {Outcome::NotAvailable, State::InsufficientFunds, false, false},
      {Outcome::Watched, State::OK, true, true},
      {Outcome::NotWatched, State::Error, false, true},
  };
  for (const Case& c : cases) {
    StoredSettings::DeleteAll();
    // Created inside the loop so that `shownPlaces` counts the adverts of this row alone.
    ScriptedRewardedAdverts adverts(c.outcome);
    const PurchaseResult result = BuyNow("5", Cost("200"));
    EXPECT_EQ(result.purchaseResultState, c.state);
    EXPECT_EQ(Item("5")->IsOpen(), c.openAfter);
    EXPECT_EQ(adverts.shownPlaces.size(), c.shown ? 1u : 0u);
    if (c.shown) {
      EXPECT_EQ(adverts.shownPlaces[0], "ad_rewarded_coins_in_shop");
    }
  }
}

TEST_F(ShopManagerTest, RewardedPurchaseCompletesOnceWhenTheAdvertCloses) {
  ScriptedRewardedAdverts adverts(ScriptedRewardedAdverts::Outcome::ClosesLater);
  std::vector<State> results;
  manager->Buy(Item("5"), Cost("200"),
               [&](const PurchaseResult& r) { results.push_back(r.purchaseResultState); });
  // Buy has returned while the advert is still up, so no result may have been reported yet.
  EXPECT_TRUE(results.empty());
  ASSERT_EQ(adverts.pending.size(), 1u);
  // A copy of the close function, so the test can call it twice whatever happens to `pending` in
  // between.
  auto close = adverts.pending.front();
  close(true);
  close(true);  // a second close report from the kit changes nothing
  EXPECT_THAT(results, ElementsAre(State::OK));
  EXPECT_TRUE(Item("5")->IsOpen());
}

TEST_F(ShopManagerTest, WithoutAdvertServiceRewardedPurchaseFailsAtOnce) {
  // No advert side registered: nothing is available, the purchase never hangs.
  EXPECT_FALSE(manager->CanPurchase(Cost("200")));
  EXPECT_EQ(BuyNow("5", Cost("200")).purchaseResultState, State::InsufficientFunds);
}

TEST_F(ShopManagerTest, UnsupportedCostKindGivesErrorAtOnce) {
  GemsCostValue gems;
  // More than any price here, so the Error below cannot come from a lack of coins.
  SetCoins(1000);
  const PurchaseResult result = BuyNow("2", &gems);
  EXPECT_EQ(result.purchaseResultState, State::Error);
  EXPECT_EQ(result.cost, &gems);
  // A null price takes the same path as an unmatched kind: Buy logs a warning and answers with
  // Error.
  EXPECT_EQ(BuyNow("2", nullptr).purchaseResultState, State::Error);
  EXPECT_FALSE(Item("2")->IsOpen());
  EXPECT_EQ(Coins(), 1000);
  manager->Buy(Item("2"), &gems, nullptr);  // a missing callback is allowed
}

TEST_F(ShopManagerTest, PurchaseIsSavedToDiskAtOnce) {
  SetCoins(300);
  EXPECT_EQ(BuyNow("2", Cost("100")).purchaseResultState, State::OK);
  EXPECT_EQ(SavedInt("2_is_open", 1010), 1);
  // 300 coins less the price of 100 leave 200.
  EXPECT_EQ(SavedInt("coins_count", 0), 200);
  ScriptedRewardedAdverts adverts(ScriptedRewardedAdverts::Outcome::Watched);
  EXPECT_EQ(BuyNow("5", Cost("200")).purchaseResultState, State::OK);
  EXPECT_EQ(SavedInt("5_is_open", 1010), 1);
  // Opening the coin pack adds 50 coins to the 200 left by the first purchase, hence 250. The
  // advert purchase in between cost no coins.
  Item("10")->Open();
  EXPECT_EQ(SavedInt("coins_count", 0), 250);
}

TEST_F(ShopManagerTest, LookUpSets) {
  // An item maps to all prices of its group: "1" is in the group priced "100", "5" in the one
  // priced "101" and "200".
  EXPECT_THAT(Keys(manager->ShopItemsCostsSet().at(Item("1"))), ElementsAre("100"));
  EXPECT_THAT(Keys(manager->ShopItemsCostsSet().at(Item("5"))), ElementsAre("101", "200"));
  EXPECT_THAT(Keys(manager->TypedShopItemsSet().at(ItemType::Knife)),
              ElementsAre("1", "2", "3", "4", "5"));
  EXPECT_FALSE(manager->TypedShopItemsSet().contains(ItemType::Blender));
  std::vector<ShopItemBase*> items;
  EXPECT_FALSE(manager->TryGetAll(ItemType::FryingPan, items));
  // A tab with no items: the type is known, its list empty.
  ShopInfosSerializable layout = manager->ShopInfoToSerializable();
  layout.data.emplace_back().type = static_cast<int>(ItemType::FryingPan);
  // SetShopInfo also drops the sets cached by the checks above; without that the new tab would not
  // show up in TypedShopItemsSet.
  manager->SetShopInfo(layout);
  ASSERT_TRUE(manager->TypedShopItemsSet().contains(ItemType::FryingPan));
  EXPECT_FALSE(manager->TryGetAll(ItemType::FryingPan, items));
  // A leftover entry, to prove that the next call clears the caller's list before filling it.
  items.push_back(nullptr);
  EXPECT_TRUE(manager->TryGetAll(ItemType::FryingPan, /*opened=*/true, items));
  EXPECT_TRUE(items.empty());
  // Knife "1" is the open default, so the closed ones are the other four, in layout order.
  EXPECT_TRUE(manager->TryGetAll(ItemType::Knife, /*opened=*/false, items));
  EXPECT_THAT(Keys(items), ElementsAre("2", "3", "4", "5"));
  EXPECT_FALSE(manager->TryGetAll(ItemType::Blender, true, items));
  EXPECT_TRUE(items.empty());
  ShopItemBase* item = nullptr;
  EXPECT_FALSE(manager->TryGetShopItem("99", item));
  EXPECT_EQ(item, nullptr);
}

TEST_F(ShopManagerTest, ItemInTwoGroupsAndTabsOfOneTypeTakeTheFirst) {
  manager = MakeShopManager(R"({
    "shopItems": [{"kind": "KnifeShopItem", "contentKey": "1", "isDefault": true},
                  {"kind": "KnifeShopItem", "contentKey": "2"},
                  {"kind": "KnifeShopItem", "contentKey": "1"}],
    "costValues": [{"kind": "CoinsCostValue", "costKey": "7", "coinsValue": 10},
                   {"kind": "CoinsCostValue", "costKey": "8", "coinsValue": 20}],
    "shopInfo": {"data": [
      {"type": 0, "costsGroups": [{"costsKeys": ["7"], "itemsKeys": ["1"]},
                                  {"costsKeys": ["8"], "itemsKeys": ["1", "2"]}]},
      {"type": 0, "costsGroups": [{"costsKeys": ["8"], "itemsKeys": ["2"]}]}]}
  })");
  // The later item with key "1" stays in the list but cannot be reached by key: the look-up and
  // the layout both resolve "1" to the first.
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "shop item key [1] is used twice"), 1);
  EXPECT_EQ(Item("1"), manager->ShopItems()[0].get());
  EXPECT_THAT(Keys(manager->ShopItemsCostsSet().at(Item("1"))), ElementsAre("7"));
  // The first tab gives "1" from its first group and "1", "2" from its second; repeats are kept.
  // The second tab has the same type and adds nothing, or there would be another "2".
  EXPECT_THAT(Keys(manager->TypedShopItemsSet().at(ItemType::Knife)), ElementsAre("1", "1", "2"));
}

TEST_F(ShopManagerTest, CurrentOrDefaultItemIsNeverClosed) {
  ShopItemBase* item = nullptr;
  // The equipped key of an open item of the right type.
  StoredSettings::SetBool("3_is_open", true, false);
  // Item "3" is not the default, so this result can only come from the key.
  EXPECT_TRUE(manager->TryGetCurrentOrDefaultShopItem("3", ItemType::Knife, item));
  EXPECT_EQ(item, Item("3"));
  // A closed, unknown, empty or wrong-typed key falls back to the open default.
  for (const char* key : {"2", "99", "", "10"}) {
    EXPECT_TRUE(manager->TryGetCurrentOrDefaultShopItem(key, ItemType::Knife, item)) << key;
    EXPECT_EQ(item, Item("1")) << key;
  }
  // Key "1" names an open item, but a knife, and no tab has the type asked for, so there is
  // nothing to fall back on.
  EXPECT_FALSE(manager->TryGetCurrentOrDefaultShopItem("1", ItemType::Blender, item));
  EXPECT_EQ(item, nullptr);
}

TEST_F(ShopManagerTest, WithoutOpenDefaultARandomOpenItemOrNone) {
  StoredSettings::SetBool("1_is_open", false, false);  // a damaged flag closes the default
  ShopItemBase* item = nullptr;
  // With the default closed and no other knife open, the call must fail and null the pointer
  // rather than hand out a closed item.
  EXPECT_FALSE(manager->TryGetCurrentOrDefaultShopItem("", ItemType::Knife, item));
  EXPECT_EQ(item, nullptr);
  StoredSettings::SetBool("4_is_open", true, false);
  StoredSettings::SetBool("5_is_open", true, false);
  std::set<ShopItemBase*> seen;
  // Key "2" is closed and so is the default, which leaves a random pick between "4" and "5". With
  // two equal chances, 200 draws miss one of them with a probability of 2 to the power of -199, so
  // the test does not fail by chance.
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(manager->TryGetCurrentOrDefaultShopItem("2", ItemType::Knife, item));
    seen.insert(item);
  }
  EXPECT_EQ(seen, (std::set<ShopItemBase*>{Item("4"), Item("5")}));
}

TEST_F(ShopManagerTest, NoOpenItemIsAnErrorOnlyForATypeThatCanBeEquipped) {
  // Hides the fixture's `log`, so the counts below cover only messages from this point on.
  platform::LogCapture log;
  ShopItemBase* item = nullptr;
  // Coin packs are consumables that never stay open: nothing to equip, nothing to report.
  EXPECT_FALSE(manager->TryGetCurrentOrDefaultShopItem("", ItemType::Coins, item));
  EXPECT_EQ(log.Count(platform::LogLevel::kError), 0);
  StoredSettings::SetBool("1_is_open", false, false);
  EXPECT_FALSE(manager->TryGetCurrentOrDefaultShopItem("", ItemType::Knife, item));
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "no open item of type 0"), 1);
}

TEST_F(ShopManagerTest, CanPurchaseAndCanBuy) {
  // One coin below the cheapest price, and no advert service is there to accept "200", so nothing
  // can be bought. At 100 coins the closed knives "2" and "3" come within reach.
  SetCoins(99);
  EXPECT_FALSE(manager->CanPurchase(Cost("100")));
  EXPECT_FALSE(manager->CanPurchaseAnyShopItem());
  SetCoins(100);
  EXPECT_TRUE(manager->CanPurchase(Cost("100")));
  EXPECT_TRUE(manager->CanPurchaseAnyShopItem());

  std::vector<ShopManager::ShopPurchase> shops;
  // True although nothing can be paid: CanBuy lists a shop as soon as it takes one of the item's
  // prices.
  EXPECT_TRUE(manager->CanBuy(Item("5"), shops));
  ASSERT_EQ(shops.size(), 2u);  // coins shop (250, not affordable) and rewarded shop
  EXPECT_EQ(shops[0].shop->CostType(), CostType::Coins);
  EXPECT_TRUE(shops[0].affordableCosts.empty());
  EXPECT_EQ(shops[1].shop->CostType(), CostType::RewardedVideo);
  EXPECT_TRUE(shops[1].affordableCosts.empty());
  {
    ScriptedRewardedAdverts adverts(ScriptedRewardedAdverts::Outcome::Watched);
    EXPECT_TRUE(manager->CanBuy(Item("5"), shops));
    // The advert price is now payable, while the coins entry stays empty at 100 of 250 coins.
    EXPECT_THAT(Keys(shops[1].affordableCosts), ElementsAre("200"));
  }
  KnifeShopItem orphan;  // in no group of the layout
  EXPECT_FALSE(manager->CanBuy(&orphan, shops));
  EXPECT_TRUE(shops.empty());
}

TEST_F(ShopManagerTest, ChecksDesignDataAtLoad) {
  manager = MakeShopManager(R"({
    "shopItems": [{"kind": "KnifeShopItem", "contentKey": "1"},
                  {"kind": "CoinsShopItem", "contentKey": "2", "consumable": true, "isDefault": true},
                  {"kind": "SpoonShopItem", "contentKey": "3"},
                  {"kind": "KnifeShopItem", "contentKey": 4}],
    "costValues": [{"kind": "CoinsCostValue", "costKey": "7", "coinsValue": "ten"}],
    "shopInfo": {"data": [{"type": 0, "costsGroups": [{"costsKeys": ["7"], "itemsKeys": ["1", "8"]}]},
                          {"type": 20, "costsGroups": [{"itemsKeys": ["2"]}]}]}
  })");
  // Just one such error: the second tab, of type 20, is the Coins type, which needs no default
  // item.
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "item type 0 has no default open item"), 1);
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "consumable item [2] is open by default"), 1);
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "unknown kind \"SpoonShopItem\""), 1);
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "field \"contentKey\" has the wrong type"), 1);
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "field \"coinsValue\" has the wrong type"), 1);
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "names no item [8]"), 1);
  // Two of the four entries survive: the unknown kind and the numeric content key are dropped, and
  // loading goes on.
  EXPECT_EQ(manager->ShopItems().size(), 2u);
  // The only price had text where a number belongs, so it is dropped and key "7" in the layout
  // matches nothing.
  EXPECT_TRUE(manager->CostValues().empty());
}

// ---- remote layout and prices ----

std::unique_ptr<ShopInfosSerializable> Layout(const std::string& text) {
  // Null when the text does not parse, which is the form ApplyRemotes takes for "no remote
  // layout".
  auto parsed = ShopInfosSerializable::FromJson(text);
  return parsed ? std::make_unique<ShopInfosSerializable>(*parsed) : nullptr;
}

TEST_F(ShopManagerTest, RemoteLayoutReplacesDesignLayoutAndRebuildsLookUps) {
  // Fills the cached set on purpose, so a set that was not rebuilt after ApplyRemotes would be
  // noticed below.
  EXPECT_EQ(manager->TypedShopItemsSet().at(ItemType::Knife).size(), 5u);  // built before
  auto remote = Layout(R"({"data":[{"type":0,"costsGroups":[
      {"groupKey":"Best","buttonsGroupType":2,"costsKeys":["101","nope"],"itemsKeys":["5","99","1"]}]}]})");
  manager->ApplyRemotes(remote.get());
  ASSERT_EQ(manager->ShopInfo().data.size(), 1u);
  const auto& group = manager->ShopInfo().data[0].costsGroups.at(0);
  EXPECT_EQ(group.groupKey, "Best");
  EXPECT_EQ(group.buttonsGroupType, ButtonsGroupType::Gems);
  EXPECT_THAT(Keys(group.costsValues), ElementsAre("101"));
  // "99" matches no item and is left out; the rest follow the remote order, not that of the design
  // data.
  EXPECT_THAT(Keys(group.shopItems), ElementsAre("5", "1"));
  EXPECT_THAT(Keys(manager->TypedShopItemsSet().at(ItemType::Knife)), ElementsAre("5", "1"));
  EXPECT_THAT(Keys(manager->ShopItemsCostsSet().at(Item("1"))), ElementsAre("101"));
  // The remote layout replaces the old one and is not merged with it: the coins tab is gone, and
  // knife "2", now in no group, has no prices.
  EXPECT_FALSE(manager->TypedShopItemsSet().contains(ItemType::Coins));
  EXPECT_EQ(manager->ShopItemsCostsSet().count(Item("2")), 0u);
}

TEST_F(ShopManagerTest, BadOrHostileRemoteLayoutsKeepWhatTheyCannotUse) {
  struct Case {
    const char* text;
    std::size_t tabsAfter;  // the design layout has 2
    std::size_t groupsInFirstTab;
  };
  // Rows that expect 2 and 2 have no usable tab, so the design layout stays. In the others the
  // usable part wins: of the five groups in the last but one row only the one with "2" is well
  // formed. The last row leaves a tab without groups, which still replaces the design layout.
  const Case cases[] = {
      {R"({"data":[]})", 2, 2},
      {R"({})", 2, 2},
      {R"({"data":"all"})", 2, 2},
      {R"({"data":[{"type":7,"costsGroups":[{"itemsKeys":["1"]}]}]})", 2, 2},
      {R"({"data":[{"type":-1},{"type":20.5},{"type":"0"},{"type":99999999999}]})", 2, 2},
      {R"({"data":[{"type":0,"costsGroups":[{"buttonsGroupType":3,"itemsKeys":["1"]},
           {"buttonsGroupType":1,"itemsKeys":["1"]}]}, {"type":12}]})",
       1, 1},
      {R"({"data":[{"type":0,"costsGroups":[{"itemsKeys":[1,2]},{"itemsKeys":"1"},
           {"groupKey":5},{"costsKeys":[null]},{"itemsKeys":["2"]}]}]})",
       1, 1},
      {R"({"data":[null, 5, "x", {"type":0,"costsGroups":{"a":1}}, {"type":1}]})", 1, 0},
  };
  for (const Case& c : cases) {
    // A fresh manager for each row, since a usable layout from one row would otherwise be what the
    // next one falls back to.
    manager = MakeShopManager();
    auto remote = Layout(c.text);
    ASSERT_NE(remote, nullptr) << c.text;
    manager->ApplyRemotes(remote.get());
    ASSERT_EQ(manager->ShopInfo().data.size(), c.tabsAfter) << c.text;
    EXPECT_EQ(manager->ShopInfo().data[0].costsGroups.size(), c.groupsInFirstTab) << c.text;
  }
  for (const char* text : {"", "nonsense", "[1]", R"({"data":[)"}) {
    EXPECT_EQ(Layout(text), nullptr) << text;
    // The cast picks the overload; a bare nullptr would fit both the layout and the price version.
    manager->ApplyRemotes(static_cast<const ShopInfosSerializable*>(nullptr));
  }
  // Still the single tab of the last row above, so null changed nothing.
  EXPECT_EQ(manager->ShopInfo().data.size(), 1u);
  // Deep nesting is refused before any reader walks it; the layout in force stays.
  const std::string deep = R"({"data":[{"type":0,"costsGroups":)" + std::string(20000, '[') +
                           std::string(20000, ']') + "}]}";
  EXPECT_EQ(Layout(deep), nullptr);
  EXPECT_EQ(manager->ShopInfo().data.size(), 1u);
}

TEST_F(ShopManagerTest, RemotePricesOverwriteCoinsValuesWithinReason) {
  // The static_cast is valid for the keys of coin prices only, so it must not be used with "200".
  auto price = [&](const char* key) {
    return static_cast<CoinsCostValue*>(Cost(key))->CoinsValue();
  };
  CostsInfosSerializable remote;
  remote.data = {
      {"100", R"({"costKey":"100","serializedData":"{\"coinsValue\":80}"})"},
      {"101", R"({"costKey":"101","serializedData":"{\"coinsValue\":0}"})"},
      {"200", R"({"costKey":"200","serializedData":"{\"adRewardedPlace\":\"evil\"}"})"},
      {"999", R"({"costKey":"999","serializedData":"{\"coinsValue\":1}"})"},
  };
  // "999" matches no price and is skipped without stopping the rest.
  manager->ApplyRemotes(&remote);
  EXPECT_EQ(price("100"), 80);
  EXPECT_EQ(price("101"), 250);  // zero would make the item free
  EXPECT_EQ(log.Count(platform::LogLevel::kWarning, "coinsValue 0 is below 1"), 1);

  // Through the text form, with hostile entries around a good one.
  auto parsed = CostsInfosSerializable::FromJson(
      R"({"data":[{"costId":100,"serializedData":"x"},{"costId":"100","serializedData":5},
         {"costId":"101","serializedData":"{\"costKey\":\"101\",\"serializedData\":\"{\\\"coinsValue\\\":-3}\"}"},
         {"costId":"101","serializedData":"{\"costKey\":\"101\",\"serializedData\":\"{\\\"coinsValue\\\":300}\"}"},
         "junk"]})");
  ASSERT_TRUE(parsed.has_value());
  // Three of the five entries go: a numeric costId, a numeric serializedData and a bare string.
  // Both entries for "101" remain, as their inner values are not judged until they are applied.
  EXPECT_EQ(parsed->data.size(), 2u);
  manager->ApplyRemotes(&*parsed);
  EXPECT_EQ(price("100"), 80);
  // The two entries are applied in order: -3 is refused and leaves 250, then 300 is taken.
  EXPECT_EQ(price("101"), 300);
  manager->ApplyRemotes(static_cast<const CostsInfosSerializable*>(nullptr));
  EXPECT_FALSE(CostsInfosSerializable::FromJson("{{").has_value());
}

TEST_F(ShopManagerTest, SerializedStringsRoundTripThroughTheRemoteForms) {
  manager->SerializeShopInfo();
  manager->SerializeCostValues();
  // Compares the exact text, which also fixes the field order. Each price is a JSON text inside a
  // JSON text, hence the doubled escapes, and the advert price has no data of its own.
  EXPECT_EQ(
      manager->CostValuesSerializedString(),
      R"({"data":[{"costId":"100","serializedData":"{\"costKey\":\"100\",\"serializedData\":\"{\\\"coinsValue\\\":100}\"}"},)"
      R"({"costId":"101","serializedData":"{\"costKey\":\"101\",\"serializedData\":\"{\\\"coinsValue\\\":250}\"}"},)"
      R"({"costId":"200","serializedData":"{\"costKey\":\"200\",\"serializedData\":\"\"}"}]})");
  EXPECT_EQ(
      manager->ShopInfoSerializedString(),
      R"({"data":[{"type":0,"costsGroups":[)"
      R"({"groupKey":"Steel","buttonsGroupType":0,"costsKeys":["100"],"itemsKeys":["1","2","3"]},)"
      R"({"groupKey":"Gold","buttonsGroupType":1,"costsKeys":["101","200"],"itemsKeys":["4","5"]}]},)"
      R"({"type":20,"costsGroups":[{"groupKey":"Coins","buttonsGroupType":1,"costsKeys":["200"],"itemsKeys":["10"]}]}]})");
  // The copy starts from the full record and then reads its own two strings back through
  // ApplyRemotes. Equal output at the end shows that neither form loses or reorders anything in
  // this data.
  auto copy = MakeShopManager(manager->WriteJson().dump());
  copy->DeserializeShopInfo();
  copy->DeserializeCostValues();
  EXPECT_EQ(copy->WriteJson(), manager->WriteJson());
}

}  // namespace
