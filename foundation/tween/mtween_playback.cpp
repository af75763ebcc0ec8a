/*
 * Holds the playback rules common to tweens and timelines. SetTime asks MoveState whether a step
 * counts and only then calls the subclass's SetTimeInternal, so ignored times never reach a
 * target.
 */
#include "foundation/tween/mtween_playback.h"

#include <algorithm>

namespace MTweens::detail {

void MTweenPlayback::OnRemove() {
  _updateDisposable.Dispose();
  _onSetBeginState.RemoveAll();
  _onSetEndState.RemoveAll();
}

void MTweenPlayback::Pause() {
  _updateDisposable.Dispose();
  _tweenState = MTweenState::Pause;
}

void MTweenPlayback::Stop() {
  _updateDisposable.Dispose();
  _tweenState = MTweenState::None;
}

void MTweenPlayback::PlayForwardFromStart() {
  SetBeginState();
  PlayForward();
}

void MTweenPlayback::PlayBackwardFromEnd() {
  SetEndState();
  PlayBackward();
}

// Equal times change nothing. At EndState with the clock at 1.5, a time of 1.6 is ignored while
// 0.7 turns the state to PlayedBackward.
bool MTweenPlayback::MoveState(float time, float prevTime) {
  if (time > prevTime && _tweenState != MTweenState::EndState) {
    _tweenState = MTweenState::PlayedForward;
    return true;
  }
  if (time < prevTime && _tweenState != MTweenState::BeginState) {
    _tweenState = MTweenState::PlayedBackward;
    return true;
  }
  return false;
}

void MTweenPlayback::SetTime(float time) {
  if (!MoveState(time, _globalTime)) return;
  SetTimeInternal(time);
}

void MTweenPlayback::SetRelativeTime(float relativeTime) {
  SetTime(std::clamp(relativeTime, 0.0f, 1.0f) * Duration());
}

}  // namespace MTweens::detail
