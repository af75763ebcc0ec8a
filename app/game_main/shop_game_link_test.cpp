/*
 * Checks that the shop and the statistics manager work on one coin balance and one set of equipped
 * items once the link is installed. The test buys a knife, pays a reward and then reads the
 * balance through the manager, the shop's service and the stored settings.
 */
#include "app/game_main/shop_game_link.h"

#include <gtest/gtest.h>

#include "game/statistics_manager.h"
#include "platform/resources/resources.h"
#include "platform/scene/engine_fixture.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/test_folder.h"
#include "shop/shop_manager.h"
#include "shop/shop_test_data.h"

namespace game_main {
namespace {

class ShopGameLinkTest : public platform::EngineFixture {
 protected:
  ShopGameLinkTest() {
    // The settings are pointed at the test's own folder before any manager or shop is created, so
    // the test neither reads nor changes a real player's values.
    platform::Settings::UseFolder(folder.Path());
    platform::Resources::RegisterEmbedded("ShopManager", TEST_SHOP_DATA);
    ShopGameLink::Install();
  }
  ~ShopGameLinkTest() override {
    platform::Settings::ResetForTests();
    platform::Resources::ResetForTests();
  }
  // As a member it outlives the destructor's body, so the settings are reset before the folder
  // object is destroyed.
  platform::TestFolder folder;
};

TEST_F(ShopGameLinkTest, PurchasesAndRewardsChangeOneBalance) {
  auto* statistics = platform::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
  statistics->CoinsCount().SetValue(130);
  ShopManager* shop = ShopManager::Instance();
  ShopItemBase* knife = nullptr;
  ASSERT_TRUE(shop->TryGetShopItem("2", knife));
  PurchaseResult result;
  // The purchase takes 100 coins: 130 before it, 30 after.
  shop->Buy(knife, shop->CostValues()[0].get(), [&](const PurchaseResult& r) { result = r; });
  ASSERT_EQ(result.purchaseResultState, PurchaseResult::PurchaseResultState::OK);
  // The statistics manager sees the purchase, so the next reward adds to what is left.
  EXPECT_EQ(statistics->CoinsCount().Value(), 30);
  statistics->CoinsCount().SetValue(statistics->CoinsCount().Value() + 50);
  EXPECT_EQ(ShopServices::CoinsBalance().GetCoins(), 80);
  EXPECT_EQ(StoredSettings::GetInt(StatisticsManager::COINS_COUNT_KEY, 0), 80);

  // -1 is no balance used here, so finding 80 below proves that subscribing delivers the current
  // value at once, before any change.
  int seen = -1;
  platform::Subscription watch =
      ShopScreenServices::Game().SubscribeCoins([&](int coins) { seen = coins; });
  EXPECT_EQ(seen, 80);
  statistics->CoinsCount().SetValue(10);
  EXPECT_EQ(seen, 10);
  watch.Dispose();
  // The equipped items are the statistics manager's own.
  EXPECT_EQ(&ShopScreenServices::Game().EquippedItems(), &statistics->CurrentShopEquippedItems());
}

}  // namespace
}  // namespace game_main
