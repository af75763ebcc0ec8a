/*
 * Runs one shop visit as a step machine that is called repeatedly from the customer screen.
 * OnCustomerScreen starts it when the balance covers the cheapest knife roulette still worth
 * spinning and finishes it once the popup is gone; in between, InShop picks the next tap. A tap
 * moves the visit on only if the finger took it, so a refused one is tried again on a later call.
 * Enter restamps _since, from which the waits are counted.
 */
#include "app/game_main/autoplay_shop.h"

#include <algorithm>
#include <climits>

#include "app/game_main/finger.h"
#include "app/game_main/screen_points.h"
#include "shop/coins_cost_value.h"
#include "shop/shop_manager.h"
#include "shop/shop_services.h"
#include "shop/ui/shop_button_panel.h"
#include "shop/ui/shop_item_button.h"
#include "shop/ui/shop_popup.h"
#include "shop/ui/shop_screen_tab.h"
#include "shop/ui/shop_ui_templates.h"
#include "ui/customer_screen.h"
#include "ui/gui_manager.h"
#include "ui/popup_manager.h"

namespace game_main {

namespace {

int Balance() { return ShopServices::CoinsBalance().GetCoins(); }

// The cheapest roulette of the knife tab that still has a closed knife to win.
int CheapestKnifeRoulette() {
  ShopManager* shop = ShopManager::Instance();
  // INT_MAX stands for nothing to buy: the balance check in OnCustomerScreen then fails and no
  // visit starts.
  if (!shop) return INT_MAX;
  int cheapest = INT_MAX;
  for (const auto& tab : shop->ShopInfo().data) {
    if (tab.type != ItemType::Knife) continue;
    for (const auto& group : tab.costsGroups) {
      const bool closed =
          std::any_of(group.shopItems.begin(), group.shopItems.end(), [](const ShopItemBase* item) {
            return item && !item->IsOpen() && !item->IsConsumable();
          });
      // A group whose knives are all open is skipped even if cheaper: with such a group at 500
      // coins and one with a closed knife at 800, the result is 800.
      if (!closed) continue;
      for (const CostValue* cost : group.costsValues) {
        if (const auto* coins = dynamic_cast<const CoinsCostValue*>(cost)) {
          cheapest = std::min(cheapest, coins->CoinsValue());
          // Only the group's first coin price counts; a group without one leaves the minimum as it
          // was.
          break;
        }
      }
    }
    break;  // the first knife tab is the one the shop shows first
  }
  return cheapest;
}

ShopPopup* LiveShop() {
  GUIManager* gui = GUIManager::InstanceIfExist();
  PopupManager* popups = gui ? gui->PopupManager() : nullptr;
  if (!popups) return nullptr;
  for (Popup* popup : popups->ActivePopups()) {
    if (auto* shop = dynamic_cast<ShopPopup*>(popup)) return shop;
  }
  return nullptr;
}

ShopScreenTab* KnifeTab(ShopPopup& popup) {
  for (ShopScreenTab* tab : popup.LiveTabs()) {
    if (tab->Info().type == ItemType::Knife) return tab;
  }
  return nullptr;
}

// The shown coins-for-advert button of the tab, when it offers its advert now.
ShopItemButton* OfferedAdvert(ShopScreenTab& tab) {
  for (ShopItemButton* button :
       tab.GetGameObject().GetComponentsInChildren<ShopItemButton>(false)) {
    if (button->CurrentState() == ShopItemButton::ButtonState::Open && Pressable(button))
      return button;
  }
  return nullptr;
}

bool TapButton(UIAnimatedButtonWrapper* wrapper, Finger& finger, double now) {
  platform::Button* button = Pressable(wrapper);
  // False both when the button cannot be pressed now and when the finger refuses, being down or
  // within RETAP_SECONDS of its last tap.
  return button && finger.Tap(ScreenPointOf(*button), now);
}

}  // namespace

void ShopVisit::Enter(Step step, double now) {
  _step = step;
  _since = now;
}

bool ShopVisit::OnCustomerScreen(CustomerScreen& screen, Finger& finger, double now,
                                 std::string& doing) {
  if (_step == Step::Done) return false;
  ShopPopup* popup = LiveShop();
  if (_step == Step::Waiting) {
    if (popup) return false;
    auto* panel = dynamic_cast<ShopButtonPanel*>(screen.shopButtonPanel.Get());
    platform::Button* button = panel ? Pressable(panel->shopButton.Get()) : nullptr;
    if (!button || Balance() < CheapestKnifeRoulette()) return false;
    doing = "pressing the shop button";
    // A refused tap leaves the step at Waiting, yet true is still returned, so the rest of the
    // autoplay keeps off the screen meanwhile.
    if (finger.Tap(ScreenPointOf(*button), now)) Enter(Step::Opening, now);
    return true;
  }
  if (_step == Step::Closing) {
    doing = "waiting for the shop to close";
    if (!popup) Enter(Step::Done, now);
    // Turns false in the same call that reaches Done, handing the screen back at once.
    return !Done();
  }
  if (!popup) {
    doing = "waiting for the shop";
    if (now - _since > COINS_WAIT_SECONDS) Enter(Step::Done, now);  // it never opened
    return !Done();
  }
  return InShop(*popup, finger, now, doing);
}

bool ShopVisit::InShop(ShopPopup& popup, Finger& finger, double now, std::string& doing) {
  ShopScreenTab* knives = KnifeTab(popup);
  switch (_step) {
    case Step::Opening:
      doing = "waiting for the shop to show";
      // The back button comes on once the shop has shown.
      if (popup.backButton && popup.backButton->Enabled() && knives) Enter(Step::Advert, now);
      return true;
    case Step::Advert: {
      doing = "waiting for the coins-for-advert offer";
      if (ShopItemButton* offer = OfferedAdvert(*knives)) {
        doing = "pressing the coins-for-advert button";
        // Read before the tap, so that AdvertCoins can recognise the payment as a rise above it.
        _coinsBefore = Balance();
        if (TapButton(offer, finger, now)) Enter(Step::AdvertCoins, now);
      } else if (now - _since > ADVERT_WAIT_SECONDS) {
        Enter(Step::Roulette, now);
      }
      return true;
    }
    case Step::AdvertCoins:
      doing = "waiting for the advert's coins";
      // The limit is 8 + 6 = 14 seconds from the tap, leaving time for the advert itself; without
      // coins the visit still goes on to the roulette.
      if (Balance() > _coinsBefore || now - _since > ADVERT_WAIT_SECONDS + COINS_WAIT_SECONDS)
        Enter(Step::Roulette, now);
      return true;
    case Step::Roulette:
      doing = "pressing the roulette";
      if (TapButton(knives->activeRouletteButton.Get(), finger, now)) {
        Enter(Step::Spinning, now);
      } else if (now - _since > PAGE_WAIT_SECONDS) {
        // Nothing to win here, or too dear: the next page, else leave.
        if (_pagesTurned < knives->PagesCount() &&
            TapButton(knives->nextPageButton.Get(), finger, now)) {
          ++_pagesTurned;
          // Entering the same step again restarts the clock, giving the new page its own
          // PAGE_WAIT_SECONDS.
          Enter(Step::Roulette, now);
        } else if (!Pressable(knives->nextPageButton.Get())) {
          // Reached when the next-page button cannot be pressed; a tap refused on a pressable one
          // stays here to be retried.
          Enter(Step::Back, now);
        }
      }
      return true;
    case Step::Spinning:
      // The roulette holds the input lock while it runs; the autoplay sees this step after it.
      Enter(Step::Back, now);
      return true;
    case Step::Back:
      doing = "pressing the shop's back button";
      if (now - _since > 1.0 && TapButton(popup.backButton.Get(), finger, now))
        Enter(Step::Closing, now);
      return true;
    // Waiting, Closing and Done are dealt with in OnCustomerScreen before it calls InShop.
    default:
      return true;
  }
}

}  // namespace game_main
