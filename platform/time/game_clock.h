// The game clock: frame deltas, elapsed times, the global time scale and the fixed-step
// accumulator.
//
// Scaled time = min(real delta, max delta) * time scale. Fixed physics steps are taken from
// scaled time: at scale 0.2 a frame yields a fifth of the steps, at scale 0 none, and a frame
// never yields more than max delta / fixed delta steps (surplus time is dropped). While a fixed
// step runs, DeltaTime() reads the fixed delta, as physics code expects.
//
// One clock is current at a time (the engine's); `Time` reads it.
#pragma once

#include <cstdint>

namespace platform {

class GameClock {
 public:
  static constexpr float DEFAULT_FIXED_DELTA = 0.02f;
  static constexpr float DEFAULT_MAX_DELTA = 1.0f / 3.0f;

  explicit GameClock(float fixedDeltaTime = DEFAULT_FIXED_DELTA,
                     float maxDeltaTime = DEFAULT_MAX_DELTA);
  ~GameClock();
  GameClock(const GameClock&) = delete;
  GameClock& operator=(const GameClock&) = delete;

  // The clock `Time` reads; null when none. Setting it replaces the previous one; a clock
  // that is destroyed while current clears it.
  static GameClock* Current();
  void MakeCurrent();

  // Starts a frame of `realDelta` seconds (negative or NaN counts as 0) and fills the
  // accumulator.
  void BeginFrame(float realDelta);
  // Takes one fixed step off the accumulator when one is due this frame; marks the clock as
  // inside a fixed step until EndFixedStep.
  bool BeginFixedStep();
  void EndFixedStep();
  // "Time since the current scene finished loading" starts again from 0.
  void ResetSceneLoadTime();

  float DeltaTime() const { return _inFixedStep ? _fixedDelta : _delta; }
  float UnscaledDeltaTime() const { return _unscaledDelta; }
  float FixedDeltaTime() const { return _fixedDelta; }
  // Positive values only; others log an error and keep the current one.
  void SetFixedDeltaTime(float seconds);
  float MaxDeltaTime() const { return _maxDelta; }
  void SetMaxDeltaTime(float seconds);

  double TimeSinceStart() const { return _time; }
  double UnscaledTimeSinceStart() const { return _unscaledTime; }
  double TimeSinceSceneLoad() const { return _time - _sceneLoadStart; }

  float TimeScale() const { return _timeScale; }
  // Negative clamps to 0; NaN is refused with an error. Takes effect with the next frame.
  void SetTimeScale(float scale);

  // Frames begun so far (the first frame is 1).
  std::int64_t FrameCount() const { return _frameCount; }
  // Fixed steps taken so far.
  std::int64_t FixedStepCount() const { return _fixedStepCount; }
  bool InFixedStep() const { return _inFixedStep; }
  int MaxStepsPerFrame() const;

 private:
  float _fixedDelta;
  float _maxDelta;
  float _timeScale = 1.0f;
  float _delta = 0.0f;
  float _unscaledDelta = 0.0f;
  double _time = 0.0;
  double _unscaledTime = 0.0;
  double _sceneLoadStart = 0.0;
  double _accumulator = 0.0;
  int _stepsThisFrame = 0;
  std::int64_t _frameCount = 0;
  std::int64_t _fixedStepCount = 0;
  bool _inFixedStep = false;
};

}  // namespace platform
