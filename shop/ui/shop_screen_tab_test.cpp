/*
 * Drives a cloned shop tab the way the game does, through the coin balance, the scroller and the
 * equip event, and reads back its buttons, labels and cells. The fixture supplies the fake balance
 * and the templates, and MakeTab clones and initialises a tab from them. Button changes are
 * animated, so the tests set a value, run frames and then look. Prices and item keys come from the
 * fixture's embedded shop data.
 */
#include "shop/ui/shop_screen_tab.h"

#include <gtest/gtest.h>

#include "shop/coins_cost_value.h"
#include "shop/ui/shop_ui_test_support.h"

namespace {

using MTweens::MTweenState;
using shop_ui_testing::ShopUiFixture;

class ShopScreenTabTest : public ShopUiFixture {
 protected:
  // Being active is not enough: the show timeline must also be at its end or played forward, so a
  // button that is scaled away but still active counts as hidden.
  static bool Shown(const platform::Handle<UIAnimatedButtonWrapper>& button) {
    const MTweenState state = button->ShowAnimation()->CurrentState();
    return button->GetGameObject().ActiveSelf() &&
           (state == MTweenState::EndState || state == MTweenState::PlayedForward);
  }
};

TEST_F(ShopScreenTabTest, RouletteCostIsTheGroupsFirstCoinsPrice) {
  ShopScreenTab* knives = MakeTab(ItemType::Knife);  // Steel: 100 coins; Gold: 250, advert
  ShopScreenTab* coins = MakeTab(ItemType::Coins);   // an advert price only
  struct Case {
    ShopScreenTab* tab;
    int page;
    int price;
    const char* costKey;  // null: no price
    const char* why;
  };
  const Case cases[] = {
      {knives, 0, 100, "100", "a group with one coins price"},
      {knives, 1, 250, "101", "the coins price before the advert price"},
      {coins, 0, ShopScreenTab::NO_ROULETTE_COST, nullptr, "no coins price"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A junk non-null address, so the null expected for the group without a price proves that
    // GetRouletteCost clears the output itself.
    CostValue* cost = reinterpret_cast<CostValue*>(1);
    EXPECT_EQ(c.tab->GetRouletteCost(c.tab->FindPage(c.page), cost), c.price);
    if (c.costKey) {
      ASSERT_NE(cost, nullptr);
      EXPECT_EQ(cost->CostKey(), c.costKey);
    } else {
      EXPECT_EQ(cost, nullptr);
    }
  }
  CostValue* cost = nullptr;
  EXPECT_EQ(knives->GetRouletteCost(nullptr, cost), ShopScreenTab::NO_ROULETTE_COST);
  // A page of another tab belongs to none of this tab's groups, so it is priced like a null page.
  EXPECT_EQ(knives->GetRouletteCost(coins->FindPage(0), cost), ShopScreenTab::NO_ROULETTE_COST);
  EXPECT_EQ(knives->PagesCount(), 2);
  EXPECT_EQ(knives->FindPage(2), nullptr);
  EXPECT_EQ(knives->FindGroup(knives->FindPage(1)), knives->LiveGroups()[1]);
}

TEST_F(ShopScreenTabTest, RouletteButtonFollowsTheBalanceAndTheCurrentPage) {
  ShopScreenTab* tab = MakeTab(ItemType::Knife);
  game.coins.SetValue(50);
  RunFrames(20);
  EXPECT_TRUE(Shown(tab->inactiveRouletteButton));
  EXPECT_FALSE(Shown(tab->activeRouletteButton));
  // Label 0 sits on the active button, hidden at this point, so the price is written to the hidden
  // button as well.
  EXPECT_EQ(tab->rouletteCostLabels[0]->GetText(), "100");

  game.coins.SetValue(100);  // affordable: the grey button goes, then the active one comes
  RunFrames(20);
  EXPECT_TRUE(Shown(tab->activeRouletteButton));
  EXPECT_FALSE(Shown(tab->inactiveRouletteButton));

  // A page change alone does not re-check the button.
  tab->horizontalScrollSnap->SetCurrentPage(1);
  RunFrames(20);
  EXPECT_TRUE(Shown(tab->activeRouletteButton));
  EXPECT_EQ(tab->rouletteCostLabels[0]->GetText(), "100");
  // 120 would pay for the first page's 100, so the grey button proves that the price now comes
  // from page index 1.
  game.coins.SetValue(120);  // the balance changes: page 2 costs 250
  RunFrames(20);
  EXPECT_TRUE(Shown(tab->inactiveRouletteButton));
  EXPECT_EQ(tab->rouletteCostLabels[1]->GetText(), "250");
}

TEST_F(ShopScreenTabTest, AGroupWithoutACoinsPriceShowsOnlyTheGreyButtonAtTheLargestPrice) {
  ShopScreenTab* tab = MakeTab(ItemType::Coins);
  game.coins.SetValue(1000000);
  RunFrames(20);
  EXPECT_TRUE(Shown(tab->inactiveRouletteButton));
  EXPECT_FALSE(Shown(tab->activeRouletteButton));
  EXPECT_EQ(tab->rouletteCostLabels[0]->GetText(), "2147483647");
}

TEST_F(ShopScreenTabTest, PageEventsDriveLabelsButtonGroupsAndPageButtons) {
  platform::GameObject* label = platform::GameObject::Create("Label");
  // The test template has no name label, so one is set on the template before MakeTab clones it.
  templates.tab->groupNameLabel = label->AddComponent<platform::Text>();
  ShopScreenTab* tab = MakeTab(ItemType::Knife);
  platform::HorizontalScrollSnap* scroller = tab->horizontalScrollSnap.Get();
  tab->ShowPage(Item("4"));  // in the second group's page
  RunFrames(20);
  EXPECT_EQ(scroller->CurrentPage(), 1);
  EXPECT_EQ(tab->groupNameLabel->GetText(), "Gold");
  EXPECT_TRUE(tab->buttonGroupInfos[1].groupRoot->ActiveSelf());  // CoinsAndCoinsForAds
  EXPECT_FALSE(tab->buttonGroupInfos[0].groupRoot->ActiveSelf());
  EXPECT_TRUE(Shown(tab->previousPageButton));
  EXPECT_FALSE(Shown(tab->nextPageButton));
  EXPECT_TRUE(tab->FindPage(1)->Cells()[0]->IsSelected());

  scroller->GoToScreen(0);
  // No frame has run since GoToScreen, so the cells must lock as soon as the move starts.
  EXPECT_FALSE(tab->FindPage(1)->Cells()[0]->selectButton->Interactable());  // moving
  RunFrames(120);
  EXPECT_EQ(tab->groupNameLabel->GetText(), "Steel");
  EXPECT_TRUE(tab->FindPage(0)->Cells()[0]->selectButton->Interactable());
  EXPECT_FALSE(Shown(tab->previousPageButton));
  EXPECT_TRUE(Shown(tab->nextPageButton));
}

TEST_F(ShopScreenTabTest, EquippingUnselectsTheTabsOtherCellsOfThatTypeOnly) {
  ShopScreenTab* tab = MakeTab(ItemType::Knife);
  ShopScreenCell* chef = tab->FindPage(0)->Cells()[0].Get();
  chef->Select(true);
  ShopEquippedItems::OnItemEquipped.Raise(ItemType::Coins, "10");
  EXPECT_TRUE(chef->IsSelected());
  // The cell's own key leaves it selected; key 2 below is another knife and takes the selection
  // away.
  ShopEquippedItems::OnItemEquipped.Raise(ItemType::Knife, "1");
  EXPECT_TRUE(chef->IsSelected());
  ShopEquippedItems::OnItemEquipped.Raise(ItemType::Knife, "2");
  EXPECT_FALSE(chef->IsSelected());
}

}  // namespace
