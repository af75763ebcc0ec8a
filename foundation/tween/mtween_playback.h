// The play state a single tween (MTween) and a timeline (MTweenAnimation) share, and the rule
// by which a new time moves it.
//
// A later time plays forward unless resting at the end, an earlier one plays backward unless
// resting at the begin; any other time is ignored. Each class applies an accepted time in its
// own SetTimeInternal.
#pragma once

#include "foundation/tween/imtween.h"
#include "platform/events/subscription.h"
#include "platform/scene/component.h"

namespace MTweens::detail {

class MTweenPlayback : public platform::Component, public IMTween {
 public:
  MTweenPlayback(const MTweenPlayback&) = delete;

  // IMTween.
  platform::Event<>& OnSetBeginState() override { return _onSetBeginState; }
  platform::Event<>& OnSetEndState() override { return _onSetEndState; }
  MTweenState CurrentState() const override { return _tweenState; }
  float CurrentTime() const override { return _currentTime; }
  void Pause() override;

  float GlobalTime() const { return _globalTime; }
  void Stop();
  void PlayForwardFromStart();
  void PlayBackwardFromEnd();
  void SetTime(float time);
  void SetRelativeTime(float relativeTime);

  // Stops playing and drops the begin and end listeners.
  void OnRemove() override;

 protected:
  explicit MTweenPlayback(float startTime) : _globalTime(startTime) {}
  // A clone takes no play state: it starts idle at startTime.
  MTweenPlayback(const MTweenPlayback& other, float startTime)
      : platform::Component(other), IMTween(other), _globalTime(startTime) {}

  // The state rule for a step from prevTime to time; false when the step is ignored.
  bool MoveState(float time, float prevTime);
  virtual void SetTimeInternal(float time) = 0;

  platform::Event<> _onSetBeginState;
  platform::Event<> _onSetEndState;
  float _currentTime = 0.0f;
  float _globalTime;
  MTweenState _tweenState = MTweenState::None;
  platform::Subscription _updateDisposable;
};

}  // namespace MTweens::detail
