/*
 * Runs a tween along a global time that grows or shrinks with each frame's delta. SetTimeInternal
 * is the core: it fires the timed events a step crosses, stores the new time and picks the update
 * for the loop type. That update maps global time to a position within the duration, enters the
 * begin or end state when a limit is reached, and passes the eased factor to UpdateInternal.
 * _tweenState steers all of this, since events and limits depend on the direction of play.
 */
#include "foundation/tween/mtween.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/scene/timers.h"
#include "platform/time/time.h"

namespace MTweens {
namespace {

// Rounds down, so negative times wrap too: t = -0.5 with length 2 gives 1.5. The length must not
// be zero; SetTimeInternal keeps such durations away from the looping updates.
float Repeat(float t, float length) {
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Folds a double-length cycle back on itself: with length 2, t = 1 gives 1 on the way up and t = 3
// gives 1 on the way down.
float PingPong(float t, float length) {
  return length - std::abs(Repeat(t, length * 2.0f) - length);
}

}  // namespace

// Carries over the settings, not the run: the frame subscription, the initialised flag and the
// loop counter are not in this list.
MTween::MTween(const MTween& other)
    : MTweenPlayback(other, 0.0f),
      tweenEvents(other.tweenEvents),
      easingMethod(other.easingMethod),
      easingType(other.easingType),
      currentCurve(other.currentCurve),
      loopType(other.loopType),
      duration(other.duration),
      ignoreTimeScale(other.ignoreTimeScale),
      playOnAwake(other.playOnAwake),
      currentEditorTime(other.currentEditorTime) {}

float MTween::DeltaTime() const {
  return ignoreTimeScale ? platform::Time::UnscaledDeltaTime() : platform::Time::DeltaTime();
}

void MTween::Initialize() {
  if (_isInitialized) return;
  // Set before the call, so a nested Initialize returns at once.
  _isInitialized = true;
  InitializeInternal();
}

void MTween::OnCreate() {
  Initialize();
  if (playOnAwake) PlayForward();
}

void MTween::OnRemove() {
  for (TweenEvent& e : tweenEvents) {
    if (e.currentEvent) e.currentEvent->RemoveAll();
  }
  MTweenPlayback::OnRemove();
}

void MTween::Play(float direction) {
  // Ends the earlier subscription first, so reversing during play continues from the current
  // global time instead of running both directions together.
  _updateDisposable.Dispose();
  SetTime(_globalTime + direction * DeltaTime());
  // The delta is read on every tick, so a change to ignoreTimeScale takes effect during play.
  _updateDisposable = platform::Timers::EveryFrame(
      this, [this, direction] { SetTime(_globalTime + direction * DeltaTime()); });
}

void MTween::PlayForward() { Play(1.0f); }
void MTween::PlayBackward() { Play(-1.0f); }

void MTween::SetBeginState() {
  _updateDisposable.Dispose();
  currentEditorTime = 0.0f;
  _currentTime = 0.0f;
  _currentLoop = 1;
  if (_tweenState == MTweenState::BeginState) return;
  // Set before SetTimeInternal: in this state no timed events fire and the nested update does not
  // call SetBeginState again. Listeners are raised last, after the begin value has been applied.
  _tweenState = MTweenState::BeginState;
  SetTimeInternal(0.0f);
  _onSetBeginState.Raise();
}

void MTween::SetEndState() {
  _updateDisposable.Dispose();
  currentEditorTime = duration;
  _currentTime = duration;
  _currentLoop = 1;
  if (_tweenState == MTweenState::EndState) return;
  _tweenState = MTweenState::EndState;
  SetTimeInternal(duration);
  _onSetEndState.Raise();
}

// Returns true when the name exists, yet event may still be null if that entry has none. The first
// match wins. The pointer refers into tweenEvents, so it must not be kept across changes to that
// list.
bool MTween::TryGetEvent(const std::string& eventName, platform::Event<>*& event) {
  for (TweenEvent& e : tweenEvents) {
    if (e.eventName == eventName) {
      event = e.currentEvent ? &*e.currentEvent : nullptr;
      return true;
    }
  }
  event = nullptr;
  return false;
}

bool MTween::CheckTime(int loop, float currentTime, float prevTime) {
  (void)loop;
  return MoveState(currentTime, prevTime);
}

// Event times are compared with global time, not with the position inside a loop. Both limits are
// inclusive, so an event at time 0 is caught by a forward step that starts there.
void MTween::FireEvents(float prev, float cur) {
  const bool forward = _tweenState == MTweenState::PlayedForward;
  if (!forward && _tweenState != MTweenState::PlayedBackward) return;
  // A handler may change the list: events it adds wait for a later step, and the second bound
  // stops the loop if the list shrinks.
  const size_t count = tweenEvents.size();
  for (size_t i = 0; i < count && i < tweenEvents.size(); ++i) {
    TweenEvent& e = tweenEvents[i];
    const bool fires =
        forward ? HasFlag(e.executeFlag, ExecuteFlag::Forward) && prev <= e.time && e.time <= cur
                : HasFlag(e.executeFlag, ExecuteFlag::Backward) && cur <= e.time && e.time <= prev;
    if (fires) e.Execute(1);
  }
}

void MTween::SetTimeInternal(float time) {
  // Must come before the time is stored, as it needs the old value, and before the update, which
  // may leave the playing state and so silence an event placed at the very end.
  FireEvents(_globalTime, time);
  _globalTime = time;
  if (duration <= 0.0f) {
    DefaultUpdate();
    return;
  }
  switch (loopType) {
    case LoopType::Loop:
      LoopUpdate();
      break;
    case LoopType::PingPong:
      PingPongUpdate();
      break;
    default:
      DefaultUpdate();
      break;
  }
}

float MTween::Relative(float time) const {
  if (duration > 0.0f) return time / duration;
  // Instant: the end when running or resting forward, the begin otherwise.
  const bool backward =
      _tweenState == MTweenState::PlayedBackward || _tweenState == MTweenState::BeginState;
  return backward ? 0.0f : 1.0f;
}

void MTween::DefaultUpdate() {
  if (_tweenState == MTweenState::PlayedBackward && _globalTime <= 0.0f) {
    SetBeginState();
  } else if (_tweenState == MTweenState::PlayedForward && _globalTime >= duration) {
    SetEndState();
  }
  // Read after the state calls, which move _globalTime onto the limit: with duration 1, a step to
  // 1.02 is pulled back to 1.
  _currentTime = _globalTime;
  UpdateInternal(GetTweenFactor(Relative(_globalTime)));
}

// Loops count from 1 and the counter moves by at most one per update. With duration 2, playing
// forward to 4 in loop 2 starts loop 3; playing backward to 2 returns to loop 1. Only backward
// play ends by itself, at 0.
void MTween::LoopUpdate() {
  if (_tweenState == MTweenState::PlayedBackward &&
      _globalTime <= duration * static_cast<float>(_currentLoop - 1)) {
    _currentLoop -= 1;
    if (_globalTime <= 0.0f) SetBeginState();
  } else if (_tweenState == MTweenState::PlayedForward &&
             _globalTime >= duration * static_cast<float>(_currentLoop)) {
    _currentLoop += 1;
  }
  _currentTime = Repeat(_globalTime, duration);
  // Repeat can return the full length through rounding; that instant belongs to the start of the
  // next loop.
  if (_currentTime >= duration) _currentTime = 0.0f;
  UpdateInternal(GetTweenFactor(_currentTime / duration));
}

void MTween::PingPongUpdate() {
  if (_tweenState == MTweenState::PlayedBackward && _globalTime <= 0.0f) SetBeginState();
  // Counts single passes from 0, unlike LoopUpdate. With duration 2, time 5 gives pass 2, position
  // 1 and a relative time of 0.5.
  _currentLoop = static_cast<int>(std::floor(_globalTime / duration));
  _currentTime = PingPong(_globalTime, duration);
  UpdateInternal(GetTweenFactor(_currentTime / duration));
}

float MTween::GetTweenFactor(float relativeTime) const {
  switch (easingMethod) {
    case EasingMethod::Curve:
      // Only the curve's input is clamped, so its result may leave 0..1. Without a curve the
      // factor is linear.
      return currentCurve ? currentCurve->Evaluate(std::clamp(relativeTime, 0.0f, 1.0f))
                          : relativeTime;
    case EasingMethod::EaseIn:
      return Easing::EaseIn(relativeTime, easingType);
    case EasingMethod::EaseOut:
      return Easing::EaseOut(relativeTime, easingType);
    case EasingMethod::EaseInOut:
      return Easing::EaseInOut(relativeTime, easingType);
    default:
      return relativeTime;
  }
}

}  // namespace MTweens
