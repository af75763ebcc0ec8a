/*
 * Accumulates time in LoopUpdate and turns it into a count of whole loops, raising the event for
 * the newly completed ones. Start must come first, because updates are ignored while the timer is
 * unstarted, paused or stopped. Stop clears the time but leaves the loop count readable until the
 * next Start.
 */
#include "foundation/util/loop_timer.h"

#include <cmath>
#include <cstdio>

#include "platform/log/log.h"
#include "platform/math/mathf.h"

LoopTimer::LoopTimer(float maxTime, bool isLoop) : _maxTime(maxTime), _isLoop(isLoop) {}

std::unique_ptr<LoopTimer> LoopTimer::Create(float maxTime, bool isLoop) {
  if (maxTime < 0.0f) {
    platform::LogError("Create Timer ERROR : maxTime < 0!!!");
    return nullptr;
  }
  return std::make_unique<LoopTimer>(maxTime, isLoop);
}

float LoopTimer::CurrentT() const {
  // Written as a negation so that a NaN length also gives 0 instead of reaching the division.
  if (!(_maxTime > 0.0f)) return 0.0f;
  return platform::Mathf::Clamp01(_currentTimer / _maxTime);
}

float LoopTimer::LoopCurrentT() const {
  if (!(_maxTime > 0.0f)) return 0.0f;
  return platform::Mathf::Clamp01(std::fmod(_currentTimer, _maxTime) / _maxTime);
}

void LoopTimer::Start() {
  if (_isStarted) return;
  _isStarted = true;
  _isPaused = false;
  _isFinished = false;
  _currentTimer = 0.0f;
  _loopCount = 0;  // a restarted timer counts its loops from the start again
}

void LoopTimer::Pause() {
  if (_isStarted && !_isFinished) _isPaused = true;
}

void LoopTimer::Resume() {
  if (_isStarted && !_isFinished) _isPaused = false;
}

void LoopTimer::Stop() {
  if (!_isStarted || _isFinished) return;
  _isStarted = false;
  _isPaused = false;
  _isFinished = true;
  _currentTimer = 0.0f;
}

void LoopTimer::SetMaxTime(float value) {
  // Negative and NaN lengths are ignored. Elapsed time and loop count stay, so shortening 1 s
  // loops to 0.5 s at 3.2 s makes the next update raise the three extra loops at once.
  if (value >= 0.0f) _maxTime = value;
}

void LoopTimer::LoopUpdate(float dt) {
  if (!_isStarted || _isPaused || _isFinished) return;
  // One NaN or infinite step would spoil the running sum for good.
  if (std::isfinite(dt)) _currentTimer += dt;
  // A loop length of 0 would count infinitely many loops.
  if (!(_maxTime > 0.0f)) return;
  if (_currentTimer <= _maxTime * static_cast<float>(_loopCount + 1)) return;
  // Whole loops only: a timer at 3.2 s of 1 s loops has completed 3, not 3.2 rounded.
  const int loops = static_cast<int>(std::fmin(std::floor(_currentTimer / _maxTime), 1.0e9f));
  const int newLoops = loops - _loopCount;
  _loopCount = loops;
  // The count is already updated here, so a handler reading LoopCount sees the new total even on
  // the first of several calls.
  for (int i = 0; i < newLoops; ++i) OnFinished.Raise(this);
}

std::string LoopTimer::GetTimeHHMMSS(float seconds) {
  const auto part = [](float v) {
    // Clamping before the cast keeps it in int range and each part at two digits, which the buffer
    // relies on.
    return static_cast<int>(platform::Mathf::Clamp(std::floor(v), 0.0f, 60.0f));
  };
  const float s = std::isfinite(seconds) ? seconds : 0.0f;
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%02d:%02d:%02d", part(s / 3600.0f),
                part(std::fmod(s / 60.0f, 60.0f)), part(std::fmod(s, 60.0f)));
  return buffer;
}
