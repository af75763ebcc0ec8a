// CustomerScreen: the screen before each level: the order number, a tap-to-play hint, and one
// tap anywhere that starts cooking. The tap area stays disabled until the hint has shown and
// after the first tap, so a tap is accepted once per show.
#pragma once

#include "foundation/tween/mtween_animation.h"
#include "platform/events/subscription.h"
#include "platform/ui/text.h"
#include "ui/screen.h"

class BasePanel;
class UIDraggedActiveArea;

class CustomerScreen : public CustomUI::Screen {
  PLATFORM_COMPONENT(CustomerScreen)

 public:
  platform::Handle<UIDraggedActiveArea> activeArea;
  float showTapToPlayDelay = 1.0f;
  platform::Handle<MTweens::MTweenAnimation> showTapToPlayAnimation;
  platform::Handle<MTweens::MTweenAnimation> hideTapToPlayAnimation;
  float showOrderDelay = 1.0f;
  float hideOrderDelay = 1.0f;
  platform::Handle<MTweens::MTweenAnimation> showOrderAnimation;
  platform::Handle<MTweens::MTweenAnimation> hideOrderAnimation;
  platform::Handle<platform::Text> orderLabel;
  platform::Handle<BasePanel> shopButtonPanel;  // may be absent

  CustomerScreen() { currentScreenType = CustomUI::ScreenType::CustomerScreen; }
  CustomerScreen(const CustomerScreen& other);

  void ShowStart() override;
  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void SetAreaEnabled(bool enabled);
  void OnTap();

  platform::ListenerId _tapListener = 0;
  platform::SubscriptionBag _orderTimers;
};
