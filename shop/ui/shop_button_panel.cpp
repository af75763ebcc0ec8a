/*
 * Shows or hides the shop button by level and drives its badge by whether anything in the shop can
 * be bought. CheckAvailability makes both decisions from current values; it runs at creation and
 * on each opened item, so a change of level or balance alone does not refresh the panel.
 */
#include "shop/ui/shop_button_panel.h"

#include "shop/content_item_base.h"
#include "shop/shop_manager.h"
#include "shop/ui/shop_screen_services.h"
#include "ui/gui_manager.h"
#include "ui/popup.h"

ShopButtonPanel::ShopButtonPanel(const ShopButtonPanel& other)
    : BasePanel(other),
      shopButton(other.shopButton),
      requiredLevelsCount(other.requiredLevelsCount),
      badgeShowAnimation(other.badgeShowAnimation) {}

void ShopButtonPanel::RemapReferences(const platform::CloneMap& map) {
  BasePanel::RemapReferences(map);
  map.RemapInPlace(shopButton);
  map.RemapInPlace(badgeShowAnimation);
}

void ShopButtonPanel::OnCreate() {
  CheckAvailability();
  if (platform::Button* button = shopButton.Get()) {
    _clickListener = button->OnClick.Add(*this, [this] { OnClick(); });
  }
  _openedListener =
      ContentItemBase::OnOpened.Add(*this, [this](ContentItemBase&) { CheckAvailability(); });
}

// The opened event is static and outlives the panel, so its listener is taken off here.
void ShopButtonPanel::OnRemove() {
  if (platform::Button* button = shopButton.Get()) button->OnClick.Remove(_clickListener);
  ContentItemBase::OnOpened.Remove(_openedListener);
  _clickListener = 0;
  _openedListener = 0;
}

void ShopButtonPanel::OnClick() { GUIManager::ShowPopup(PopupType::Shop); }

void ShopButtonPanel::CheckAvailability() {
  MTweens::MTweenAnimation* badge = badgeShowAnimation.Get();
  // With a requirement of 1, level 0 hides the button and level 1 shows it.
  if (ShopScreenServices::Game().CurrentLevelNumber() < requiredLevelsCount) {
    Hide(false, false);
    if (badge) badge->PlayBackward();
    return;
  }
  Show(false, false);
  if (!badge) return;
  ShopManager* shop = ShopManager::Instance();
  if (shop && shop->CanPurchaseAnyShopItem()) {
    badge->PlayForward();
  } else {
    // Nothing affordable, or no shop manager: the badge jumps to its start without playing.
    badge->SetBeginState();
  }
}
