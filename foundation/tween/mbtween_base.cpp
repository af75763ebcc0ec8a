/*
 * Plays one run at a time by moving a clock up or down between zero and the scaled duration and
 * turning its position into an eased factor for the subclass. A start call sets the direction, the
 * clock and the curve and enables the component; Tick then waits out the delay and advances the
 * clock. At either end FinishRun applies the last factor, disables the component, and restarts it
 * or raises the matching event. The sign of timeStepMultiplier carries the direction and outlives
 * the run, so the state queries and Resume depend on it.
 */
#include "foundation/tween/mbtween_base.h"

#include <algorithm>
#include <limits>

#include "platform/time/time.h"

// Members missing from this list take their default values, so a multiplier of 0 leaves Resume
// nothing to do. A new design field has to be added here or clones lose it.
MBTweenBase::MBTweenBase(const MBTweenBase& other)
    : platform::Component(other),
      duration(other.duration),
      durationScale(other.durationScale),
      delay(other.delay),
      easingMethod(other.easingMethod),
      easingType(other.easingType),
      curve(other.curve),
      looping(other.looping),
      beginStateCurve(other.beginStateCurve),
      endStateCurve(other.endStateCurve),
      ignoreTimeScale(other.ignoreTimeScale) {}

bool MBTweenBase::IsInBeginState() const {
  if (Enabled() || timeStepMultiplier > 0.0f) return false;
  return RunRatio() <= std::numeric_limits<float>::denorm_min();
}

bool MBTweenBase::IsInEndState() const {
  if (Enabled() || timeStepMultiplier < 0.0f) return false;
  return RunRatio() >= 1.0f;
}

float MBTweenBase::RunRatio() const {
  const float d = ScaledDuration();
  if (d > 0.0f) return currentTime / d;
  return timeStepMultiplier > 0.0f ? 1.0f : 0.0f;
}

void MBTweenBase::OnCreate() {
  if (!Enabled()) return;
  // The snap disables the tween and raises OnBeginStateSet, so it has to come before SetEndState,
  // which enables the tween again.
  SetBeginStateImmediately();
  SetEndState(delay, duration);
}

void MBTweenBase::SetEndState(float newDelay, float newDuration) {
  RefreshValues();
  selectedDelay = newDelay;
  // The new duration is stored for later runs, while the new delay applies to this run alone: a
  // loop restart waits for the delay field instead.
  duration = newDuration;
  tweenFactor = 0.0f;
  SetEnabled(true);
  timeStepMultiplier = 1.0f;
  currentTime = 0.0f;
  currentDelay = 0.0f;
  OnEndStateSetStarted.Raise();
  if (easingMethod == EasingMethod::DoubleCurve) {
    currentCurve = endStateCurve;
  } else if (easingMethod == EasingMethod::Curve) {
    currentCurve = curve;
  }
}

void MBTweenBase::SetBeginState(float newDelay, float newDuration) {
  RefreshValues();
  selectedDelay = newDelay;
  duration = newDuration;
  tweenFactor = 1.0f;
  SetEnabled(true);
  timeStepMultiplier = -1.0f;
  // The clock counts down on this run, so it starts at the full length. This must follow the
  // duration assignment above.
  currentTime = ScaledDuration();
  currentDelay = 0.0f;
  OnBeginStateSetStarted.Raise();
  if (easingMethod == EasingMethod::DoubleCurve) {
    currentCurve = beginStateCurve;
  } else if (easingMethod == EasingMethod::Curve) {
    currentCurve = curve;
  }
}

void MBTweenBase::SetBeginStateImmediately() {
  RefreshValues();
  if (easingMethod == EasingMethod::DoubleCurve) {
    currentCurve = beginStateCurve;
  } else if (easingMethod == EasingMethod::Curve) {
    currentCurve = curve;
  }
  tweenFactor = 0.0f;
  currentTime = 0.0f;
  timeStepMultiplier = -1.0f;
  // A snap passes the plain factor and bypasses the curve, unlike the end of a played run.
  UpdateTweenWithFactor(0.0f);
  SetEnabled(false);
  OnBeginStateSet.Raise();
}

void MBTweenBase::SetEndStateImmediately() {
  RefreshValues();
  if (easingMethod == EasingMethod::DoubleCurve) {
    currentCurve = endStateCurve;
  } else if (easingMethod == EasingMethod::Curve) {
    currentCurve = curve;
  }
  timeStepMultiplier = 1.0f;
  tweenFactor = 1.0f;
  currentTime = ScaledDuration();
  UpdateTweenWithFactor(1.0f);
  SetEnabled(false);
  OnEndStateSet.Raise();
}

void MBTweenBase::Resume() {
  if (timeStepMultiplier == 0.0f || Enabled()) return;
  const float ratio = RunRatio();
  // A run still waiting for its delay is not over: forward it stands at ratio 0, backward at 1.
  const bool over = timeStepMultiplier > 0.0f ? ratio >= 1.0f : ratio <= 0.0f;
  if (!over) SetEnabled(true);
}

float MBTweenBase::GetDeltaTime() const {
  return ignoreTimeScale ? platform::Time::UnscaledDeltaTime() : platform::Time::DeltaTime();
}

float MBTweenBase::GetTweenFactor(float r) const {
  switch (easingMethod) {
    case EasingMethod::Curve:
    case EasingMethod::DoubleCurve:
      return currentCurve ? currentCurve->Evaluate(r) : r;
    case EasingMethod::EaseIn:
      return Vennor::Easing::EaseIn(r, easingType);
    case EasingMethod::EaseOut:
      return Vennor::Easing::EaseOut(r, easingType);
    case EasingMethod::EaseInOut:
      return Vennor::Easing::EaseInOut(r, easingType);
    default:
      return r;
  }
}

void MBTweenBase::FinishRun(bool towardEnd) {
  // The easing decides the final value too: a curve that gives 1.2 at its end leaves the target at
  // factor 1.2.
  tweenFactor = GetTweenFactor(towardEnd ? 1.0f : 0.0f);
  UpdateTweenWithFactor(tweenFactor);
  SetEnabled(false);
  // The clock is put exactly on the end, as the last step usually overshoots it. The completion
  // action therefore already sees a finished run.
  currentTime = towardEnd ? ScaledDuration() : 0.0f;
  if (OnCompleteAction) {
    // The action may replace itself (the spline mover chains its runs this way).
    std::function<void()> action = OnCompleteAction;
    action();
  }
  switch (looping) {
    case LoopType::PingPong:
      towardEnd ? SetBeginState(delay, duration) : SetEndState(delay, duration);
      break;
    case LoopType::Loop:
      towardEnd ? SetEndState(delay, duration) : SetBeginState(delay, duration);
      break;
    default:
      towardEnd ? OnEndStateSet.Raise() : OnBeginStateSet.Raise();
      break;
  }
}

void MBTweenBase::Tick() {
  const float dt = GetDeltaTime();
  currentDelay += dt;
  // The frame that crosses the delay counts in full: with a delay of 0.2 s and steps of 0.15 s,
  // the second frame moves the clock by 0.15 s.
  if (currentDelay < selectedDelay) return;
  currentTime += dt * timeStepMultiplier;
  const float d = ScaledDuration();
  // A clock exactly at the duration is not yet past it and finishes on a later tick. The test for
  // zero length lets a run end even when no time passes.
  if (timeStepMultiplier > 0.0f && (currentTime > d || d <= 0.0f)) {
    FinishRun(true);
  } else if (timeStepMultiplier < 0.0f && (currentTime < 0.0f || d <= 0.0f)) {
    FinishRun(false);
  } else {
    tweenFactor = GetTweenFactor(d > 0.0f ? currentTime / d : 1.0f);
    UpdateTweenWithFactor(tweenFactor);
  }
}
