// The rate-us popup: a row of star buttons, a rate button that opens the game's store page and
// a close button. The screen manager activates it and opens it once in the player's life; a star
// lights that many stars one after another and brings the buttons at once; either button calls
// the close callback once. RateUsPopupNew is the one the game uses; RateUsPopup is the same on
// the older timeline kind.
//
// Opening again, or closing, cancels the pending timers of the last opening.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/tween/mbtween_animation.h"
#include "foundation/tween/mtween_animation.h"
#include "platform/events/subscription.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "ui/screen_manager.h"

class RateUsPopupBase : public platform::Component, public IRateUsPopup {
 public:
  static constexpr const char* STORE_PREFIX = "market://details?id=";

  float customPopupDelay = 0.5f;
  platform::Handle<platform::Button> rateButton;
  platform::Handle<platform::Button> closeButton;
  std::vector<platform::Handle<platform::Button>> starButtons;  // left to right
  float starsDelay = 0.15f;
  float buttonsDelay = 4.0f;

  // Class-wide: raised with the store address whenever the rate button opens it.
  static platform::Event<const std::string&>& OnStorePageOpened();

  bool RatingSet() const { return ratingSet; }
  bool IsButtonsShown() const { return isButtonsShown; }

  void OpenPopup(std::function<void()> onCloseCallback) override;
  void LightStars(int count);
  void PressStar(int index);
  void PressRate();
  void PressClose();

  void OnFirstFrame() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  RateUsPopupBase() = default;
  RateUsPopupBase(const RateUsPopupBase& other);

  virtual int StarTimelines() const = 0;
  virtual void ResetTimelines() = 0;
  virtual void PlayShow() = 0;
  virtual void PlayButtons() = 0;
  virtual void PlayStar(int k, float delay) = 0;
  virtual void HideShow() = 0;

  void After(float seconds, std::function<void()> step);

 private:
  void Close(bool rate);
  void CancelTimers();

  bool ratingSet = false;
  std::function<void()> onCloseCallback;
  platform::Subscription pendingButtonsTimer;
  platform::SubscriptionBag _timers;
  bool isButtonsShown = false;
  std::vector<std::pair<platform::Handle<platform::Button>, platform::ListenerId>> _listeners;
};

class RateUsPopupNew : public RateUsPopupBase {
  PLATFORM_COMPONENT(RateUsPopupNew)

 public:
  platform::Handle<MTweens::MTweenAnimation> showAnimation;
  std::vector<platform::Handle<MTweens::MTweenAnimation>> starOnAnimations;
  platform::Handle<MTweens::MTweenAnimation> buttonsShowAnimation;

  RateUsPopupNew() = default;
  RateUsPopupNew(const RateUsPopupNew& other);
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  int StarTimelines() const override { return static_cast<int>(starOnAnimations.size()); }
  void ResetTimelines() override;
  void PlayShow() override;
  void PlayButtons() override;
  void PlayStar(int k, float delay) override;
  void HideShow() override;
};

class RateUsPopup : public RateUsPopupBase {
  PLATFORM_COMPONENT(RateUsPopup)

 public:
  platform::Handle<MBTweenAnimation> showAnimation;
  std::vector<platform::Handle<MBTweenAnimation>> starOnAnimations;
  platform::Handle<MBTweenAnimation> buttonsShowAnimation;

  RateUsPopup() = default;
  RateUsPopup(const RateUsPopup& other);
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  int StarTimelines() const override { return static_cast<int>(starOnAnimations.size()); }
  void ResetTimelines() override;
  void PlayShow() override;
  void PlayButtons() override;
  void PlayStar(int k, float delay) override;
  void HideShow() override;
};
