// ScreenManager: exactly one full-screen screen at a time, made from its template by type and
// destroyed when replaced, with a full-screen cover fade. It also holds the shared coins
// counter, the coins fly-in effect and the rate-us popup, and presents the shop's coin changes.
//
// Request a screen change only after a user tap or at the end of a finished step, never while
// the previous change is still hiding. Fade callbacks run on the frame after the cover tween
// ends, and never after the manager is destroyed.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/tween/mtween.h"
#include "platform/scene/component.h"
#include "shop/shop_services.h"
#include "ui/screen.h"

class UISharedObjects;
class UICollectEffect;

// The rate-us popup as the screen manager opens it.
class IRateUsPopup {
 public:
  virtual ~IRateUsPopup() = default;
  // Opens the popup; onClose runs once when the player closes it.
  virtual void OpenPopup(std::function<void()> onClose) = 0;
};

namespace CustomUI {

class ScreenManager : public platform::Component, public ICoinsPresenter {
  PLATFORM_COMPONENT(ScreenManager)

 public:
  // The current screen and the callbacks it was shown with (the hide ones are always empty).
  struct ActualScreenWrapper {
    platform::Handle<Screen> screen;
    Screen::Callback onShowStart;
    Screen::Callback onShowComplete;
    Screen::Callback onHideStart;
    Screen::Callback onHideComplete;
  };

  // Design-time fields, in declaration order.
  std::vector<platform::Handle<Screen>> screens;  // templates, one per shown type
  platform::Handle<UISharedObjects> uiSharedObjects;
  platform::Handle<MTweens::MTween> fadeIn;           // brings the cover up
  platform::Handle<MTweens::MTween> fadeOut;          // takes it away
  platform::Handle<platform::Component> rateUsPopup;  // implements IRateUsPopup
  platform::Handle<UICollectEffect> coinsCollectEffect;

  ScreenManager() = default;
  // A clone takes the design fields only; it has no current screen.
  ScreenManager(const ScreenManager& other);

  Screen* ActualScreen() const { return actualScreen.Get(); }
  const ActualScreenWrapper* CurrentWrapper() const { return actualScreenWrapper.get(); }
  UISharedObjects* UiSharedObjects() const { return uiSharedObjects.Get(); }
  UICollectEffect* CoinsCollectEffect() const { return coinsCollectEffect.Get(); }

  // Hides and destroys the current screen, then makes and shows the one of `screenType`. A type
  // without a template shows nothing (the old screen is gone all the same).
  void ShowScreen(ScreenType screenType, Screen::Callback onShowStart = nullptr,
                  Screen::Callback onShowComplete = nullptr);
  void PlayFadeIn(std::function<void()> onFadeIn);
  void PlayFadeOut(std::function<void()> onFadeOut);
  // Activates and opens the rate-us popup; on close deactivates it and calls onCloseCallback.
  // Without a popup the callback runs at once (with a warning).
  void ShowRateUs(std::function<void()> onCloseCallback);

  // ICoinsPresenter (the shop's balance changes).
  void CountCoins(int from, int to, float duration) override;
  void CollectCoins(int count, int value) override;

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void ShowNew(ScreenType screenType, Screen::Callback onShowStart,
               Screen::Callback onShowComplete);
  void PlayFade(MTweens::MTween* tween, std::function<void()> callback);

  std::unique_ptr<ActualScreenWrapper> actualScreenWrapper;
  platform::Handle<Screen> actualScreen;
  platform::Subscription _fadeInWait;
  platform::Subscription _fadeOutWait;
};

}  // namespace CustomUI
