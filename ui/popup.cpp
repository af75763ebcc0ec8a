/*
 * Runs a popup's show and hide as a hook, an optional timeline and a completion step. Each
 * completion calls the finish hook, then the caller's callback, then raises the class-wide event.
 * At most one completion is kept pending, because Show and Hide both drop the earlier one before
 * they start.
 */
#include "ui/popup.h"

#include "ui/class_event.h"

platform::Event<Popup*>& Popup::OnShow() {
  static platform::Event<Popup*>* event = nullptr;
  return ClassWideEvent(event);
}

platform::Event<Popup*>& Popup::OnHide() {
  static platform::Event<Popup*>* event = nullptr;
  return ClassWideEvent(event);
}

// Listener ids are not copied: they belong to the source popup's registrations, so a clone starts
// with nothing pending.
Popup::Popup(const Popup& other)
    : platform::Component(other),
      type(other.type),
      showAnimation(other.showAnimation),
      hideAnimation(other.hideAnimation) {}

void Popup::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(showAnimation);
  map.RemapInPlace(hideAnimation);
}

void Popup::OnCreate() {
  // The show timeline is rewound last, so where both drive the same property its begin state wins.
  if (MTweens::MTweenAnimation* hide = hideAnimation.Get()) hide->SetBeginState();
  if (MTweens::MTweenAnimation* show = showAnimation.Get()) show->SetBeginState();
}

// An id of 0 means no listener. Comparing event addresses tells which timeline holds the hide
// listener, and skips removal if that timeline has since been replaced.
void Popup::DropPending() {
  if (_showListener != 0 && showAnimation) showAnimation->OnSetEndState().Remove(_showListener);
  _showListener = 0;
  if (_hideListener != 0 && _hideListenerEvent) {
    // The hide listener sits on one of the two timelines' events; only ours is removed.
    if (hideAnimation && _hideListenerEvent == &hideAnimation->OnSetEndState()) {
      hideAnimation->OnSetEndState().Remove(_hideListener);
    } else if (showAnimation && _hideListenerEvent == &showAnimation->OnSetBeginState()) {
      showAnimation->OnSetBeginState().Remove(_hideListener);
    }
  }
  _hideListener = 0;
  _hideListenerEvent = nullptr;
}

void Popup::Show(std::function<void()> onShowComplete) {
  DropPending();
  ShowStart();
  auto finish = [this, onShowComplete = std::move(onShowComplete)] {
    ShowFinish();
    if (onShowComplete) onShowComplete();
    OnShow().Raise(this);
  };
  MTweens::MTweenAnimation* animation = showAnimation.Get();
  if (!animation) {
    finish();
    return;
  }
  _showListener = animation->OnSetEndState().Add(*this, [this, finish] {
    if (showAnimation) showAnimation->OnSetEndState().RemoveAll();
    // Cleared before finish() because the callback may call Show again; clearing afterwards would
    // wipe the new listener's id.
    _showListener = 0;
    finish();
  });
  // Started only after the listener is added, so an end reached during this call is not missed.
  animation->PlayForwardFromStart();
}

void Popup::Hide(std::function<void()> onHideComplete) {
  // A show still playing must not complete after the hide began.
  DropPending();
  HideStart();
  auto finish = [this, onHideComplete = std::move(onHideComplete)] {
    HideFinish();
    if (onHideComplete) onHideComplete();
    OnHide().Raise(this);
  };
  if (MTweens::MTweenAnimation* hide = hideAnimation.Get()) {
    _hideListenerEvent = &hide->OnSetEndState();
    _hideListener = hide->OnSetEndState().Add(*this, [this, finish] {
      if (hideAnimation) hideAnimation->OnSetEndState().RemoveAll();
      _hideListener = 0;
      _hideListenerEvent = nullptr;
      finish();
    });
    hide->PlayForwardFromStart();
    return;
  }
  // With no hide timeline the show runs backward, so the hide is complete when it reaches its
  // begin state, not its end state.
  if (MTweens::MTweenAnimation* show = showAnimation.Get()) {
    _hideListenerEvent = &show->OnSetBeginState();
    _hideListener = show->OnSetBeginState().Add(*this, [this, finish] {
      if (showAnimation) showAnimation->OnSetBeginState().RemoveAll();
      _hideListener = 0;
      _hideListenerEvent = nullptr;
      finish();
    });
    show->PlayBackwardFromEnd();
    return;
  }
  finish();
}
