/*
 * Runs a list of tweens from one clock. Play registers a frame callback that moves the clock
 * through the base class's SetTime; once MoveState accepts the step, SetTimeInternal hands the
 * clock, less the entry's delay, to each tween and switches to an end state when the clock reaches
 * it. SetBeginState and SetEndState call SetTimeInternal in turn, so they set _tweenState first to
 * keep the calls from going round in circles.
 */
#include "foundation/tween/mtween_animation.h"

#include <algorithm>

#include "platform/scene/timers.h"
#include "platform/time/time.h"

namespace MTweens {

// A design field left out of this list falls back to its default in clones.
MTweenAnimation::MTweenAnimation(const MTweenAnimation& other)
    : MTweenPlayback(other, FRESH_START_TIME),
      tweensInfos(other.tweensInfos),
      duration(other.duration),
      timeScale(other.timeScale),
      ignoreTimeScale(other.ignoreTimeScale),
      playOnAwake(other.playOnAwake),
      useInfinityTime(other.useInfinityTime),
      currentEditorTime(other.currentEditorTime) {}

float MTweenAnimation::DeltaTime() const {
  return ignoreTimeScale ? platform::Time::UnscaledDeltaTime() : platform::Time::DeltaTime();
}

void MTweenAnimation::OnCreate() {
  (void)_currentDelaTime;
  if (playOnAwake) PlayForward();
}

// Copied entries still refer to the source's tweens until this swaps in the clone's own.
void MTweenAnimation::RemapReferences(const platform::CloneMap& map) {
  for (TweenInfo& info : tweensInfos) map.RemapInPlace(info.tween);
}

void MTweenAnimation::Play(float direction) {
  // Leaving an end state here lets MoveState accept the first step of a replay.
  _tweenState = direction > 0.0f ? MTweenState::PlayedForward : MTweenState::PlayedBackward;
  _updateDisposable.Dispose();
  _updateDisposable = platform::Timers::EveryFrame(
      this, [this, direction] { SetTime(_globalTime + direction * DeltaTime() * timeScale); });
}

void MTweenAnimation::PlayForward() { Play(1.0f); }
void MTweenAnimation::PlayBackward() { Play(-1.0f); }

void MTweenAnimation::SetBeginState() {
  _updateDisposable.Dispose();
  currentEditorTime = 0.0f;
  _currentTime = 0.0f;
  if (_tweenState == MTweenState::BeginState) return;
  _tweenState = MTweenState::BeginState;
  const size_t count = tweensInfos.size();
  // A listener may change the list during the loop: added entries are not visited, and a shortened
  // list is not overrun.
  for (size_t i = 0; i < count && i < tweensInfos.size(); ++i) {
    if (MTween* tween = tweensInfos[i].tween.Get()) tween->SetBeginState();
  }
  SetTimeInternal(0.0f);
  _onSetBeginState.Raise();
}

void MTweenAnimation::SetEndState() {
  _updateDisposable.Dispose();
  currentEditorTime = duration;
  _currentTime = duration;
  if (_tweenState == MTweenState::EndState) return;
  _tweenState = MTweenState::EndState;
  const size_t count = tweensInfos.size();
  for (size_t i = 0; i < count && i < tweensInfos.size(); ++i) {
    if (MTween* tween = tweensInfos[i].tween.Get()) tween->SetEndState();
  }
  SetTimeInternal(duration);
  _onSetEndState.Raise();
}

bool MTweenAnimation::CheckTime(float currentTime, float prevTime) {
  return MoveState(currentTime, prevTime);
}

void MTweenAnimation::RecalculateDuration() {
  // Absent tweens add nothing and an empty list gives 0; delays 0 and 0.5 with tweens of 1 s give
  // 1.5.
  float longest = 0.0f;
  for (TweenInfo& info : tweensInfos) {
    MTween* tween = info.tween.Get();
    if (tween == nullptr) continue;
    info.animationDuration = tween->Duration();
    longest = std::max(longest, info.delay + tween->Duration());
  }
  duration = longest;
}

void MTweenAnimation::AddTween(MTween* tween, float delay) {
  TweenInfo info;
  info.delay = delay;
  info.tween = tween;
  tweensInfos.push_back(info);
  RecalculateDuration();
}

void MTweenAnimation::SetTimeInternal(float time) {
  _globalTime = time;
  const size_t count = tweensInfos.size();
  for (size_t i = 0; i < count && i < tweensInfos.size(); ++i) {
    const TweenInfo& info = tweensInfos[i];
    // Before its delay an entry gets 0, as with clock 0.45 and delay 0.5.
    if (MTween* tween = info.tween.Get()) tween->SetTime(std::max(0.0f, _globalTime - info.delay));
  }
  if (_tweenState == MTweenState::PlayedBackward && _globalTime <= 0.0f) {
    SetBeginState();
  } else if (_tweenState == MTweenState::PlayedForward && _globalTime >= duration &&
             !useInfinityTime) {
    SetEndState();
  }
  // Taken from _globalTime rather than `time`, since SetEndState may just have pulled the clock
  // back, say from 1.51 to 1.5.
  _currentTime = _globalTime;
}

}  // namespace MTweens
