/*
 * ShowStart sets off two independent sequences: one waits, plays the tap hint and then enables the
 * tap area; the other shows the order number and later hides it. OnTap ends both by disabling the
 * area, cancelling the order timers, starting the cooking and playing the hide timelines. Order
 * timers live in their own bag so that a tap can cancel them separately.
 */
#include "ui/customer_screen.h"

#include <string>

#include "platform/scene/timers.h"
#include "ui/base_panel.h"
#include "ui/gui_manager.h"
#include "ui/screen_manager.h"
#include "ui/ui_dragged_active_area.h"
#include "ui/ui_game_services.h"
#include "ui/ui_shared_objects.h"
#include "ui/ui_value_counter.h"

CustomerScreen::CustomerScreen(const CustomerScreen& other)
    : CustomUI::Screen(other),
      activeArea(other.activeArea),
      showTapToPlayDelay(other.showTapToPlayDelay),
      showTapToPlayAnimation(other.showTapToPlayAnimation),
      hideTapToPlayAnimation(other.hideTapToPlayAnimation),
      showOrderDelay(other.showOrderDelay),
      hideOrderDelay(other.hideOrderDelay),
      showOrderAnimation(other.showOrderAnimation),
      hideOrderAnimation(other.hideOrderAnimation),
      orderLabel(other.orderLabel),
      shopButtonPanel(other.shopButtonPanel) {}

void CustomerScreen::RemapReferences(const platform::CloneMap& map) {
  CustomUI::Screen::RemapReferences(map);
  map.RemapInPlace(activeArea);
  map.RemapInPlace(showTapToPlayAnimation);
  map.RemapInPlace(hideTapToPlayAnimation);
  map.RemapInPlace(showOrderAnimation);
  map.RemapInPlace(hideOrderAnimation);
  map.RemapInPlace(orderLabel);
  map.RemapInPlace(shopButtonPanel);
}

void CustomerScreen::OnCreate() {
  if (UIDraggedActiveArea* area = activeArea.Get()) {
    _tapListener = area->OnPointerDownEvent().Add(*this, [this](platform::Vector3) { OnTap(); });
  }
}

void CustomerScreen::OnRemove() {
  if (UIDraggedActiveArea* area = activeArea.Get()) area->OnPointerDownEvent().Remove(_tapListener);
  _tapListener = 0;
  _orderTimers.DisposeAll();
}

void CustomerScreen::SetAreaEnabled(bool enabled) {
  if (UIDraggedActiveArea* area = activeArea.Get()) area->SetEnabled(enabled);
}

void CustomerScreen::ShowStart() {
  CustomUI::Screen::ShowStart();
  SetAreaEnabled(false);
  Track(platform::Timers::Once(this, showTapToPlayDelay, [this] {
    MTweens::MTweenAnimation* hint = showTapToPlayAnimation.Get();
    // With no hint timeline the delay alone decides when taps are accepted; otherwise the area
    // would never be enabled.
    if (!hint) {
      SetAreaEnabled(true);
      return;
    }
    platform::Handle<MTweens::MTweenAnimation> handle(hint);
    // The area opens at the hint's end, so a 1 s delay and a 0.5 s hint accept taps from about 1.5
    // s. The listener clears itself so that a later show does not add to it.
    hint->OnSetEndState().Add(*this, [this, handle] {
      if (MTweens::MTweenAnimation* h = handle.Get()) h->OnSetEndState().RemoveAll();
      SetAreaEnabled(true);
    });
    hint->PlayForwardFromStart();
  }));
  // Rewinds the order timeline, which an earlier show may have left at its end.
  if (MTweens::MTweenAnimation* order = showOrderAnimation.Get()) order->SetBeginState();
  if (platform::Text* label = orderLabel.Get()) {
    label->SetText(std::to_string(UIGameServices::GameFlow().CurrentLevelNumber() + 1));
  }
  // Timers left from an earlier show would otherwise play into this one.
  _orderTimers.DisposeAll();
  _orderTimers.Add(platform::Timers::Once(this, showOrderDelay, [this] {
    if (MTweens::MTweenAnimation* order = showOrderAnimation.Get()) order->PlayForwardFromStart();
    // This delay counts from the start of the show animation, not its end: with both delays at 1 s
    // the number appears at 1 s and starts hiding at 2 s. Adding the timer to the same bag lets a
    // tap cancel it too.
    _orderTimers.Add(platform::Timers::Once(this, hideOrderDelay, [this] {
      if (MTweens::MTweenAnimation* hide = hideOrderAnimation.Get()) hide->PlayForwardFromStart();
    }));
  }));
  GUIManager* gui = GUIManager::InstanceIfExist();
  CustomUI::ScreenManager* screens = gui ? gui->ScreenManager() : nullptr;
  UISharedObjects* shared = screens ? screens->UiSharedObjects() : nullptr;
  if (UIValueCounter* counter = shared ? shared->CoinsCounter() : nullptr) counter->Show(true);
}

void CustomerScreen::OnTap() {
  SetAreaEnabled(false);
  // A late order timer must not replay the order number over the kitchen.
  _orderTimers.DisposeAll();
  UIGameServices::GameFlow().StartCooking();
  if (MTweens::MTweenAnimation* hint = hideTapToPlayAnimation.Get()) hint->PlayForwardFromStart();
  if (MTweens::MTweenAnimation* order = hideOrderAnimation.Get()) order->PlayForwardFromStart();
  // The check keeps an already hidden panel from replaying its hide animation.
  if (BasePanel* panel = shopButtonPanel.Get(); panel && panel->IsShown()) {
    panel->Hide(false, true);
  }
}
