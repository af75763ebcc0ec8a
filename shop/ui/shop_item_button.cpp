/*
 * Buys a fixed item for a fixed price on click and keeps an Open or Close look in step with
 * whether that price can be paid. Creation, the item-opened event and a repeating timer all lead
 * to CheckState, which asks CanPurchaseNow and hands the answer to SetState. The look does not
 * gate the click, which goes to the shop in either state.
 */
#include "shop/ui/shop_item_button.h"

#include "foundation/util/common_utility.h"
#include "platform/log/log.h"
#include "platform/scene/timers.h"
#include "shop/content_item_base.h"
#include "shop/rewarded_video_cost_value.h"
#include "shop/shop_manager.h"
#include "shop/shop_services.h"
#include "ui/label_format.h"

// Listeners, timer, look and last logged availability are left out; the copy gets its own in
// OnCreate.
ShopItemButton::ShopItemButton(const ShopItemButton& other)
    : UIAnimatedButtonWrapper(other),
      labelTextFormat(other.labelTextFormat),
      coinsReward(other.coinsReward),
      coinsShopItem(other.coinsShopItem),
      costValue(other.costValue),
      buttonStates(other.buttonStates) {}

void ShopItemButton::RemapReferences(const platform::CloneMap& map) {
  UIAnimatedButtonWrapper::RemapReferences(map);
  for (ButtonStateObject& entry : buttonStates) map.RemapInPlace(entry.stateObject);
}

void ShopItemButton::OnCreate() {
  UIAnimatedButtonWrapper::OnCreate();
  if (platform::Text* text = Label()) text->SetText(FormatLabel(labelTextFormat, coinsReward));
  _clickListener = OnClick().Add(*this, [this] {
    if (ShopManager* shop = ShopManager::Instance())
      shop->Buy(coinsShopItem, costValue, [](const PurchaseResult&) {});
  });
  _openedListener =
      ContentItemBase::OnOpened.Add(*this, [this](ContentItemBase&) { CheckState(); });
  // Sets the look now instead of leaving it to the timer.
  CheckState();
  _checkTimer = platform::Timers::Repeat(this, CHECK_INTERVAL, [this] { CheckState(); });
}

void ShopItemButton::OnRemove() {
  OnClick().Remove(_clickListener);
  ContentItemBase::OnOpened.Remove(_openedListener);
  _clickListener = 0;
  _openedListener = 0;
  _checkTimer.Dispose();
  UIAnimatedButtonWrapper::OnRemove();
}

bool ShopItemButton::CanPurchaseNow() {
  if (const auto* rewarded = dynamic_cast<const RewardedVideoCostValue*>(costValue)) {
    const bool available =
        ShopServices::RewardedAdverts().PeekRewardedAvailable(rewarded->AdRewardedPlace());
    // The initial -1 differs from both 0 and 1, so the first answer is always logged; after that
    // only a change is.
    if (_availability != (available ? 1 : 0)) {
      _availability = available ? 1 : 0;
      platform::LogInfo("ShopItemButton: the rewarded advert at \"", rewarded->AdRewardedPlace(),
                        "\" is ", available ? "available" : "not available");
    }
    return available;
  }
  ShopManager* shop = ShopManager::Instance();
  // Without a shop manager nothing can be bought, which gives the Close look.
  return shop && shop->CanPurchase(costValue);
}

void ShopItemButton::CheckState() {
  SetState(CanPurchaseNow() ? ButtonState::Open : ButtonState::Close);
}

void ShopItemButton::SetState(ButtonState state) {
  _state = state;
  // Everything is switched off before one object is switched on, so an object listed under both
  // states still ends up active. Only the first entry for the state is used.
  for (const ButtonStateObject& entry : buttonStates)
    CommonUtility::SetObjectActive(entry.stateObject.Get(), false);
  for (const ButtonStateObject& entry : buttonStates) {
    if (entry.state == state) {
      CommonUtility::SetObjectActive(entry.stateObject.Get(), true);
      break;
    }
  }
}
