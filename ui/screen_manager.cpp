/*
 * Swaps full-screen screens in a chain of callbacks and runs the cover fades, the rate-us popup
 * and the coin displays. ShowScreen hides the current screen, and the completion of that hide
 * destroys it and calls ShowNew, which clones the template and shows the clone; with no current
 * screen ShowNew runs directly. The wrapper and the screen handle describe the same screen and are
 * set and cleared together. Work that ends later goes through handles or disposable waits, because
 * the manager or a screen may be gone by then.
 */
#include "ui/screen_manager.h"

#include <memory>

#include "foundation/util/common_utility.h"
#include "platform/log/log.h"
#include "platform/scene/timers.h"
#include "ui/ui_collect_effect.h"
#include "ui/ui_shared_objects.h"
#include "ui/ui_value_counter.h"

namespace CustomUI {

ScreenManager::ScreenManager(const ScreenManager& other)
    : platform::Component(other),
      screens(other.screens),
      uiSharedObjects(other.uiSharedObjects),
      fadeIn(other.fadeIn),
      fadeOut(other.fadeOut),
      rateUsPopup(other.rateUsPopup),
      coinsCollectEffect(other.coinsCollectEffect) {}

void ScreenManager::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(screens);
  map.RemapInPlace(uiSharedObjects);
  map.RemapInPlace(fadeIn);
  map.RemapInPlace(fadeOut);
  map.RemapInPlace(rateUsPopup);
  map.RemapInPlace(coinsCollectEffect);
}

// The popup is switched off here, so its reference has to be set before the manager is created in
// an active object.
void ScreenManager::OnCreate() {
  if (platform::Component* popup = rateUsPopup.Get()) {
    CommonUtility::SetObjectActive(&popup->GetGameObject(), false);
  }
  ShopServices::SetCoinsPresenter(this);
}

void ScreenManager::OnRemove() {
  ShopServices::ClearCoinsPresenter(this);
  // Dropping the waits cancels a fade callback that was due on the next frame.
  _fadeInWait.Dispose();
  _fadeOutWait.Dispose();
}

void ScreenManager::ShowScreen(ScreenType screenType, Screen::Callback onShowStart,
                               Screen::Callback onShowComplete) {
  // The handle gives null when something else has destroyed the screen, and the change is then
  // treated as a first show.
  Screen* current = actualScreenWrapper ? actualScreenWrapper->screen.Get() : nullptr;
  if (!current) {
    // First show, or the old screen is already gone: nothing to hide.
    actualScreenWrapper.reset();
    actualScreen.Reset();
    ShowNew(screenType, std::move(onShowStart), std::move(onShowComplete));
    return;
  }
  platform::Handle<ScreenManager> self(this);
  // The hide callbacks are copied out because the wrapper that holds them is reset before
  // hideComplete is called.
  Screen::Callback hideStart = actualScreenWrapper->onHideStart;
  Screen::Callback hideComplete = actualScreenWrapper->onHideComplete;
  current->Hide(std::move(hideStart), [self, screenType, onShowStart = std::move(onShowStart),
                                       onShowComplete = std::move(onShowComplete),
                                       hideComplete = std::move(hideComplete)](Screen* old) {
    ScreenManager* manager = self.Get();
    // The state is cleared just when it still belongs to the screen that was hidden, so a newer
    // screen would not be forgotten.
    if (manager && manager->actualScreen.Raw() == old) {
      // The wrapper must never outlive its screen.
      manager->actualScreenWrapper.reset();
      manager->actualScreen.Reset();
    }
    platform::Destroy(&old->GetGameObject());
    // The new screen starts to show before hideComplete runs, and hideComplete receives a screen
    // that has already been given to Destroy.
    if (manager) manager->ShowNew(screenType, onShowStart, onShowComplete);
    if (hideComplete) hideComplete(old);
  });
}

void ScreenManager::ShowNew(ScreenType screenType, Screen::Callback onShowStart,
                            Screen::Callback onShowComplete) {
  const Screen* templ = nullptr;
  // The first template of the type wins, so a second one with the same type is never used.
  for (const platform::Handle<Screen>& s : screens) {
    if (s && s->CurrentScreenType() == screenType) {
      templ = s.Get();
      break;
    }
  }
  Screen* screen = templ ? platform::Instantiate(*templ, &GetTransform()) : nullptr;
  // Neither callback runs on this path, so a caller that waits for onShowComplete gets no signal.
  if (!screen) {
    platform::LogError("ScreenManager.ShowScreen: no template for screen type ",
                       static_cast<int>(screenType));
    return;
  }
  // The new screen is recorded before Show, so onShowStart and the screen's own hooks already see
  // it as the actual one.
  actualScreenWrapper = std::make_unique<ActualScreenWrapper>();
  actualScreenWrapper->screen = screen;
  actualScreenWrapper->onShowStart = onShowStart;
  actualScreenWrapper->onShowComplete = onShowComplete;
  actualScreen = screen;
  // The flag is shared because copies of a std::function copy its captures; with a plain bool each
  // copy could report completion once.
  auto done = std::make_shared<bool>(false);
  screen->Show(std::move(onShowStart),
               [done, onShowComplete = std::move(onShowComplete)](Screen* shown) {
                 if (*done) return;
                 *done = true;
                 if (onShowComplete) onShowComplete(shown);
               });
}

void ScreenManager::PlayFadeIn(std::function<void()> onFadeIn) {
  // A callback from an earlier fade that is waiting for its frame is dropped when the same fade
  // starts again.
  _fadeInWait.Dispose();
  PlayFade(fadeIn.Get(), std::move(onFadeIn));
}

void ScreenManager::PlayFadeOut(std::function<void()> onFadeOut) {
  _fadeOutWait.Dispose();
  PlayFade(fadeOut.Get(), std::move(onFadeOut));
}

void ScreenManager::PlayFade(MTweens::MTween* tween, std::function<void()> callback) {
  const bool isFadeIn = tween == fadeIn.Get();
  platform::Subscription& wait = isFadeIn ? _fadeInWait : _fadeOutWait;
  if (!tween) {
    platform::LogWarning("ScreenManager: fade tween is missing; going on next frame");
    // A missing tween still delays the callback by a frame, so callers never get it inside their
    // own call.
    wait = platform::Timers::NextFrame(this, [callback] {
      if (callback) callback();
    });
    return;
  }
  platform::Handle<MTweens::MTween> handle(tween);
  tween->OnSetEndState().Add(*this, [this, handle, &wait, callback] {
    // This empties the tween's whole end-state list, so that the next play does not repeat this
    // callback. Other listeners on that event are lost with it.
    if (MTweens::MTween* t = handle.Get()) t->OnSetEndState().RemoveAll();
    wait = platform::Timers::NextFrame(this, [callback] {
      if (callback) callback();
    });
  });
  tween->PlayForwardFromStart();
}

void ScreenManager::ShowRateUs(std::function<void()> onCloseCallback) {
  platform::Component* component = rateUsPopup.Get();
  // The cast gives null both for an absent component and for one that does not implement the
  // interface, so both cases take the same way out.
  auto* popup = dynamic_cast<IRateUsPopup*>(component);
  if (!popup) {
    platform::LogInfo("ScreenManager.ShowRateUs: no rate-us popup");
    if (onCloseCallback) onCloseCallback();
    return;
  }
  platform::Handle<platform::GameObject> object(&component->GetGameObject());
  CommonUtility::SetObjectActive(object.Get(), true);
  popup->OpenPopup([object, onCloseCallback = std::move(onCloseCallback)] {
    CommonUtility::SetObjectActive(object.Get(), false);
    if (onCloseCallback) onCloseCallback();
  });
}

void ScreenManager::CountCoins(int from, int to, float duration) {
  UISharedObjects* shared = uiSharedObjects.Get();
  UIValueCounter* counter = shared ? shared->CoinsCounter() : nullptr;
  if (counter) counter->SetValue(from, to, duration, 0.0f, nullptr);
}

void ScreenManager::CollectCoins(int count, int value) {
  if (UICollectEffect* effect = coinsCollectEffect.Get()) {
    effect->Collect(count, value, effect->GetTransform().Position(), nullptr);
  }
}

}  // namespace CustomUI
