/*
 * Turns pointer presses into blending. A press fixes the level this hold can reach and starts a
 * per-frame step, which advances the shared release-in-time event and sets the liquid from its
 * timer. The progress bar holds the same event object, so bar and liquid follow one timer.
 * SetReleaseInTimeEvent has to run before the first press, because the step and the release both
 * read the stored descriptor.
 */
#include "stages/mixing/blender_controller.h"

#include "platform/math/mathf.h"
#include "platform/scene/game_object.h"
#include "platform/scene/timers.h"
#include "platform/time/time.h"
#include "ui/ingame_progress_bar.h"

void BlenderController::OnCreate() { _cachedBlender = GetComponent<Blender>(); }

void BlenderController::OnRemove() {
  _hold.Dispose();
  onBlendComplete.RemoveAll();
}

void BlenderController::SetProgressBar(IngameProgressBar* progressBar) {
  _ingameProgressBar = progressBar;
}

void BlenderController::SetReleaseInTimeEvent(const ReleaseInTimeEventDesc& desc) {
  _cachedReleaseInTimeEventDesc = desc;
  _releaseInTimeEvent->Initialize(desc);
  if (Blender* blender = _cachedBlender.Get())
    blender->SetCorrectSpaceFactor(desc.correctSpaceFactor);
  if (IngameProgressBar* bar = _ingameProgressBar.Get())
    bar->SetReleaseInTimeEvent(_releaseInTimeEvent);
}

// Can be called with no hold running: the flag lets StopBlend run once per started hold.
void BlenderController::EndHold() {
  _hold.Dispose();
  if (!_holding) return;
  _holding = false;
  if (Blender* blender = _cachedBlender.Get()) blender->StopBlend();
}

void BlenderController::PointerDown(const platform::Vector3&) {
  EndHold();  // a press without a release before it
  Blender* blender = _cachedBlender.Get();
  if (!blender) return;
  blender->StartBlend();
  _holding = true;
  // Fixed for the whole press: contents of 6 in a cylinder of 10 with a maximum of 1 give 0.6. A
  // cylinder without volume gives 0.
  float resultFill = 0.0f;
  if (LiquidController* liquid = blender->LiquidController()) {
    const float volume = liquid->CylinderVolume();
    resultFill =
        liquid->MaxFillAmount().max *
        (volume > 0.0f ? platform::Mathf::Clamp01(blender->IngredientsVolume() / volume) : 0.0f);
  }
  _hold = platform::Timers::EveryFrame(this, [this, resultFill] { HoldStep(resultFill); });
}

void BlenderController::HoldStep(float resultFill) {
  Blender* blender = _cachedBlender.Get();
  LiquidController* liquid = blender ? blender->LiquidController() : nullptr;
  if (!liquid) return;
  _releaseInTimeEvent->Update(platform::Time::DeltaTime());
  const float delay = _cachedReleaseInTimeEventDesc.correctTimeDelay;
  // With a delay of 2 s and a timer at 1 s the share is 0.5, so a resultFill of 0.6 shows as 0.3.
  // A delay of zero shows the full level at once.
  const float share =
      delay > 0.0f ? platform::Mathf::Clamp01(_releaseInTimeEvent->Timer() / delay) : 1.0f;
  const float fill = resultFill * share;
  const MinMaxFloat& band = blender->CorrectSpaceFactor();
  if (band.min <= fill && fill <= band.max) {
    blender->PlayInCorrectSpaceAnimation();
  } else {
    blender->PlayOutCorrectSpaceAnimation();
  }
  liquid->SetFillAmount(fill);
  LiquidController::SetParticleColor(blender->BlendEffect(), liquid->LiquidColor(),
                                     liquid->LiquidTransparency());
}

void BlenderController::PointerUp(const platform::Vector3&) {
  // Read before EndHold clears it, so that a stray release completes nothing.
  const bool wasHolding = _holding;
  EndHold();
  if (!wasHolding) return;
  if (_releaseInTimeEvent->RelativeProgress().Value() >
      _cachedReleaseInTimeEventDesc.minThreshold) {
    onBlendComplete.Raise();
    // Dropping the listeners after the raise keeps a later release from completing the blend
    // again.
    onBlendComplete.RemoveAll();
  }
}
