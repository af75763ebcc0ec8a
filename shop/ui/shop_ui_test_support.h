// Test helpers of the shop screens: a UI root, the test shop design data, a scripted game behind
// the screens (balance, level number, equipped items, level rebuilds) and small code-built
// cell, page, group and tab templates with short timelines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/events/reactive_property.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/scene/template_registry.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/test_folder.h"
#include "platform/ui/horizontal_scroll_snap.h"
#include "platform/ui/rect_transform.h"
#include "shop/shop_equipped_items.h"
#include "shop/shop_manager.h"
#include "shop/shop_services.h"
#include "shop/shop_test_data.h"
#include "shop/ui/shop_screen_services.h"
#include "shop/ui/shop_screen_tab.h"
#include "ui/ui_test_support.h"

namespace shop_ui_testing {

// The game behind the screens, and the coin balance the shop pays from.
class FakeShopGame final : public IShopScreenGame, public ICoinsBalance {
 public:
  // Registers the fake with both services while it is being built, so it has to exist before a
  // screen asks them for the game or the balance; the destructor takes it out again.
  FakeShopGame() {
    ShopScreenServices::SetGame(this);
    ShopServices::SetCoinsBalance(this);
  }
  ~FakeShopGame() override {
    ShopScreenServices::ClearGame(this);
    ShopServices::ClearCoinsBalance(this);
  }

  int CurrentLevelNumber() override { return levelNumber; }
  ShopEquippedItems& EquippedItems() override { return equipped; }
  platform::Subscription SubscribeCoins(std::function<void(int)> observer) override {
    return coins.Subscribe(std::move(observer));
  }
  void RebuildLevel() override { ++rebuilds; }
  int GetCoins() const override { return coins.Value(); }
  // Changes go through SetValue, as a test's own changes do, so subscribers hear of them. A
  // negative delta lowers the balance with no floor at 0: 50 with -100 gives -50.
  void AddCoins(int delta) override { coins.SetValue(coins.Value() + delta); }

  int levelNumber = 0;
  int rebuilds = 0;
  ShopEquippedItems equipped;
  platform::ReactiveProperty<int> coins{0};
};

// No rewarded advert is ever available (keeps the kit out of the tests).
class NoAdverts final : public IRewardedAdverts {
 public:
  NoAdverts() { ShopServices::SetRewardedAdverts(this); }
  ~NoAdverts() override { ShopServices::ClearRewardedAdverts(this); }
  bool IsRewardedAvailable(const std::string&) override { return false; }
  void ShowRewarded(const std::string&, std::function<void(bool)> onClose) override {
    // Answers during the call itself, not on a later frame, and always with false. An empty
    // callback is skipped.
    if (onClose) onClose(false);
  }
};

inline MTweens::MTweenAnimation* Timeline(platform::GameObject& parent, const std::string& name) {
  return ui_testing::MakeTimeline(parent, name, 0.05f);
}

inline UIAnimatedButtonWrapper* MakeButton(platform::GameObject& parent, const std::string& name) {
  platform::GameObject* o = platform::GameObject::Create(name, &parent.GetTransform());
  o->AddComponent<platform::RectTransform>();
  auto* wrapper = o->AddComponent<UIAnimatedButtonWrapper>();
  wrapper->button = o->AddComponent<platform::Button>();
  wrapper->showTween = Timeline(*o, "ShowTween");
  return wrapper;
}

// Pointers to components the template registry owns once MakeTemplates has run. A test may change
// the design data through them before MakeTab; later changes miss the tabs already cloned.
struct Templates {
  ShopScreenCell* cell = nullptr;
  ShopScreenPage* page = nullptr;
  ShopScreenGroup* group = nullptr;
  ShopScreenTab* tab = nullptr;
};

// Cell, page (maxCells per page), group and tab templates.
inline Templates MakeTemplates(int maxCells = 9) {
  // Built from the inside out, since each template stores a pointer to the one before.
  Templates t;
  {
    auto templ = platform::GameObject::CreateTemplate("TestCell");
    templ->AddComponent<platform::RectTransform>();
    t.cell = templ->AddComponent<ShopScreenCell>();
    t.cell->selectButton = templ->AddComponent<platform::Button>();
    t.cell->showAnimation = Timeline(*templ, "Frame");
    t.cell->rouletteSelectAnimation = Timeline(*templ, "Roulette");
    t.cell->iconImageEnable = platform::GameObject::Create("Open", &templ->GetTransform());
    t.cell->iconImageDisable = platform::GameObject::Create("Closed", &templ->GetTransform());
    // The move passes ownership of the tree to the registry and leaves the object in place, so
    // t.cell stays valid.
    platform::TemplateRegistry::Add("TestCell", std::move(templ));
  }
  {
    auto templ = platform::GameObject::CreateTemplate("TestPage");
    templ->AddComponent<platform::RectTransform>();
    t.page = templ->AddComponent<ShopScreenPage>();
    t.page->cellTemplate = t.cell;
    t.page->maxCellsCount = maxCells;
    t.page->rouletteDesc.delays = {0.1f, 0.1f};
    platform::TemplateRegistry::Add("TestPage", std::move(templ));
  }
  {
    auto templ = platform::GameObject::CreateTemplate("TestGroup");
    t.group = templ->AddComponent<ShopScreenGroup>();
    t.group->pageTemplate = t.page;
    platform::TemplateRegistry::Add("TestGroup", std::move(templ));
  }
  {
    auto templ = platform::GameObject::CreateTemplate("TestTab");
    templ->AddComponent<platform::RectTransform>();
    t.tab = templ->AddComponent<ShopScreenTab>();
    t.tab->groupTemplate = t.group;
    platform::GameObject* pages = platform::GameObject::Create("Pages", &templ->GetTransform());
    auto* pagesRect = pages->AddComponent<platform::RectTransform>();
    pagesRect->SetSizeDelta({900.0f, 300.0f});
    auto* scroller = pages->AddComponent<platform::HorizontalScrollSnap>();
    platform::GameObject* content = platform::GameObject::Create("Content", &pages->GetTransform());
    scroller->SetContent(content->AddComponent<platform::RectTransform>());
    // The step equals the width of Pages, 900, so page 1 lies one full width from page 0.
    scroller->SetPageWidth(900.0f);
    t.tab->horizontalScrollSnap = scroller;
    t.tab->groupParent = &content->GetTransform();
    // The buttons are not handed to the scroller, so pressing them turns no page here; tests move
    // the scroller directly.
    t.tab->previousPageButton = MakeButton(*templ, "Previous");
    t.tab->nextPageButton = MakeButton(*templ, "Next");
    t.tab->activeRouletteButton = MakeButton(*templ, "Roulette");
    t.tab->inactiveRouletteButton = MakeButton(*templ, "RouletteInactive");
    // Same order as in the real templates: label 0 on the active button, label 1 on the inactive
    // one.
    for (UIAnimatedButtonWrapper* b :
         {t.tab->activeRouletteButton.Get(), t.tab->inactiveRouletteButton.Get()}) {
      platform::GameObject* label = platform::GameObject::Create("Cost", &b->GetTransform());
      t.tab->rouletteCostLabels.emplace_back(label->AddComponent<platform::Text>());
    }
    // The order matters to tests that index the list: 0 is Coins, 1 is CoinsAndCoinsForAds.
    for (ButtonsGroupType type : {ButtonsGroupType::Coins, ButtonsGroupType::CoinsAndCoinsForAds}) {
      platform::GameObject* root = platform::GameObject::Create(
          "Buttons" + std::to_string(static_cast<int>(type)), &templ->GetTransform());
      t.tab->buttonGroupInfos.push_back({type, root});
    }
    platform::TemplateRegistry::Add("TestTab", std::move(templ));
  }
  return t;
}

// Members are built in declaration order before the constructor body, so the UI root, the fake
// game and the templates exist before the settings folder and the shop data are in place. Their
// initialisers must therefore not need either. The destructor body runs before the members go, so
// settings let go of the folder before it is destroyed.
class ShopUiFixture : public ui_testing::UiFixture {
 protected:
  ShopUiFixture() {
    platform::Settings::UseFolder(folder.Path());
    platform::Resources::RegisterEmbedded("ShopManager", TEST_SHOP_DATA);
  }
  ~ShopUiFixture() override {
    platform::Settings::ResetForTests();
    platform::Resources::ResetForTests();
  }

  ShopManager& Shop() { return *ShopManager::Instance(); }
  ShopItemBase* Item(const std::string& key) {
    // Starts as null and the lookup's result is ignored, so null is returned unless the lookup
    // writes an item.
    ShopItemBase* item = nullptr;
    Shop().TryGetShopItem(key, item);
    return item;
  }
  // The layout's tab of the type.
  const ShopInfo::ShopItemsTypesGroupInfo& TabInfo(ItemType type) {
    for (const auto& tab : Shop().ShopInfo().data) {
      if (tab.type == type) return tab;
    }
    // The result is a reference, so the empty fallback for a type without a tab has to outlive the
    // call; hence the static.
    static const ShopInfo::ShopItemsTypesGroupInfo none;
    return none;
  }
  ShopScreenTab* MakeTab(ItemType type) {
    // Clones the template as it is now and initialises it at once; work done in later frames needs
    // RunFrames first.
    ShopScreenTab* tab = platform::Instantiate(*templates.tab);
    tab->Initialize(TabInfo(type));
    return tab;
  }

  platform::TestFolder folder;
  platform::LogCapture log;
  ui_testing::UiRoot root = ui_testing::MakeUiRoot();
  FakeShopGame game;
  NoAdverts noAdverts;
  Templates templates = MakeTemplates();
};

}  // namespace shop_ui_testing
