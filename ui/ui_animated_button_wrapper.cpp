/*
 * Ties a button's interactable state to a show timeline that may be absent. Without a timeline,
 * Show enables the button at once and Hide only disables it.
 */
#include "ui/ui_animated_button_wrapper.h"

void UIAnimatedButtonWrapper::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(button);
  map.RemapInPlace(showTween);
  map.RemapInPlace(label);
}

// With no button, callers still get a real event to subscribe to, but nothing here raises it.
platform::Event<>& UIAnimatedButtonWrapper::OnClick() {
  platform::Button* b = button.Get();
  return b ? b->OnClick : _missing;
}

float UIAnimatedButtonWrapper::CurrentShowTime() const {
  const MTweens::MTweenAnimation* tween = showTween.Get();
  return tween ? tween->CurrentTime() : 0.0f;
}

void UIAnimatedButtonWrapper::SetButtonEnabled(bool enabled) {
  if (platform::Button* b = button.Get()) b->SetInteractable(enabled);
}

void UIAnimatedButtonWrapper::Show(bool immediately) {
  MTweens::MTweenAnimation* tween = showTween.Get();
  if (!tween) {
    SetButtonEnabled(true);
    return;
  }
  if (immediately) {
    tween->SetEndState();
    SetButtonEnabled(true);
    return;
  }
  platform::Handle<MTweens::MTweenAnimation> handle(tween);
  // The listener is added before playback starts, so an end state reached straight away is still
  // noticed. It looks the timeline up again through the handle when it fires.
  tween->OnSetEndState().Add(*this, [this, handle] {
    if (MTweens::MTweenAnimation* t = handle.Get()) t->OnSetEndState().RemoveAll();
    SetButtonEnabled(true);
  });
  tween->PlayForward();
}

void UIAnimatedButtonWrapper::Hide(bool immediately) {
  SetButtonEnabled(false);
  MTweens::MTweenAnimation* tween = showTween.Get();
  if (!tween) return;
  if (immediately) {
    tween->SetBeginState();
  } else {
    tween->PlayBackward();
  }
}
