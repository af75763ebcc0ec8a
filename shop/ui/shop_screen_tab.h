// ShopScreenTab: one tab of the shop layout (one item type): its groups' pages in a paged
// horizontal scroller, the page buttons, the current group's name and button group, and the
// roulette button with its price.
//
// While a roulette runs the tab holds the UI input lock; it gives it back when the run finishes
// whatever the purchase's result, and when the tab or the page goes first. The roulette button
// is checked when the tab starts, on every change of the coin balance and after every roulette,
// never on a page change.
#pragma once

#include <climits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/horizontal_scroll_snap.h"
#include "platform/ui/text.h"
#include "shop/shop_info.h"
#include "shop/ui/shop_screen_group.h"
#include "ui/ui_animated_button_wrapper.h"

class CostValue;
class ShopItemBase;

class ShopScreenTab : public platform::Component {
  PLATFORM_COMPONENT(ShopScreenTab)

 public:
  struct ButtonGroupInfo {
    ButtonsGroupType groupType = ButtonsGroupType::Coins;
    platform::Handle<platform::GameObject> groupRoot;
  };

  // The price of a group without a coins price.
  static constexpr int NO_ROULETTE_COST = INT_MAX;

  // Design data.
  platform::Handle<ShopScreenGroup> groupTemplate;
  platform::Handle<platform::Transform> groupParent;  // the scroller's content
  platform::Handle<platform::HorizontalScrollSnap> horizontalScrollSnap;
  platform::Handle<UIAnimatedButtonWrapper> previousPageButton;
  platform::Handle<UIAnimatedButtonWrapper> nextPageButton;
  platform::Handle<platform::Text> groupNameLabel;
  std::vector<ButtonGroupInfo> buttonGroupInfos;
  platform::Handle<UIAnimatedButtonWrapper> activeRouletteButton;
  platform::Handle<UIAnimatedButtonWrapper> inactiveRouletteButton;
  std::vector<platform::Handle<platform::Text>> rouletteCostLabels;

  ShopScreenTab() = default;
  // Design data only.
  ShopScreenTab(const ShopScreenTab& other);

  const ShopInfo::ShopItemsTypesGroupInfo& Info() const { return _info; }
  const std::vector<platform::Handle<ShopScreenGroup>>& Groups() const { return _groups; }
  std::vector<ShopScreenGroup*> LiveGroups() const;
  int PagesCount() const;
  void IsInteractable(bool interactable);
  bool HoldsInputLock() const { return _holdsInput; }

  void Initialize(const ShopInfo::ShopItemsTypesGroupInfo& info);
  void ShowPage(const ShopItemBase* shopItem);
  ShopScreenPage* FindPage(int index) const;
  ShopScreenGroup* FindGroup(const ShopScreenPage* page) const;
  void CheckPageButtonsAvailability(int pageIndex);
  void ShowButtonsGroup(ButtonsGroupType buttonsGroupType);
  void CheckRouletteButtonGroup();
  // The first coins price of the page's group; NO_ROULETTE_COST and null without one.
  int GetRouletteCost(const ShopScreenPage* page, CostValue*& costValue) const;
  // The roulette button's click: spends the current page's price on one of its closed items.
  void OnRouletteClick();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  int CurrentPageIndex() const;
  void OnPageChanged(int page, bool pageButtons);
  void OnItemEquipped(ItemType type, const std::string& key);
  void ShowRouletteButton(UIAnimatedButtonWrapper* show, UIAnimatedButtonWrapper* hide);
  void ReleaseInput();

  ShopInfo::ShopItemsTypesGroupInfo _info;
  std::vector<platform::Handle<ShopScreenGroup>> _groups;
  bool _holdsInput = false;
  platform::ListenerId _rouletteListener = 0;
  platform::ListenerId _swapListener = 0;
  platform::Handle<MTweens::MTweenAnimation> _swapTween;
};
