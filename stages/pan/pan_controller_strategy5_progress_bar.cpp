/*
 * Keeps the strategy 5 bar in step with a timer it shares with others. SetTimer sets the fills
 * once and subscribes to the timer's state and progress; from then on state changes switch the
 * grill effects and progress moves the cursor and lever. Show and Hide only play animations and do
 * not touch the subscriptions.
 */
#include "stages/pan/pan_controller_strategy5_progress_bar.h"

#include "platform/math/quaternion.h"

// Copies the references and the angle but not the timer, the subscriptions or the shown flag, so a
// clone stays still until its own SetTimer call.
PanControllerStrategy5ProgressBar::PanControllerStrategy5ProgressBar(
    const PanControllerStrategy5ProgressBar& other)
    : platform::Component(other),
      beforeCorrectSpace(other.beforeCorrectSpace),
      correctSpace(other.correctSpace),
      progressBarRectTransform(other.progressBarRectTransform),
      cursor(other.cursor),
      leverTransform(other.leverTransform),
      leverMaxAngle(other.leverMaxAngle),
      showAnimation(other.showAnimation),
      hideAnimation(other.hideAnimation),
      defaultGrillEffect(other.defaultGrillEffect),
      higherGrillEffect(other.higherGrillEffect) {}

// Each handle copied by the constructor has to be listed here too, or a clone would go on driving
// the original's objects.
void PanControllerStrategy5ProgressBar::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(beforeCorrectSpace);
  map.RemapInPlace(correctSpace);
  map.RemapInPlace(progressBarRectTransform);
  map.RemapInPlace(cursor);
  map.RemapInPlace(leverTransform);
  map.RemapInPlace(showAnimation);
  map.RemapInPlace(hideAnimation);
  map.RemapInPlace(defaultGrillEffect);
  map.RemapInPlace(higherGrillEffect);
}

void PanControllerStrategy5ProgressBar::OnRemove() {
  _stateSubscription.Dispose();
  _progressSubscription.Dispose();
}

void PanControllerStrategy5ProgressBar::SetTimer(
    std::shared_ptr<PanControllerStrategy5Timer> timer) {
  // Dropped before the timer is replaced, so the old one can no longer move this bar. A null timer
  // ends here, leaving the bar unbound and its look unchanged.
  _stateSubscription.Dispose();
  _progressSubscription.Dispose();
  _timer = std::move(timer);
  if (!_timer) return;
  if (UIProgressBar* correct = correctSpace.Get()) {
    correct->UpdateFill(_timer->RelativeCorrectSpace(), true);
  }
  if (UIProgressBar* before = beforeCorrectSpace.Get()) {
    before->UpdateFill(_timer->RelativeCorrectSpaceDelay(), true);
  }
  const platform::RectTransform* rect = progressBarRectTransform.Get();
  const float w = rect ? rect->Width() : 0.0f;
  if (auto* e = defaultGrillEffect.Get()) e->Stop();
  if (auto* e = higherGrillEffect.Get()) e->Stop();
  // The callbacks hold a handle instead of a raw pointer and do nothing once it no longer
  // resolves.
  platform::Handle<PanControllerStrategy5ProgressBar> self(this);
  _stateSubscription =
      _timer->CurrentState().Subscribe([self](const PanControllerStrategy5Timer::State& state) {
        PanControllerStrategy5ProgressBar* bar = self.Get();
        if (!bar) return;
        platform::ParticleSystem* normal = bar->defaultGrillEffect.Get();
        platform::ParticleSystem* strong = bar->higherGrillEffect.Get();
        using S = PanControllerStrategy5Timer::State;
        if (state == S::OutCorrectSpace) {
          if (normal) normal->Stop();
          if (strong) strong->Play();
        } else if (state == S::InCorrectSpace) {
          if (normal) normal->Play();
          if (strong) strong->Stop();
        } else if (state == S::Idle) {
          if (normal) normal->Stop();
          if (strong) strong->Stop();
        }
      });
  _progressSubscription = _timer->RelativeCurvedProgress().Subscribe([self, w](const float& v) {
    PanControllerStrategy5ProgressBar* bar = self.Get();
    if (!bar) return;
    if (platform::RectTransform* c = bar->cursor.Get()) {
      // Centres the travel on the bar: with w = 300, v = 0 gives -150, 0.5 gives 0 and 1 gives
      // 150.
      c->GetTransform().SetLocalPosition({w * v - w / 2.0f, 0.0f, 0.0f});
    }
    if (platform::Transform* lever = bar->leverTransform.Get()) {
      lever->SetLocalRotation(platform::Quaternion::Euler(0.0f, v * bar->leverMaxAngle, 0.0f));
    }
  });
}

void PanControllerStrategy5ProgressBar::Show(bool immediately) {
  // Set before the animation is looked up, so IsShown is right even when none is assigned.
  _shown = true;
  MTweens::MTweenAnimation* show = showAnimation.Get();
  if (!show) return;
  if (immediately) {
    show->SetEndState();
  } else {
    show->PlayForwardFromStart();
  }
}

void PanControllerStrategy5ProgressBar::Hide(bool immediately, bool fromStart) {
  _shown = false;
  MTweens::MTweenAnimation* hide = hideAnimation.Get();
  if (!hide) return;
  // An immediate hide takes priority, so fromStart matters only when the animation is played.
  if (immediately) {
    hide->SetEndState();
  } else if (fromStart) {
    hide->PlayForwardFromStart();
  } else {
    hide->PlayForward();
  }
}
