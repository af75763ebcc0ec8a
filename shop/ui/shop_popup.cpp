/*
 * Builds the shop screen's tabs from the shop's layout each time the popup shows, equips the item
 * of a selected cell, and rebuilds the level on the way out. ShowStart creates the tabs and a
 * next-frame step opens each on its current page; ShowFinish then enables the back button. Tabs
 * are held by handle and reached through LiveTabs, which skips any already destroyed.
 */
#include "shop/ui/shop_popup.h"

#include "platform/log/log.h"
#include "platform/scene/timers.h"
#include "platform/ui/rect_transform.h"
#include "shop/shop_equipped_items.h"
#include "shop/shop_item_base.h"
#include "shop/shop_manager.h"
#include "shop/ui/shop_screen_services.h"
#include "ui/gui_manager.h"
#include "ui/popup_manager.h"

// The tabs are not copied; the copy builds its own when it shows.
ShopPopup::ShopPopup(const ShopPopup& other)
    : Popup(other),
      shopPreview(other.shopPreview),
      backButton(other.backButton),
      tabTemplate(other.tabTemplate),
      tabParent(other.tabParent),
      tabSpacing(other.tabSpacing) {}

void ShopPopup::RemapReferences(const platform::CloneMap& map) {
  Popup::RemapReferences(map);
  map.RemapInPlace(shopPreview);
  map.RemapInPlace(backButton);
  map.RemapInPlace(tabTemplate);
  map.RemapInPlace(tabParent);
}

void ShopPopup::OnCreate() {
  Popup::OnCreate();
  if (UIAnimatedButtonWrapper* back = backButton.Get()) {
    _backListener = back->OnClick().Add(*this, [this] { OnBack(); });
  }
  ShopScreenCell::OnSelected().Add(*this, [this](ShopScreenCell* cell) { OnCellSelected(cell); });
}

void ShopPopup::OnRemove() {
  if (UIAnimatedButtonWrapper* back = backButton.Get()) back->OnClick().Remove(_backListener);
  _backListener = 0;
  // Cancels the pending page step before the tabs it would visit are destroyed.
  _nextFrame.Dispose();
  DestroyTabs();
}

std::vector<ShopScreenTab*> ShopPopup::LiveTabs() const {
  std::vector<ShopScreenTab*> tabs;
  for (const auto& tab : _tabs) {
    if (tab) tabs.push_back(tab.Get());
  }
  return tabs;
}

void ShopPopup::DestroyTabs() {
  for (ShopScreenTab* tab : LiveTabs()) platform::Destroy(&tab->GetGameObject());
  _tabs.clear();
}

void ShopPopup::ShowStart() {
  Popup::ShowStart();
  // Tabs of an earlier showing go first, so reopening does not stack a second set on top.
  DestroyTabs();
  ShopManager* shop = ShopManager::Instance();
  ShopScreenTab* templ = tabTemplate.Get();
  if (shop && templ) {
    platform::Transform* parent = tabParent ? tabParent.Get() : &GetTransform();
    for (const ShopInfo::ShopItemsTypesGroupInfo& info : shop->ShopInfo().data) {
      ShopScreenTab* tab = platform::Instantiate(*templ, parent);
      if (!tab) continue;
      if (auto* rect = tab->GetComponent<platform::RectTransform>()) {
        // Counts the tabs made so far, not the layout entries, so a failed copy leaves no gap: the
        // third tab sits two spacings from the template's position.
        const float i = static_cast<float>(_tabs.size());
        rect->SetAnchoredPosition(rect->AnchoredPosition() + tabSpacing * i);
      }
      _tabs.emplace_back(tab);
      tab->Initialize(info);
    }
  } else {
    platform::LogError("ShopPopup: ", shop ? "no tab template" : "no shop manager");
  }
  // Drops a step still waiting from an earlier showing, so the pages open once.
  _nextFrame.Dispose();
  _nextFrame = platform::Timers::NextFrame(this, [this] {
    // The tabs are looked up again when the step runs, since some may have gone in between.
    for (ShopScreenTab* tab : LiveTabs()) ShowCurrentPage(*tab);
  });
  if (UIAnimatedButtonWrapper* back = backButton.Get()) back->SetEnabled(false);
}

void ShopPopup::ShowFinish() {
  Popup::ShowFinish();
  if (UIAnimatedButtonWrapper* back = backButton.Get()) back->SetEnabled(true);
}

// Opens the tab on the equipped item of its type. With nothing equipped the key stays empty and
// the shop falls back to its default; without either the tab is left as it is. The preview type is
// set on each call, so after the loop in ShowStart it is that of the last live tab.
void ShopPopup::ShowCurrentPage(ShopScreenTab& tab) {
  const ItemType type = tab.Info().type;
  if (UIShopPreview* preview = shopPreview.Get()) preview->SetCurrentPreviewItemType(type);
  std::string key;
  ShopScreenServices::Game().EquippedItems().TryGetEquippedItem(type, key);
  ShopManager* shop = ShopManager::Instance();
  ShopItemBase* item = nullptr;
  if (shop && shop->TryGetCurrentOrDefaultShopItem(key, type, item) && item) tab.ShowPage(item);
}

void ShopPopup::OnCellSelected(ShopScreenCell* cell) {
  // Selecting a cell whose item is still closed neither equips it nor disturbs the other cells.
  if (!cell || !cell->ItemIsOpen()) return;
  for (ShopScreenTab* tab : LiveTabs()) {
    for (ShopScreenGroup* group : tab->LiveGroups()) {
      for (ShopScreenPage* page : group->LivePages()) {
        for (const auto& other : page->Cells()) {
          // Goes through every tab, not just the cell's own, so one cell at most stays selected in
          // the whole popup.
          if (other && other.Get() != cell) other->Unselect(true);
        }
      }
    }
  }
  ShopItemBase* item = cell->ShopItem();
  ShopScreenServices::Game().EquippedItems().EquipItem(item->CurrentItemType(), item->ContentKey());
}

void ShopPopup::OnBack() {
  UIAnimatedButtonWrapper* back = backButton.Get();
  // Off while the popup shows, and after the first press.
  if (!back || !back->Enabled()) return;
  // Disabled before the rebuild, so a second press during the hide does not rebuild the level
  // again.
  back->SetEnabled(false);
  ShopScreenServices::Game().RebuildLevel();
  GUIManager* gui = GUIManager::InstanceIfExist();
  if (PopupManager* popups = gui ? gui->PopupManager() : nullptr) {
    popups->HidePopup(PopupType::Shop);
  } else {
    platform::LogError("ShopPopup: no popup manager to hide the shop");
  }
}
