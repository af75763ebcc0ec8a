/*
 * Plays one random message at a time on a label and a tween, folding requests made meanwhile into
 * a single replay. ShowAnnouncer either starts PlayAnnouncer or, while isPlaying is set, adds a
 * listener to the tween's end state; a non-zero _replayListener marks that a replay is already
 * waiting.
 */
#include "ui/announcer_controller.h"

#include "platform/math/random.h"

AnnouncerController::AnnouncerController(const AnnouncerController& other)
    : platform::Component(other),
      progressAnnouncers(other.progressAnnouncers),
      announcerText(other.announcerText),
      announcerTween(other.announcerTween) {}

void AnnouncerController::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(announcerText);
  map.RemapInPlace(announcerTween);
}

void AnnouncerController::OnCreate() {
  // Added at creation so that a request before the first frame still ends its message.
  if (MTweens::MTweenAnimation* tween = announcerTween.Get()) {
    tween->OnSetEndState().Add(*this, [this] { isPlaying = false; });
  }
}

void AnnouncerController::OnRemove() {
  if (MTweens::MTweenAnimation* tween = announcerTween.Get()) tween->OnSetEndState().RemoveAll();
  _replayListener = 0;
}

void AnnouncerController::ShowAnnouncer() {
  if (!isPlaying) {
    PlayAnnouncer();
    return;
  }
  MTweens::MTweenAnimation* tween = announcerTween.Get();
  if (!tween || _replayListener != 0) return;
  _replayListener = tween->OnSetEndState().Add(*this, [this] { PlayAnnouncer(); });
}

void AnnouncerController::PlayAnnouncer() {
  isPlaying = true;
  std::string text;
  // With no messages to draw from, the label is cleared and the tween still plays.
  if (!progressAnnouncers.empty()) {
    const int n = static_cast<int>(progressAnnouncers.size());
    text = progressAnnouncers[static_cast<std::size_t>(platform::Random::Range(0, n))];
  }
  if (platform::Text* label = announcerText.Get()) label->SetText(text);
  MTweens::MTweenAnimation* tween = announcerTween.Get();
  // Dropping the listener before the restart makes the replay one-shot; left in place, it would
  // start the message again at every end.
  if (_replayListener != 0 && tween) tween->OnSetEndState().Remove(_replayListener);
  _replayListener = 0;
  if (!tween) {
    isPlaying = false;
    return;
  }
  tween->PlayForwardFromStart();
}
