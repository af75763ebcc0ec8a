// Game time as game code reads it: a static facade over the current GameClock.
//
// Deltas and elapsed times are scaled by the global time scale unless named Unscaled. With no
// current clock every reading is 0 (the fixed delta its default, the scale 1) and SetTimeScale
// is ignored with a warning.
#pragma once

#include <cstdint>

namespace platform {

class Time {
 public:
  // Scaled seconds of this frame (the fixed delta inside a physics step).
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static double TimeSinceStart();
  static double UnscaledTimeSinceStart();
  // Scaled seconds since the current scene finished loading (the pool clock).
  static double TimeSinceSceneLoad();
  static float TimeScale();
  // Negative clamps to 0.
  static void SetTimeScale(float scale);
  static std::int64_t FrameCount();
};

}  // namespace platform
