/*
 * Fills a shared release-in-time event frame by frame while the finger is down and judges its
 * progress on release. SetProgressBar must come before SetReleaseInTimeEvent, which hands the
 * event to the bar known at that moment.
 */
#include "stages/dough/baker_controller_strategy.h"

#include "platform/scene/timers.h"
#include "platform/time/time.h"
#include "ui/ingame_progress_bar.h"

void BakerControllerStrategy::SetProgressBar(IngameRoundProgressBar* progressBar) {
  _ingameProgressBar = progressBar;
}

void BakerControllerStrategy::SetReleaseInTimeEvent(const ReleaseInTimeEventDesc& desc) {
  // Kept because PointerUp compares against this preset's minThreshold.
  _cachedReleaseInTimeEventDesc = desc;
  _releaseInTimeEvent->Initialize(desc);
  if (IngameRoundProgressBar* bar = _ingameProgressBar.Get()) {
    bar->SetReleaseInTimeEvent(_releaseInTimeEvent);
  }
}

void BakerControllerStrategy::StartInteract() {
  if (IngameRoundProgressBar* bar = _ingameProgressBar.Get()) bar->Show(false);
  _isInteracted = true;
}

void BakerControllerStrategy::StopInteract() {
  if (IngameRoundProgressBar* bar = _ingameProgressBar.Get()) bar->Hide(false, true);
  _isInteracted = false;
}

void BakerControllerStrategy::PointerDown(const platform::Vector3&) {
  if (!_isInteracted) return;
  // One fill stream at a time, even when a release got lost.
  _qteUpdateDisposable.Dispose();
  // The frame callback holds its own reference, so the event outlives the callback.
  std::shared_ptr<::ReleaseInTimeEvent> event = _releaseInTimeEvent;
  _qteUpdateDisposable =
      platform::Timers::EveryFrame(this, [event] { event->Update(platform::Time::DeltaTime()); });
}

void BakerControllerStrategy::Drag(const platform::Vector3&) {}

void BakerControllerStrategy::PointerUp(const platform::Vector3&) {
  if (!_isInteracted) return;
  // Stop filling first, so listeners of the completion read the progress at which the finger was
  // lifted.
  _qteUpdateDisposable.Dispose();
  // Strictly greater: with a threshold of 0.3, a release at 0.3 does nothing and one at 0.31
  // completes.
  if (_releaseInTimeEvent->RelativeProgress().Value() >
      _cachedReleaseInTimeEventDesc.minThreshold) {
    onQuickTimeEventsCompleted.Raise();
    onQuickTimeEventsCompleted.RemoveAll();
  }
}

void BakerControllerStrategy::OnRemove() {
  _qteUpdateDisposable.Dispose();
  onQuickTimeEventsCompleted.RemoveAll();
  (void)_blendTimer;
}
