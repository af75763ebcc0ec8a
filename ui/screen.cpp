/*
 * Splits showing and hiding into a start that happens inside the call and an end that waits for
 * the tween's end event, or follows at once when there is no tween. Each direction keeps the id of
 * its waiting listener, with 0 for none.
 */
#include "ui/screen.h"

namespace CustomUI {

Screen::Screen(const Screen& other)
    : platform::Component(other),
      currentScreenType(other.currentScreenType),
      showAnimation(other.showAnimation),
      hideAnimation(other.hideAnimation) {}

void Screen::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(showAnimation);
  map.RemapInPlace(hideAnimation);
}

void Screen::Show(Callback onShowStart, Callback onShowComplete) {
  if (onShowStart) onShowStart(this);
  ShowStart();
  MBTweenAnimation* animation = showAnimation.Get();
  if (!animation) {
    ShowFinish();
    if (onShowComplete) onShowComplete(this);
    return;
  }
  platform::Event<>& ended = animation->OnEndStateSetEvent();
  // A second Show before the first has ended drops the earlier listener, so the earlier completion
  // never runs. Hide does the same.
  if (_showListener != 0) ended.Remove(_showListener);
  _showListener = ended.Add(*this, [this, &ended, onShowComplete = std::move(onShowComplete)] {
    ended.Remove(_showListener);
    _showListener = 0;
    if (onShowComplete) onShowComplete(this);
    ShowFinish();
  });
  animation->SetEndState(0.0f);
}

void Screen::Hide(Callback onHideStart, Callback onHideComplete) {
  if (onHideStart) onHideStart(this);
  HideStart();
  MBTweenAnimation* animation = hideAnimation.Get();
  if (!animation) {
    HideFinish();
    if (onHideComplete) onHideComplete(this);
    return;
  }
  platform::Event<>& ended = animation->OnEndStateSetEvent();
  if (_hideListener != 0) ended.Remove(_hideListener);
  _hideListener = ended.Add(*this, [this, &ended, onHideComplete = std::move(onHideComplete)] {
    ended.Remove(_hideListener);
    _hideListener = 0;
    // The screen manager destroys this screen inside the completion, so a HideFinish override must
    // not expect to be on the current screen any more.
    if (onHideComplete) onHideComplete(this);
    HideFinish();
  });
  animation->SetEndState(0.0f);
}

}  // namespace CustomUI
