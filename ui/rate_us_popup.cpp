/*
 * Runs the popup from opening to closing with timers and leaves the timelines to two subclasses.
 * OpenPopup resets the state and starts one timer for the show and one for the buttons; a star
 * press can bring the buttons sooner, and Close cancels what is pending, hides and calls back. A
 * stored onCloseCallback is what marks the popup as open. RateUsPopupNew delays its steps with
 * After, while RateUsPopup hands the delays to its timelines.
 */
#include "ui/rate_us_popup.h"

#include <algorithm>

#include "platform/device/device.h"
#include "platform/scene/timers.h"
#include "ui/class_event.h"

// The static pointer sits in the base class, so both popup classes share one event.
platform::Event<const std::string&>& RateUsPopupBase::OnStorePageOpened() {
  static platform::Event<const std::string&>* event = nullptr;
  return ClassWideEvent(event);
}

// Copies the design fields only. The callback, timers, listeners and flags keep their defaults, so
// a clone starts closed and binds its own buttons on its first frame.
RateUsPopupBase::RateUsPopupBase(const RateUsPopupBase& other)
    : platform::Component(other),
      customPopupDelay(other.customPopupDelay),
      rateButton(other.rateButton),
      closeButton(other.closeButton),
      starButtons(other.starButtons),
      starsDelay(other.starsDelay),
      buttonsDelay(other.buttonsDelay) {}

// The copied handles still refer to the source's buttons until the map replaces them with the
// clone's.
void RateUsPopupBase::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(rateButton);
  map.RemapInPlace(closeButton);
  for (auto& b : starButtons) map.RemapInPlace(b);
}

void RateUsPopupBase::OnFirstFrame() {
  // An absent button is skipped. The listener id is kept beside its button because OnRemove needs
  // both.
  auto bind = [this](platform::Button* button, std::function<void()> fn) {
    if (!button) return;
    _listeners.emplace_back(button, button->OnClick.Add(*this, std::move(fn)));
  };
  bind(rateButton.Get(), [this] { PressRate(); });
  bind(closeButton.Get(), [this] { PressClose(); });
  for (std::size_t i = 0; i < starButtons.size(); ++i) {
    // The index is captured by value and counts from zero: the third button sends 2, which lights
    // three stars.
    bind(starButtons[i].Get(), [this, i] { PressStar(static_cast<int>(i)); });
  }
}

// A button may be gone before the popup, so each handle is checked. The timers must end here too,
// since their steps use this object.
void RateUsPopupBase::OnRemove() {
  for (auto& [button, id] : _listeners) {
    if (platform::Button* b = button.Get()) b->OnClick.Remove(id);
  }
  _listeners.clear();
  CancelTimers();
}

void RateUsPopupBase::After(float seconds, std::function<void()> step) {
  _timers.Add(platform::Timers::Once(this, seconds, std::move(step)));
}

void RateUsPopupBase::CancelTimers() {
  _timers.DisposeAll();
  pendingButtonsTimer.Dispose();
}

// The callback must not be empty, because Close takes an empty one to mean already closed. One
// still waiting from an earlier opening is replaced without being called.
void RateUsPopupBase::OpenPopup(std::function<void()> callback) {
  CancelTimers();
  onCloseCallback = std::move(callback);
  ratingSet = false;
  isButtonsShown = false;
  ResetTimelines();
  // With the default delays the buttons come 0.5 + 4.0 = 4.5 s after the opening. This timer is
  // kept out of _timers so that LightStars can cancel it without losing the star steps.
  pendingButtonsTimer = platform::Timers::Once(this, customPopupDelay + buttonsDelay, [this] {
    isButtonsShown = true;
    PlayButtons();
  });
  After(customPopupDelay, [this] { PlayShow(); });
}

// The first valid choice locks the rating until the next opening. A high index needs no check, as
// LightStars limits the count to the timelines there are.
void RateUsPopupBase::PressStar(int index) {
  if (ratingSet || index < 0) return;
  ratingSet = true;
  LightStars(index + 1);
}

void RateUsPopupBase::LightStars(int count) {
  const int stars = std::min(count, StarTimelines());
  // With starsDelay 0.15, a count of 3 starts the stars at 0, 0.15 and 0.30 s.
  for (int k = 0; k < stars; ++k) PlayStar(k, static_cast<float>(k) * starsDelay);
  // Buttons already shown are not played again. Otherwise their timer is cancelled first, or it
  // would restart them later.
  if (!isButtonsShown) {
    pendingButtonsTimer.Dispose();
    isButtonsShown = true;
    PlayButtons();
  }
}

void RateUsPopupBase::PressRate() { Close(true); }
void RateUsPopupBase::PressClose() { Close(false); }

void RateUsPopupBase::Close(bool rate) {
  // This also keeps a second press of the rate button from opening the store page again.
  if (!onCloseCallback) return;  // already closed
  if (rate) {
    platform::IDevice& device = platform::Device::Get();
    const std::string url = std::string(STORE_PREFIX) + device.ApplicationIdentifier();
    device.OpenURL(url);
    OnStorePageOpened().Raise(url);
  }
  // Cancelled before the hide, so that no delayed show or star step starts on a closed popup.
  CancelTimers();
  HideShow();
  // The member is emptied before the call, so the callback may open the popup again without its
  // new callback being wiped afterwards. A moved-from std::function has no specified content,
  // hence the explicit null.
  std::function<void()> done = std::move(onCloseCallback);
  onCloseCallback = nullptr;
  done();
}

// --- RateUsPopupNew ---

RateUsPopupNew::RateUsPopupNew(const RateUsPopupNew& other)
    : RateUsPopupBase(other),
      showAnimation(other.showAnimation),
      starOnAnimations(other.starOnAnimations),
      buttonsShowAnimation(other.buttonsShowAnimation) {}

void RateUsPopupNew::RemapReferences(const platform::CloneMap& map) {
  RateUsPopupBase::RemapReferences(map);
  map.RemapInPlace(showAnimation);
  for (auto& a : starOnAnimations) map.RemapInPlace(a);
  map.RemapInPlace(buttonsShowAnimation);
}

// Takes back the stars and buttons of the last opening. The show timeline needs no reset here
// because PlayShow starts it from the beginning.
void RateUsPopupNew::ResetTimelines() {
  if (MTweens::MTweenAnimation* a = buttonsShowAnimation.Get()) a->SetBeginState();
  for (auto& star : starOnAnimations) {
    if (MTweens::MTweenAnimation* a = star.Get()) a->SetBeginState();
  }
}

void RateUsPopupNew::PlayShow() {
  if (MTweens::MTweenAnimation* a = showAnimation.Get()) a->PlayForwardFromStart();
}

void RateUsPopupNew::PlayButtons() {
  if (MTweens::MTweenAnimation* a = buttonsShowAnimation.Get()) a->PlayForwardFromStart();
}

void RateUsPopupNew::PlayStar(int k, float delay) {
  platform::Handle<MTweens::MTweenAnimation> star = starOnAnimations[static_cast<std::size_t>(k)];
  // The first star starts within the press itself; later ones wait on timers that CancelTimers can
  // end.
  if (delay <= 0.0f) {
    if (MTweens::MTweenAnimation* a = star.Get()) a->PlayForwardFromStart();
    return;
  }
  After(delay, [star] {
    if (MTweens::MTweenAnimation* a = star.Get()) a->PlayForwardFromStart();
  });
}

void RateUsPopupNew::HideShow() {
  if (MTweens::MTweenAnimation* a = showAnimation.Get()) {
    // Jumping to the end first makes the hide run from the fully shown state, even when the show
    // was still playing.
    a->SetEndState();
    a->PlayBackward();
  }
}

// --- RateUsPopup ---

RateUsPopup::RateUsPopup(const RateUsPopup& other)
    : RateUsPopupBase(other),
      showAnimation(other.showAnimation),
      starOnAnimations(other.starOnAnimations),
      buttonsShowAnimation(other.buttonsShowAnimation) {}

void RateUsPopup::RemapReferences(const platform::CloneMap& map) {
  RateUsPopupBase::RemapReferences(map);
  map.RemapInPlace(showAnimation);
  for (auto& a : starOnAnimations) map.RemapInPlace(a);
  map.RemapInPlace(buttonsShowAnimation);
}

void RateUsPopup::ResetTimelines() {
  if (MBTweenAnimation* a = buttonsShowAnimation.Get()) a->SetBeginStateImmediately();
  for (auto& star : starOnAnimations) {
    if (MBTweenAnimation* a = star.Get()) a->SetBeginStateImmediately();
  }
  // The delayed show is started here, during OpenPopup, so the timer that later calls PlayShow has
  // nothing left to do.
  if (MBTweenAnimation* a = showAnimation.Get()) a->SetEndState(customPopupDelay);
}

// The older kind takes the delays itself: the show goes to its end after customPopupDelay.
void RateUsPopup::PlayShow() {}

void RateUsPopup::PlayButtons() {
  if (MBTweenAnimation* a = buttonsShowAnimation.Get()) a->SetEndState(0.0f);
}

// The delay is held by the timeline and not by After, so CancelTimers does not reach it.
void RateUsPopup::PlayStar(int k, float delay) {
  if (MBTweenAnimation* a = starOnAnimations[static_cast<std::size_t>(k)].Get()) {
    a->SetEndState(delay);
  }
}

void RateUsPopup::HideShow() {
  if (MBTweenAnimation* a = showAnimation.Get()) a->SetBeginState(0.0f);
}
