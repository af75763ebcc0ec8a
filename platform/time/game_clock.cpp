/*
 * Turns real frame times into scaled game time and hands it out in fixed steps. A frame calls
 * BeginFrame once, then loops on BeginFixedStep, closing each granted step with EndFixedStep. Time
 * too short for a step stays in the accumulator for later frames.
 */
#include "platform/time/game_clock.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"

namespace platform {

namespace {
GameClock* g_current = nullptr;
// Float frame deltas summed in double: allow for their rounding when a step is due.
constexpr double STEP_EPSILON = 1e-6;
}  // namespace

// The members start at the defaults because the setters keep the current value when they refuse an
// argument.
GameClock::GameClock(float fixedDeltaTime, float maxDeltaTime)
    : _fixedDelta(DEFAULT_FIXED_DELTA), _maxDelta(DEFAULT_MAX_DELTA) {
  SetFixedDeltaTime(fixedDeltaTime);
  SetMaxDeltaTime(maxDeltaTime);
}

GameClock::~GameClock() {
  if (g_current == this) g_current = nullptr;
}

GameClock* GameClock::Current() { return g_current; }
void GameClock::MakeCurrent() { g_current = this; }

void GameClock::BeginFrame(float realDelta) {
  if (!(realDelta > 0.0f)) realDelta = 0.0f;  // negative and NaN
  ++_frameCount;
  _stepsThisFrame = 0;
  _unscaledDelta = realDelta;
  // The cap comes before the scale: a 5 s frame at scale 2 gives 1/3 * 2 = 0.667 s. The unscaled
  // values are not capped.
  _delta = std::min(realDelta, _maxDelta) * _timeScale;
  _unscaledTime += realDelta;
  _time += _delta;
  _accumulator += _delta;
}

int GameClock::MaxStepsPerFrame() const {
  // The defaults give 16.67, rounded up to 17. Subtracting the epsilon keeps an exact multiple
  // from gaining a step through rounding.
  return std::max(1, static_cast<int>(std::ceil(_maxDelta / _fixedDelta - STEP_EPSILON)));
}

bool GameClock::BeginFixedStep() {
  if (_accumulator + STEP_EPSILON < _fixedDelta) return false;
  if (_stepsThisFrame >= MaxStepsPerFrame()) {
    // Drops the whole steps still owed but keeps the fraction: 0.667 s less 17 steps of 0.02
    // leaves 0.327, of which 0.007 remains.
    _accumulator = std::fmod(_accumulator, static_cast<double>(_fixedDelta));
    return false;
  }
  _accumulator -= _fixedDelta;
  // A step granted within the epsilon can take the sum just below zero.
  if (_accumulator < 0.0) _accumulator = 0.0;
  ++_stepsThisFrame;
  ++_fixedStepCount;
  _inFixedStep = true;
  return true;
}

void GameClock::EndFixedStep() { _inFixedStep = false; }

void GameClock::ResetSceneLoadTime() { _sceneLoadStart = _time; }

void GameClock::SetFixedDeltaTime(float seconds) {
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
    LogError("Fixed delta time must be positive, got ", seconds);
    return;
  }
  _fixedDelta = seconds;
}

void GameClock::SetMaxDeltaTime(float seconds) {
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
    LogError("Max delta time must be positive, got ", seconds);
    return;
  }
  _maxDelta = seconds;
}

void GameClock::SetTimeScale(float scale) {
  // Without this check std::max would turn NaN into 0 and silently pause the game.
  if (std::isnan(scale)) {
    LogError("Time scale NaN refused");
    return;
  }
  _timeScale = std::max(0.0f, scale);
}

}  // namespace platform
