/*
 * Checks which service answers a shop call: the registered one, or the fallback when none is
 * registered. ShopServices keeps its registrations for the whole process, so the first two tests
 * use ShopTest, which resets that state before and after each test. The advert tests run on the
 * engine fixture instead and go through the kit fallback with no started kit.
 */
#include "shop/shop_services.h"

#include <gtest/gtest.h>

#include "foundation/storage/stored_settings.h"
#include "platform/resources/resources.h"
#include "platform/scene/engine_fixture.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/test_folder.h"
#include "platform/storage/text_file.h"
#include "shop/shop_test_data.h"
#include "shop/shop_test_fixture.h"

namespace {

using State = PurchaseResult::PurchaseResultState;

// Starts at 40, unlike the stored 7 and 12 used below, so a read shows which balance answered.
class FixedBalance final : public ICoinsBalance {
 public:
  int GetCoins() const override { return coins; }
  void AddCoins(int delta) override { coins += delta; }
  int coins = 40;
};

using ShopServicesTest = ShopTest;

TEST_F(ShopServicesTest, BalanceIsTheStoredCoinsUntilAnOwnerRegisters) {
  StoredSettings::SetInt("coins_count", 7, false);
  EXPECT_EQ(ShopServices::CoinsBalance().GetCoins(), 7);
  ShopServices::CoinsBalance().AddCoins(5);
  EXPECT_EQ(StoredSettings::GetInt("coins_count", 0), 12);

  FixedBalance owner;
  FixedBalance other;
  ShopServices::SetCoinsBalance(&owner);
  EXPECT_EQ(ShopServices::CoinsBalance().GetCoins(), 40);
  ShopServices::ClearCoinsBalance(&other);  // not the registered one: no change
  // Compares addresses because both doubles hold 40 and a value could not tell them apart.
  EXPECT_EQ(&ShopServices::CoinsBalance(), &owner);
  // The registry holds a bare pointer, so the owner is cleared before it goes out of scope. The
  // stored 12 then shows through again.
  ShopServices::ClearCoinsBalance(&owner);
  EXPECT_EQ(ShopServices::CoinsBalance().GetCoins(), 12);
}

TEST_F(ShopServicesTest, DataAssetLoadsByTypeNameAndChecksTheData) {
  platform::Resources::SetAssetsFolder(folder.Path());
  ASSERT_TRUE(platform::WriteTextFileAtomic(folder.File("ShopManager.json"), TEST_SHOP_DATA));
  ShopManager* manager = ShopManager::Instance();
  ASSERT_NE(manager, nullptr);
  // Five knives and one coin pack.
  EXPECT_EQ(manager->ShopItems().size(), 6u);
  EXPECT_EQ(ShopManager::Instance(), manager);
  EXPECT_EQ(log.Count(platform::LogLevel::kError), 0);
}

class KitRewardedAdvertsTest : public platform::EngineFixture {
 protected:
  KitRewardedAdvertsTest() {
    platform::DataFolder::SetPath(folder.Path());
    platform::Settings::UseFolder(folder.Path());
  }
  // The body runs before the folder member is destroyed, so both resets happen while the folder
  // still exists.
  ~KitRewardedAdvertsTest() override {
    platform::Settings::ResetForTests();
    platform::DataFolder::ResetForTests();
  }
  platform::TestFolder folder;
};

TEST_F(KitRewardedAdvertsTest, WithoutStartedKitRewardedPurchaseFailsAtOnce) {
  auto manager = MakeShopManager();
  // The last price is "200", the rewarded advert, and index 4 is knife "5", whose group accepts
  // that price.
  CostValue* rewarded = manager->CostValues().back().get();
  ShopItemBase* item = manager->ShopItems()[4].get();
  EXPECT_FALSE(manager->CanPurchase(rewarded));
  int calls = 0;
  manager->Buy(item, rewarded, [&](const PurchaseResult& result) {
    EXPECT_EQ(result.purchaseResultState, State::InsufficientFunds);
    ++calls;
  });
  // Checked straight after Buy: the result has to arrive during the call, exactly once.
  EXPECT_EQ(calls, 1);
  // Shown anyway, the kit refuses at once and the purchase side hears "not watched".
  std::vector<bool> closes;
  ShopServices::RewardedAdverts().ShowRewarded("ad_rewarded_coins_in_shop",
                                               [&](bool watched) { closes.push_back(watched); });
  EXPECT_EQ(closes, std::vector<bool>{false});
  EXPECT_FALSE(item->IsOpen());
}

}  // namespace
