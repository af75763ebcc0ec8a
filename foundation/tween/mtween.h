// Base of every tween component: one property of one target driven from a start
// to an end value over `duration`, through an easing, with optional looping and
// timed events.
//
// Playing steps once at the call and then every frame on game time (real time
// with `ignoreTimeScale`). Only SetBeginState and SetEndState enter the two end
// states and raise OnSetBeginState / OnSetEndState; a tween at an end ignores
// further times in that direction. A duration of 0 or less is instant.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/tween/easing_curve.h"
#include "foundation/tween/mtween_playback.h"
#include "foundation/tween/tween_event.h"

namespace MTweens {

class MTween : public detail::MTweenPlayback {
 public:
  // Design-time fields.
  std::vector<TweenEvent> tweenEvents;
  EasingMethod easingMethod = EasingMethod::None;
  EasingType easingType = EasingType::Step;
  std::optional<EasingCurve> currentCurve;
  LoopType loopType = LoopType::None;
  float duration = 1.0f;
  bool ignoreTimeScale = false;
  bool playOnAwake = false;
  float currentEditorTime = 0.0f;

  // IMTween (the rest in MTweenPlayback).
  float Duration() const override { return duration; }
  void PlayForward() override;
  void PlayBackward() override;
  void SetBeginState() override;
  void SetEndState() override;

  EasingMethod GetEasingMethod() const { return easingMethod; }
  EasingType GetEasingType() const { return easingType; }
  const std::optional<EasingCurve>& CurrentCurve() const { return currentCurve; }
  LoopType GetLoopType() const { return loopType; }
  std::vector<TweenEvent>& TweenEvents() { return tweenEvents; }
  int CurrentLoop() const { return _currentLoop; }
  float DeltaTime() const;

  MTween() : MTweenPlayback(0.0f) {}
  // A copy (a clone) takes the design data only and starts idle.
  MTween(const MTween& other);

  void Initialize();
  // The design-time listeners of the first event named eventName.
  bool TryGetEvent(const std::string& eventName, platform::Event<>*& event);
  bool CheckTime(int loop, float currentTime, float prevTime);

 protected:
  void OnCreate() override;
  void OnRemove() override;
  virtual void InitializeInternal() {}
  // Applies the eased factor t to the target.
  virtual void UpdateInternal(float t) { (void)t; }
  float GetTweenFactor(float relativeTime) const;

 private:
  void Play(float direction);
  void SetTimeInternal(float time) override;
  void FireEvents(float prev, float cur);
  void DefaultUpdate();
  void LoopUpdate();
  void PingPongUpdate();
  float Relative(float time) const;

  bool _isInitialized = false;
  int _currentLoop = 1;
};

}  // namespace MTweens
