// Base of the older tween family: a component that plays one whole run while it is
// enabled and disables itself when the run reaches an end.
//
// SetEndState / SetBeginState start a run toward that end after the given delay; the
// Immediately variants snap without playing. A run ends with OnCompleteAction, then a
// Loop / PingPong restart or the OnEndStateSet / OnBeginStateSet event. An enabled tween
// snaps to its begin value and starts its first run in its creation step.
#pragma once

#include <functional>
#include <optional>

#include "foundation/tween/easing.h"
#include "foundation/tween/easing_curve.h"
#include "platform/events/event.h"
#include "platform/scene/component.h"

enum class LoopType { None = 0, Loop = 1, PingPong = 2 };

// DoubleCurve: separate curves toward the begin and toward the end state.
enum class EasingMethod {
  None = 0,
  Curve = 1,
  EaseIn = 2,
  EaseOut = 3,
  EaseInOut = 4,
  DoubleCurve = 5
};

class MBTweenBase : public platform::Component {
 public:
  // Called whenever a run ends, before the loop or end handling.
  std::function<void()> OnCompleteAction;

  float duration = 0.0f;
  float durationScale = 1.0f;
  float delay = 0.0f;
  EasingMethod easingMethod = EasingMethod::None;
  Vennor::EasingType easingType = Vennor::EasingType::Step;
  std::optional<EasingCurve> curve;
  LoopType looping = LoopType::None;
  std::optional<EasingCurve> beginStateCurve;
  std::optional<EasingCurve> endStateCurve;
  bool ignoreTimeScale = false;

  platform::Event<> OnEndStateSet;
  platform::Event<> OnBeginStateSet;
  platform::Event<> OnEndStateSetStarted;
  platform::Event<> OnBeginStateSetStarted;

  virtual bool IsInBeginState() const;
  virtual bool IsInEndState() const;
  void OnCreate() override;

  void SetEndState() { SetEndState(delay, duration); }
  void SetEndState(float newDelay, float newDuration);
  void SetBeginState() { SetBeginState(delay, duration); }
  void SetBeginState(float newDelay, float newDuration);
  void SetBeginStateImmediately();
  void SetEndStateImmediately();
  // Pauses the run where it is.
  void Stop() { SetEnabled(false); }
  // Goes on with a run paused by Stop; does nothing when no run is under way.
  void Resume();

  float GetDeltaTime() const;
  float TweenFactor() const { return tweenFactor; }
  float CurrentTime() const { return currentTime; }
  float TimeStepMultiplier() const { return timeStepMultiplier; }
  // The eased factor for a linear step r.
  float GetTweenFactor(float r) const;

  void Tick() override;

 protected:
  MBTweenBase() = default;
  // A copy (a clone) takes the design data only: no completion action, no run under way.
  MBTweenBase(const MBTweenBase& other);

  // Called at the start of every run and every snap.
  virtual void RefreshValues() {}
  // Applies the factor to the target.
  virtual void UpdateTweenWithFactor(float factor) { (void)factor; }

  float tweenFactor = 0.0f;
  float currentTime = 0.0f;
  float currentDelay = 0.0f;
  float timeStepMultiplier = 0.0f;
  float selectedDelay = 0.0f;
  std::optional<EasingCurve> currentCurve;

 private:
  float ScaledDuration() const { return duration * durationScale; }
  // Where the run stands, 0..1; a run of no length stands at the end it heads for.
  float RunRatio() const;
  void FinishRun(bool towardEnd);
};
