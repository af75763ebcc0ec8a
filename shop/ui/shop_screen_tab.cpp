/*
 * Runs one shop tab: builds its groups, lays their pages out in one row for the scroller, and
 * keeps page arrows, group label and roulette buttons in step with the current page. Page indexes
 * run across all groups, and the Find methods turn them back into a page and its group. A roulette
 * click locks the input under this tab's name and hands the page a callback that gives it back.
 * The roulette buttons are checked again on coin notices and after each run.
 */
#include "shop/ui/shop_screen_tab.h"

#include <string>

#include "foundation/util/common_utility.h"
#include "platform/log/log.h"
#include "platform/ui/rect_transform.h"
#include "shop/coins_cost_value.h"
#include "shop/shop_equipped_items.h"
#include "shop/shop_item_base.h"
#include "shop/shop_services.h"
#include "shop/ui/shop_screen_services.h"
#include "ui/gui_manager.h"

namespace {

using MTweens::MTweenState;

// Counts a button that is still playing forward as shown. Without a tween the object's active flag
// decides.
bool ShownOrShowing(const UIAnimatedButtonWrapper* button) {
  if (!button) return false;
  const MTweens::MTweenAnimation* tween = button->ShowAnimation();
  if (!tween) return button->GetGameObject().ActiveSelf();
  const MTweenState state = tween->CurrentState();
  return state == MTweenState::EndState || state == MTweenState::PlayedForward;
}

// Not the opposite of ShownOrShowing: a button on its way out is neither, and so is a null one.
bool AtBeginState(const UIAnimatedButtonWrapper* button) {
  if (!button) return false;
  const MTweens::MTweenAnimation* tween = button->ShowAnimation();
  if (!tween) return !button->GetGameObject().ActiveSelf();
  const MTweenState state = tween->CurrentState();
  return state == MTweenState::BeginState || state == MTweenState::None;
}

int Balance() { return ShopServices::CoinsBalance().GetCoins(); }

}  // namespace

// Groups, listeners and the input lock are not copied; a clone gets its own groups through
// Initialize.
ShopScreenTab::ShopScreenTab(const ShopScreenTab& other)
    : platform::Component(other),
      groupTemplate(other.groupTemplate),
      groupParent(other.groupParent),
      horizontalScrollSnap(other.horizontalScrollSnap),
      previousPageButton(other.previousPageButton),
      nextPageButton(other.nextPageButton),
      groupNameLabel(other.groupNameLabel),
      buttonGroupInfos(other.buttonGroupInfos),
      activeRouletteButton(other.activeRouletteButton),
      inactiveRouletteButton(other.inactiveRouletteButton),
      rouletteCostLabels(other.rouletteCostLabels) {}

void ShopScreenTab::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(groupTemplate);
  map.RemapInPlace(groupParent);
  map.RemapInPlace(horizontalScrollSnap);
  map.RemapInPlace(previousPageButton);
  map.RemapInPlace(nextPageButton);
  map.RemapInPlace(groupNameLabel);
  for (ButtonGroupInfo& info : buttonGroupInfos) map.RemapInPlace(info.groupRoot);
  map.RemapInPlace(activeRouletteButton);
  map.RemapInPlace(inactiveRouletteButton);
  map.RemapInPlace(rouletteCostLabels);
}

void ShopScreenTab::OnCreate() {
  ShopEquippedItems::OnItemEquipped.Add(
      *this, [this](ItemType type, const std::string& key) { OnItemEquipped(type, key); });
  if (platform::HorizontalScrollSnap* scroller = horizontalScrollSnap.Get()) {
    // Cells of all pages are switched off while the selection moves. OnPageChanged then switches
    // on just the page that was reached.
    scroller->OnSelectionChangeStartEvent.Add(*this, [this] { IsInteractable(false); });
    scroller->OnSelectionPageChangedEvent.Add(*this,
                                              [this](int page) { OnPageChanged(page, true); });
    scroller->OnSelectionChangeEndEvent.Add(*this,
                                            [this](int page) { OnPageChanged(page, false); });
  }
  if (UIAnimatedButtonWrapper* roulette = activeRouletteButton.Get()) {
    _rouletteListener = roulette->OnClick().Add(*this, [this] { OnRouletteClick(); });
  }
}

// Initialize leaves both roulette buttons hidden. The subscription reports the current balance at
// once, and that first notice brings up the fitting one.
void ShopScreenTab::OnFirstFrame() {
  // The notice only triggers the check; the balance itself is the one purchases pay from.
  Track(ShopScreenServices::Game().SubscribeCoins([this](int) { CheckRouletteButtonGroup(); }));
}

void ShopScreenTab::OnRemove() {
  if (UIAnimatedButtonWrapper* roulette = activeRouletteButton.Get())
    roulette->OnClick().Remove(_rouletteListener);
  _rouletteListener = 0;
  if (MTweens::MTweenAnimation* tween = _swapTween.Get())
    tween->OnSetBeginState().Remove(_swapListener);
  // Done here because a run's finish callback does nothing once the tab's handle is empty. If the
  // callback still reaches the tab, the cleared flag keeps the lock from being given back twice.
  ReleaseInput();
  for (ShopScreenGroup* group : LiveGroups()) platform::Destroy(&group->GetGameObject());
  _groups.clear();
}

void ShopScreenTab::ReleaseInput() {
  // Each InputDisable is answered by one InputEnable, however many ways lead here.
  if (!_holdsInput) return;
  _holdsInput = false;
  GUIManager::InputEnable(this);
}

std::vector<ShopScreenGroup*> ShopScreenTab::LiveGroups() const {
  std::vector<ShopScreenGroup*> groups;
  for (const auto& group : _groups) {
    // Groups destroyed elsewhere leave empty handles, which are skipped. The plain pointers are
    // meant for immediate use, not for keeping.
    if (group) groups.push_back(group.Get());
  }
  return groups;
}

int ShopScreenTab::PagesCount() const {
  int count = 0;
  for (ShopScreenGroup* group : LiveGroups()) count += static_cast<int>(group->LivePages().size());
  return count;
}

void ShopScreenTab::IsInteractable(bool interactable) {
  for (ShopScreenGroup* group : LiveGroups()) group->IsInteractable(interactable);
}

int ShopScreenTab::CurrentPageIndex() const {
  const platform::HorizontalScrollSnap* scroller = horizontalScrollSnap.Get();
  return scroller ? scroller->CurrentPage() : 0;
}

void ShopScreenTab::Initialize(const ShopInfo::ShopItemsTypesGroupInfo& info) {
  for (ShopScreenGroup* group : LiveGroups()) platform::Destroy(&group->GetGameObject());
  _groups.clear();
  _info = info;
  ShopScreenGroup* templ = groupTemplate.Get();
  if (!templ && !info.costsGroups.empty()) {
    platform::LogError("ShopScreenTab: no group template");
  }
  for (const ShopInfo::ShopItemsGroupInfo& groupInfo : info.costsGroups) {
    // The missing template was logged once above; the tab then stays without groups.
    if (!templ) break;
    ShopScreenGroup* group = platform::Instantiate(*templ, &GetTransform());
    if (!group) continue;
    _groups.emplace_back(group);
    // The group object belongs to the tab, while its pages go under the parent that the scroller
    // moves.
    group->Initialize(groupInfo, groupParent ? groupParent.Get() : &GetTransform());
  }
  // The scroller shows page i when its content sits i page widths to the left.
  if (const platform::HorizontalScrollSnap* scroller = horizontalScrollSnap.Get()) {
    // Counts on from group to group. With groups of 2 and 1 pages and a page width of 500, the
    // pages sit at 0, 500 and 1000.
    int index = 0;
    for (ShopScreenGroup* group : LiveGroups()) {
      for (ShopScreenPage* page : group->LivePages()) {
        if (auto* rect = page->GetComponent<platform::RectTransform>())
          rect->SetAnchoredPosition({static_cast<float>(index) * scroller->PageWidth(), 0.0f});
        ++index;
      }
    }
  }
  // ShowRouletteButton acts only on a button at its begin state, so both start hidden.
  if (UIAnimatedButtonWrapper* active = activeRouletteButton.Get()) active->Hide(true);
  if (UIAnimatedButtonWrapper* inactive = inactiveRouletteButton.Get()) inactive->Hide(true);
}

void ShopScreenTab::ShowPage(const ShopItemBase* shopItem) {
  platform::HorizontalScrollSnap* scroller = horizontalScrollSnap.Get();
  if (scroller) {
    // Whatever page was current, the scroller ends at 0, which is where an item found in no group
    // leaves it.
    scroller->SetCurrentPage(1);
    scroller->SetCurrentPage(0);
  }
  int index = 0;
  for (ShopScreenGroup* group : LiveGroups()) {
    // Reset for each group: an item listed in two groups is selected in both, and the scroller
    // goes to the later one.
    bool found = false;
    for (ShopScreenPage* page : group->LivePages()) {
      if (!found) {
        for (const auto& cell : page->Cells()) {
          if (!cell || cell->ShopItem() != shopItem) continue;
          cell->Select(true);
          if (scroller) scroller->SetCurrentPage(index);
          found = true;
          break;
        }
      }
      // Counted even after a match, because the pages of later groups need their index. With
      // groups of 2 and 1 pages, an item in the second group gives index 2.
      ++index;
    }
  }
  CheckPageButtonsAvailability(CurrentPageIndex());
  if (scroller) scroller->SnapToClosest();
}

ShopScreenPage* ShopScreenTab::FindPage(int index) const {
  if (index < 0) return nullptr;
  for (ShopScreenGroup* group : LiveGroups()) {
    const std::vector<ShopScreenPage*> pages = group->LivePages();
    if (index < static_cast<int>(pages.size())) return pages[static_cast<std::size_t>(index)];
    // Makes the index relative to the next group: with groups of 2 and 4 pages, index 3 becomes 1,
    // the second page of the second group. An index past the last page ends in null.
    index -= static_cast<int>(pages.size());
  }
  return nullptr;
}

ShopScreenGroup* ShopScreenTab::FindGroup(const ShopScreenPage* page) const {
  if (!page) return nullptr;
  for (ShopScreenGroup* group : LiveGroups()) {
    for (ShopScreenPage* p : group->LivePages()) {
      if (p == page) return group;
    }
  }
  return nullptr;
}

void ShopScreenTab::CheckPageButtonsAvailability(int pageIndex) {
  if (UIAnimatedButtonWrapper* previous = previousPageButton.Get()) {
    if (pageIndex != 0) {
      previous->Show(false);
    } else {
      previous->Hide(false);
    }
  }
  if (UIAnimatedButtonWrapper* next = nextPageButton.Get()) {
    // With 3 pages, index 2 hides the button, as 3 < 3 fails. A tab without pages hides both
    // arrows.
    if (pageIndex + 1 < PagesCount()) {
      next->Show(false);
    } else {
      next->Hide(false);
    }
  }
}

void ShopScreenTab::OnPageChanged(int pageIndex, bool pageButtons) {
  if (ShopScreenPage* page = FindPage(pageIndex)) {
    page->IsInteractable(true);
    if (ShopScreenGroup* group = FindGroup(page)) {
      if (platform::Text* label = groupNameLabel.Get()) label->SetText(group->Info().groupKey);
      ShowButtonsGroup(group->Info().buttonsGroupType);
    }
  }
  // The arrows follow the page-changed event; the end event passes false, as they are already set
  // by then.
  if (pageButtons) CheckPageButtonsAvailability(pageIndex);
}

void ShopScreenTab::ShowButtonsGroup(ButtonsGroupType buttonsGroupType) {
  const ButtonGroupInfo* match = nullptr;
  for (const ButtonGroupInfo& info : buttonGroupInfos) {
    if (info.groupType == buttonsGroupType) {
      match = &info;
      break;
    }
  }
  // A type without an entry leaves the present buttons as they are.
  if (!match) return;
  for (const ButtonGroupInfo& info : buttonGroupInfos) {
    // Compared by address, so of two entries with the same type only the first is switched on.
    CommonUtility::SetObjectActive(info.groupRoot.Get(), &info == match);
  }
}

int ShopScreenTab::GetRouletteCost(const ShopScreenPage* page, CostValue*& costValue) const {
  // Cleared first, so every path without a coin cost returns null together with NO_ROULETTE_COST.
  costValue = nullptr;
  const ShopScreenGroup* group = FindGroup(page);
  if (!group) return NO_ROULETTE_COST;
  for (CostValue* cost : group->Info().costsValues) {
    // The first cost of the coin type decides; later ones are not looked at.
    if (!cost || cost->CostType() != CostType::Coins) continue;
    if (auto* coins = dynamic_cast<CoinsCostValue*>(cost)) {
      costValue = coins;
      return coins->CoinsValue();
    }
    return NO_ROULETTE_COST;
  }
  return NO_ROULETTE_COST;
}

void ShopScreenTab::ShowRouletteButton(UIAnimatedButtonWrapper* show,
                                       UIAnimatedButtonWrapper* hide) {
  // A button that is already up or still moving is left alone, so repeated checks do not restart
  // its animation.
  if (!show || !AtBeginState(show)) return;
  MTweens::MTweenAnimation* hideTween = hide ? hide->ShowAnimation() : nullptr;
  if (hide && ShownOrShowing(hide) && hideTween) {
    // At most one swap waits at a time; a newer one takes the place of the older.
    if (MTweens::MTweenAnimation* old = _swapTween.Get())
      old->OnSetBeginState().Remove(_swapListener);
    // The button may be gone when the other has finished hiding, so the listener holds a handle.
    platform::Handle<UIAnimatedButtonWrapper> target(show);
    _swapTween = hideTween;
    _swapListener = hideTween->OnSetBeginState().Add(*this, [this, target] {
      // The listener works once. Left in place, it would show this button after every later hide
      // of the other.
      if (MTweens::MTweenAnimation* tween = _swapTween.Get())
        tween->OnSetBeginState().Remove(_swapListener);
      _swapListener = 0;
      if (UIAnimatedButtonWrapper* t = target.Get()) t->Show(false);
    });
    // Started after the listener is added, so a hide that finishes at once is not missed.
    hide->Hide(false);
    return;
  }
  // Without a tween there is no event to wait for, so the swap happens at once.
  if (hide && ShownOrShowing(hide)) hide->Hide(true);
  show->Show(false);
}

void ShopScreenTab::CheckRouletteButtonGroup() {
  UIAnimatedButtonWrapper* active = activeRouletteButton.Get();
  UIAnimatedButtonWrapper* inactive = inactiveRouletteButton.Get();
  const ShopScreenPage* page = FindPage(CurrentPageIndex());
  if (!page || !page->ContainsClosedItems()) {
    // One button is hidden per check. The objects are switched off only when a check finds neither
    // of them shown or showing.
    if (ShownOrShowing(inactive)) {
      inactive->Hide(false);
    } else if (ShownOrShowing(active)) {
      active->Hide(false);
    } else {
      CommonUtility::SetObjectActive(active ? &active->GetGameObject() : nullptr, false);
      CommonUtility::SetObjectActive(inactive ? &inactive->GetGameObject() : nullptr, false);
    }
    return;
  }
  // The branch above may have switched the objects off, so they are switched on again before one
  // is shown.
  CommonUtility::SetObjectActive(active ? &active->GetGameObject() : nullptr, true);
  CommonUtility::SetObjectActive(inactive ? &inactive->GetGameObject() : nullptr, true);
  CostValue* cost = nullptr;
  const int price = GetRouletteCost(page, cost);
  for (const auto& label : rouletteCostLabels) {
    if (label) label->SetText(std::to_string(price));
  }
  // A balance equal to the price is enough: 100 coins for a price of 100 show the active button.
  if (Balance() < price) {
    ShowRouletteButton(inactive, active);
  } else {
    ShowRouletteButton(active, inactive);
  }
}

void ShopScreenTab::OnRouletteClick() {
  ShopScreenPage* page = FindPage(CurrentPageIndex());
  // While this tab holds the lock a run is under way, so a second click is dropped.
  if (!page || _holdsInput) return;
  CostValue* cost = nullptr;
  const int price = GetRouletteCost(page, cost);
  // Checked again, since the balance may have changed since the button was shown.
  if (Balance() < price) return;
  // Set before the page is asked to play: with one closed cell the callback runs inside that call,
  // and ReleaseInput would skip an unset flag.
  _holdsInput = true;
  GUIManager::InputDisable(this);
  platform::Handle<ShopScreenTab> self(this);
  page->PlayRouletteAnimation(cost, [self] {
    ShopScreenTab* tab = self.Get();
    if (!tab) return;  // its own removal gave the lock back
    tab->ReleaseInput();
    // The purchase may have used up the coins or the last closed item, so the buttons are chosen
    // anew.
    tab->CheckRouletteButtonGroup();
  });
}

void ShopScreenTab::OnItemEquipped(ItemType type, const std::string& key) {
  // The event is shared by all tabs, and keys are compared only within the tab's own item type.
  if (type != _info.type) return;
  for (ShopScreenGroup* group : LiveGroups()) {
    for (ShopScreenPage* page : group->LivePages()) {
      for (const auto& cell : page->Cells()) {
        // Only unselects: the cell of the equipped item is left as it is, while cells without an
        // item are unselected too.
        if (cell && (!cell->ShopItem() || cell->ShopItem()->ContentKey() != key))
          cell->Unselect(true);
      }
    }
  }
}
