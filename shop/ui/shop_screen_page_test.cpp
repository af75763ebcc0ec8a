/*
 * Checks how a list of items is cut into pages and how the roulette draws, highlights, buys and
 * gives the input back. The first fixture works on groups and pages directly. The second mostly
 * goes through a tab, so that a click passes the price check, takes the input lock, plays the run
 * and ends in a purchase. Its tests draw the run beforehand and put the random state back, which
 * lets them name the cell that has to be bought. Opened items live in the stored settings, so
 * tests that loop over cases swap the settings folder after each one.
 */
#include "shop/ui/shop_screen_page.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/math/random.h"
#include "shop/knife_shop_item.h"
#include "shop/ui/shop_screen_group.h"
#include "shop/ui/shop_ui_test_support.h"
#include "ui/gui_manager.h"

namespace {

using shop_ui_testing::ShopUiFixture;

class ShopScreenPageTest : public ShopUiFixture {
 protected:
  // A knife item that nobody opened.
  std::vector<ShopItemBase*> MakeItems(int count) {
    // The returned pointers do not own anything: the fixture's `owned` list keeps the items alive
    // for the rest of the test, across all cases of a loop.
    std::vector<ShopItemBase*> items;
    for (int i = 0; i < count; ++i) {
      auto item = std::make_unique<KnifeShopItem>();
      // Keys restart at 900 with each call, so items from different calls can share a key. The
      // page test therefore compares items by address.
      item->SetContentKey(std::to_string(900 + i));
      items.push_back(item.get());
      owned.push_back(std::move(item));
    }
    return items;
  }
  std::vector<std::unique_ptr<KnifeShopItem>> owned;
};

TEST_F(ShopScreenPageTest, GroupsCutTheirItemsIntoPages) {
  struct Case {
    int items;
    int maxCells;
    std::vector<int> pages;
    const char* why;
  };
  const Case cases[] = {
      {20, 9, {9, 9, 2}, "full pages, then the rest"},
      {9, 9, {9}, "exactly one page"},
      {0, 9, {}, "an empty group has no page"},
      {1, 9, {1}, "a single item"},
      {3, 0, {1, 1, 1}, "a page takes at least one item (no endless loop)"},
      {3, -4, {1, 1, 1}, "a negative page size too"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Set on the shared page template before the group builds its pages, since that is where the
    // page size comes from.
    templates.page->maxCellsCount = c.maxCells;
    ShopInfo::ShopItemsGroupInfo info;
    info.shopItems = MakeItems(c.items);
    ShopScreenGroup* group = platform::Instantiate(*templates.group);
    platform::GameObject* parent = platform::GameObject::Create("Content");
    group->Initialize(info, &parent->GetTransform());
    std::vector<int> sizes;
    std::vector<ShopItemBase*> order;
    for (ShopScreenPage* page : group->LivePages()) {
      // Pages hang under the given parent and not under the group, which is why the group has to
      // remove them itself when it goes.
      EXPECT_EQ(&page->GetTransform().Parent()->GetGameObject(), parent);
      sizes.push_back(static_cast<int>(page->Cells().size()));
      for (const auto& cell : page->Cells()) order.push_back(cell->ShopItem());
    }
    EXPECT_EQ(sizes, c.pages);
    // Reading the cells page after page must give back the input list: no item is lost, doubled or
    // moved by the cuts.
    EXPECT_EQ(order, info.shopItems);
    // Initializing again replaces the pages; destroying the group takes them along.
    group->Initialize(info, &parent->GetTransform());
    // If the first set of pages stayed, 20 items would show 6 pages here instead of 3.
    EXPECT_EQ(group->LivePages().size(), c.pages.size());
    platform::Destroy(&group->GetGameObject());
    // The children are counted only after a frame, once the destruction has run its course.
    RunFrames(1);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0u);
  }
}

// Covers 150 seeds, 1 to 6 closed cells and six counts, 5400 runs in all. The rules are checked on
// each run and not on fixed sequences, so another way of shuffling that keeps them still passes.
TEST_F(ShopScreenPageTest, RouletteRunsVisitEveryClosedCellOncePerPassWithoutRepeats) {
  ShopScreenPage* page = platform::Instantiate(*templates.page);
  page->Initialize(MakeItems(6));
  std::vector<ShopScreenCell*> all;
  for (const auto& cell : page->Cells()) all.push_back(cell.Get());
  for (std::uint32_t seed = 1; seed <= 150; ++seed) {
    // Seeded once for the 36 runs of a seed, so a failing run can be reproduced only together with
    // the runs before it.
    platform::Random::InitState(seed);
    for (std::size_t closedCount = 1; closedCount <= all.size(); ++closedCount) {
      // All six items are closed, but just the first closedCount cells are handed in. A draw from
      // outside this list would show that the page's own cells were used.
      const std::vector<ShopScreenCell*> closed(all.begin(),
                                                all.begin() + static_cast<long>(closedCount));
      for (int count : {-3, 0, 1, 3, 10, 17}) {
        SCOPED_TRACE(::testing::Message()
                     << "seed " << seed << ", " << closedCount << " closed, count " << count);
        const std::vector<ShopScreenCell*> run = page->CreateRouletteSelectionList(closed, count);
        // Counts -3 and 0 both give one draw. The assertion stops the test here because the passes
        // below step through the run by its length.
        ASSERT_EQ(run.size(), static_cast<std::size_t>(std::max(1, count)));
        for (std::size_t i = 0; i < run.size(); ++i) {
          EXPECT_NE(std::find(closed.begin(), closed.end(), run[i]), closed.end());
          // A single closed cell has to follow itself: a count of 3 draws it three times.
          if (i > 0 && closedCount > 1) {
            EXPECT_NE(run[i], run[i - 1]);
          }
        }
        // Each whole pass of closedCount draws is every closed cell once.
        for (std::size_t pass = 0; (pass + 1) * closedCount <= run.size(); ++pass) {
          // With 6 closed cells and 17 draws, passes 0 to 5 and 6 to 11 are checked; the last five
          // draws are no whole pass and are left out. A repeat inside a pass makes the set smaller
          // than closedCount.
          const std::set<ShopScreenCell*> drawn(
              run.begin() + static_cast<long>(pass * closedCount),
              run.begin() + static_cast<long>((pass + 1) * closedCount));
          EXPECT_EQ(drawn.size(), closedCount);
        }
      }
    }
  }
  // The minimum of one draw does not apply without a closed cell: there is nothing to draw.
  EXPECT_TRUE(page->CreateRouletteSelectionList({}, 10).empty());
}

class RouletteTest : public ShopUiFixture {
 protected:
  // A tab over the "Steel" group (knives 1 default, 2, 3 at 100 coins), knives 1 to
  // 3 - closedCount opened beforehand, and a balance of 100.
  ShopScreenTab* MakeSteelTab(int closedCount) {
    // Two closed cells mean that knife 1 alone is opened; one closed cell means that knives 1 and
    // 2 are, which leaves knife 3.
    const int openCount = 3 - closedCount;
    for (int key = 1; key <= openCount; ++key) Item(std::to_string(key))->Open();
    game.coins.SetValue(100);
    ShopScreenTab* tab = MakeTab(ItemType::Knife);
    // The tab subscribes to the coin balance on its first frame, so it needs one before it is
    // clicked.
    RunFrames(1);
    return tab;
  }
  ShopScreenPage* FirstPage(ShopScreenTab* tab) { return tab->FindPage(0); }
  // Clicks the roulette and records the highlighted cells frame by frame until it is done.
  std::vector<ShopScreenCell*> Spin(ShopScreenTab* tab) {
    ShopScreenPage* page = FirstPage(tab);
    tab->OnRouletteClick();
    std::vector<ShopScreenCell*> highlights;
    // The frame limit ends the loop if the run never finishes. With one closed cell the run is
    // already over after the click, so the loop is not entered and the list stays empty.
    for (int frame = 0; frame < 600 && page && page->IsRouletteRunning(); ++frame) {
      for (const auto& cell : page->Cells()) {
        // Only a fully played highlight counts; cells still fading in or out are passed over.
        if (cell->rouletteSelectAnimation->CurrentState() != MTweens::MTweenState::EndState)
          continue;
        // A highlight lasts several frames but is recorded once. No cell follows itself in a run
        // of several cells, so this drops no step.
        if (highlights.empty() || highlights.back() != cell.Get()) highlights.push_back(cell.Get());
      }
      RunFrames(1);
    }
    return highlights;
  }
  // Stored settings in a new empty folder: every item closed again.
  void FreshSettings() {
    platform::Settings::ResetForTests();
    folders.push_back(std::make_unique<platform::TestFolder>());
    platform::Settings::UseFolder(folders.back()->Path());
  }
  // UseFolder gets just a path, so the folder objects are kept here until the fixture goes.
  std::vector<std::unique_ptr<platform::TestFolder>> folders;
  // The run the roulette will draw from the current random state.
  std::vector<ShopScreenCell*> PredictRun(ShopScreenPage* page, int count) {
    std::vector<ShopScreenCell*> closed;
    for (const auto& cell : page->Cells()) {
      // Gathered in page order, as the same random numbers pick the same cells only from a list in
      // the same order.
      if (!cell->ItemIsOpen()) closed.push_back(cell.Get());
    }
    const auto state = platform::Random::GetState();
    auto run = page->CreateRouletteSelectionList(closed, count);
    // Without this the prediction would use up random numbers and the click would draw a different
    // run.
    platform::Random::SetState(state);
    return run;
  }
};

TEST_F(RouletteTest, BuysTheLastCellOfTheRunAndGivesTheInputBack) {
  struct Case {
    int closed;
    std::size_t highlights;  // the run's length (0: no run)
    int balanceAfter;
    const char* why;
  };
  const Case cases[] = {
      {2, 3, 0, "two closed cells alternate three times"},
      {1, 0, 0, "one closed cell is bought at once, without highlights"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ShopScreenTab* tab = MakeSteelTab(c.closed);
    ShopScreenPage* page = FirstPage(tab);
    const std::vector<ShopScreenCell*> run = PredictRun(page, 3);
    std::vector<ShopScreenCell*> selected;
    // The event is static and the observer refers to a local list, so it is removed at the end of
    // each case, before that list goes.
    ShopScreenCell::OnSelected().Add([&](ShopScreenCell* cell) { selected.push_back(cell); });
    const std::vector<ShopScreenCell*> highlights = Spin(tab);
    EXPECT_FALSE(GUIManager::IsInputLocked());
    ShopScreenCell* bought = page->Cells().back().Get();  // knife 3, the one closed cell
    if (c.highlights > 0) {
      // The last highlight and the purchase come in one step.
      ASSERT_EQ(run.size(), c.highlights);
      // The last cell is missing from the highlights because its step buys and ends the run within
      // one frame, before Spin looks again.
      EXPECT_EQ(highlights, std::vector<ShopScreenCell*>(run.begin(), run.end() - 1));
      bought = run.back();
    } else {
      EXPECT_TRUE(highlights.empty());
    }
    EXPECT_TRUE(bought->ItemIsOpen());
    EXPECT_TRUE(bought->IsSelected());
    EXPECT_TRUE(bought->selectButton->Interactable());
    EXPECT_EQ(game.coins.Value(), c.balanceAfter);
    // Exactly one notice: passing highlights do not count as a selection.
    EXPECT_EQ(selected, std::vector<ShopScreenCell*>{bought});
    ShopScreenCell::OnSelected().RemoveAll();
    platform::Destroy(&tab->GetGameObject());
    FreshSettings();
    RunFrames(1);
  }
}

TEST_F(RouletteTest, ManyClosedCellsPlayTheFullRunAndBuyItsLastCell) {
  // Five closed knives on one page: the Steel and Gold groups in one.
  templates.page->maxCellsCount = 9;
  ShopInfo::ShopItemsTypesGroupInfo info = TabInfo(ItemType::Knife);
  // The copy keeps the first group's costs, so the merged page is priced at 100 coins and a
  // balance of 150 ends at 50.
  ShopInfo::ShopItemsGroupInfo merged = info.costsGroups[0];
  for (ShopItemBase* item : info.costsGroups[1].shopItems) merged.shopItems.push_back(item);
  info.costsGroups = {merged};
  Item("1")->Open();
  game.coins.SetValue(150);
  ShopScreenTab* tab = platform::Instantiate(*templates.tab);
  tab->Initialize(info);
  RunFrames(1);
  ShopScreenPage* page = FirstPage(tab);
  const std::vector<ShopScreenCell*> run = PredictRun(page, page->rouletteDesc.selectedCount);
  // Ten draws over five closed cells make two whole passes.
  ASSERT_EQ(run.size(), 10u);
  EXPECT_EQ(Spin(tab), std::vector<ShopScreenCell*>(run.begin(), run.end() - 1));
  EXPECT_TRUE(run.back()->ItemIsOpen());
  EXPECT_EQ(game.coins.Value(), 50);
  EXPECT_FALSE(GUIManager::IsInputLocked());
}

TEST_F(RouletteTest, EveryEndOfARunGivesTheInputBack) {
  enum class End { NoClosedCell, Refused, TabDestroyed, PageDestroyed };
  for (End end : {End::NoClosedCell, End::Refused, End::TabDestroyed, End::PageDestroyed}) {
    SCOPED_TRACE(static_cast<int>(end));
    ShopScreenTab* tab = MakeSteelTab(2);
    // Tells at the end of the case whether the tab still exists; the plain pointer cannot.
    const platform::Handle<ShopScreenTab> tabHandle(tab);
    ShopScreenPage* page = FirstPage(tab);
    if (end == End::NoClosedCell) {
      // Opened elsewhere after the button was checked: the click finds nothing to buy.
      Item("2")->Open();
      Item("3")->Open();
    }
    tab->OnRouletteClick();
    // Without a closed cell the finish callback runs inside the click, so the lock is already
    // back.
    if (end != End::NoClosedCell) {
      EXPECT_TRUE(GUIManager::IsInputLocked());
    }
    RunFrames(2);
    switch (end) {
      case End::NoClosedCell:
        break;
      case End::Refused:
        // The click saw 100 coins and let the run start; the price is paid only at its end, when
        // one coin is missing.
        game.coins.SetValue(99);  // spent meanwhile: the final purchase is refused
        break;
      case End::TabDestroyed:
        platform::Destroy(&tab->GetGameObject());
        break;
      case End::PageDestroyed:
        platform::Destroy(&page->GetGameObject());
        break;
    }
    RunFrames(120);
    EXPECT_FALSE(GUIManager::IsInputLocked());
    if (end == End::Refused || end == End::NoClosedCell) {
      EXPECT_EQ(game.coins.Value(), end == End::Refused ? 99 : 100);
      // Read only in the two cases where the page was not destroyed.
      for (const auto& cell : page->Cells()) EXPECT_TRUE(cell->selectButton->Interactable());
    }
    if (end == End::Refused) {
      EXPECT_FALSE(Item("2")->IsOpen() || Item("3")->IsOpen());
    }
    if (ShopScreenTab* live = tabHandle.Get()) platform::Destroy(&live->GetGameObject());
    FreshSettings();
    RunFrames(1);
  }
}

TEST_F(RouletteTest, ARunOfOneBuysAtOnceWithoutWaiting) {
  // A design count below 1 still draws once; the single step has no delay to wait.
  templates.page->rouletteDesc.twoObjectsSelectedCount = 0;
  ShopScreenTab* tab = MakeSteelTab(2);
  tab->OnRouletteClick();
  // Checked with no frame in between: the purchase and the release both happen inside the click.
  EXPECT_FALSE(GUIManager::IsInputLocked());
  // On two flags, unequal means that exactly one of the knives was opened.
  EXPECT_NE(Item("2")->IsOpen(), Item("3")->IsOpen());
  EXPECT_EQ(game.coins.Value(), 0);
}

TEST_F(RouletteTest, ConsumableItemsAreNeverDrawn) {
  ShopScreenPage* page = platform::Instantiate(*templates.page);
  page->Initialize({Item("10"), Item("3")});
  game.coins.SetValue(100);
  // Leaving out the consumable makes item 3 the only candidate, bought without a run. The finish
  // callback may be empty.
  page->PlayRouletteAnimation(Shop().CostValues()[0].get(), nullptr);
  RunFrames(2);
  EXPECT_TRUE(Item("3")->IsOpen());
  EXPECT_EQ(game.coins.Value(), 0);
}

}  // namespace
