// ContentUnlockScreen: the delivery screen over the delivery room. The gift button appears when a
// box has come in; the collect button when its appliance has risen; the name label follows the
// item on show. Its subscriptions to the room deliver the current values at once, so a screen
// shown after the first box is already on show still offers the gift.
#pragma once

#include "foundation/tween/mtween_animation.h"
#include "platform/events/subscription.h"
#include "platform/scene/handle.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/screen.h"

class ContentRoom;
class UIAnimatedButtonWrapper;

class ContentUnlockScreen : public CustomUI::Screen {
  PLATFORM_COMPONENT(ContentUnlockScreen)

 public:
  platform::Handle<UIAnimatedButtonWrapper> collectRewardButton;
  platform::Handle<platform::Button> openGiftButton;
  platform::Handle<platform::Text> itemNameLabel;
  platform::Handle<MTweens::MTweenAnimation> tutorTapShowAnimation;
  platform::Handle<MTweens::MTweenAnimation> tutorTapHideAnimation;
  platform::Handle<MTweens::MTweenAnimation> titleTextShowAnimation;
  platform::Handle<MTweens::MTweenAnimation> titleTextHideAnimation;
  platform::Handle<MTweens::MTweenAnimation> giftTextShowAnimation;
  platform::Handle<MTweens::MTweenAnimation> giftTextHideAnimation;  // not played

  ContentUnlockScreen() { currentScreenType = CustomUI::ScreenType::ContentUnlockScreen; }
  ContentUnlockScreen(const ContentUnlockScreen& other);

  ContentRoom* CachedContentRoom() const { return _cachedContentRoom.Get(); }
  void Initialize(ContentRoom* contentRoom);

  // Shows the delivery screen for `room` through the GUI manager (the room's screen seam).
  static void Present(ContentRoom& room);
  // Makes Present the delivery room's screen seam (the GUI manager does at its creation).
  static void InstallPresenter();

  void ShowStart() override;
  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void OnGiftClicked();
  void OnCollectClicked();

  platform::Handle<ContentRoom> _cachedContentRoom;
  platform::SubscriptionBag _roomSubscriptions;
  platform::ListenerId _giftListener = 0;
};
