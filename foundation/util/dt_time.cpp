/*
 * Supplies time values from the engine unless a test or tool has installed an override. Each query
 * checks its override first, and an empty function counts as none. Outside play, DeltaTime returns
 * the last delta stored by UpdateEditorTime, so that has to be called regularly.
 */
#include "foundation/util/dt_time.h"

#include <chrono>
#include <utility>

#include "platform/time/time.h"

namespace {
// A function-local static is built on first use, so it is ready even for calls made during static
// initialisation.
std::function<double()>& ClockOverride() {
  static std::function<double()> clock;
  return clock;
}
std::function<bool()>& PlayingOverride() {
  static std::function<bool()> playing;
  return playing;
}

struct EditorTime {
  std::chrono::steady_clock::time_point last{};
  float delta = 0.0f;
  bool started = false;
};
EditorTime& Editor() {
  static EditorTime editor;
  return editor;
}
}  // namespace

double DTTime::TimeSinceStartup() {
  if (ClockOverride()) return ClockOverride()();
  return platform::Time::TimeSinceSceneLoad();
}

float DTTime::DeltaTime() {
  if (IsPlaying()) return platform::Time::DeltaTime();
  return Editor().delta;
}

bool DTTime::IsPlaying() {
  if (PlayingOverride()) return PlayingOverride()();
  return true;
}

void DTTime::InitializeEditorTime() {
  Editor().last = std::chrono::steady_clock::now();
  Editor().delta = 0.0f;
  Editor().started = true;
}

void DTTime::UpdateEditorTime() {
  EditorTime& editor = Editor();
  // The first call sets the start point here, so its delta is close to zero.
  if (!editor.started) InitializeEditorTime();
  const auto now = std::chrono::steady_clock::now();
  editor.delta = std::chrono::duration<float>(now - editor.last).count();
  editor.last = now;
}

void DTTime::SetClockOverride(std::function<double()> clock) { ClockOverride() = std::move(clock); }

void DTTime::SetPlayingOverride(std::function<bool()> playing) {
  PlayingOverride() = std::move(playing);
}
