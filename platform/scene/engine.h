// The engine: owner of the world (clock, scenes, every component's steps, timers, routines)
// and the frame loop.
//
// One engine is current at a time (the last constructed one alive); destroying it destroys every
// object, persistent ones included (OnDeactivate and OnRemove run), and drops every timer and
// routine. One frame, in order:
//   1. clock: deltas, time scale, fixed-step accumulator
//   2. pending OnFirstFrame steps
//   3. fixed steps, each: PhysicsTick, every-physics-step streams, physics world Step
//   4. Tick
//   5. timers, every-frame streams, next-frame callbacks, routines
//   6. LateTick
//   7. end-of-frame destruction (OnDeactivate, OnRemove, memory)
//   8. scene loading and activation
// The headless driver (RunFrames, RunFor, RunUntil) steps frames with a fixed real delta, 0 s
// frames included.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/time/game_clock.h"

namespace platform {

class IPhysicsWorld;

namespace detail {
class World;
}

struct EngineSettings {
  float fixedDeltaTime = GameClock::DEFAULT_FIXED_DELTA;
  float maxDeltaTime = GameClock::DEFAULT_MAX_DELTA;
  // Real delta of one frame of the headless driver.
  float frameDeltaTime = 1.0f / 60.0f;
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine, or nullptr.
  static Engine* Current();

  GameClock& Clock();
  const EngineSettings& Settings() const { return _settings; }

  // One frame of `realDelta` seconds (negative counts as 0). Not re-entrant: a call from inside
  // a frame logs an error and does nothing.
  void Step(float realDelta);
  void Step() { Step(_settings.frameDeltaTime); }
  void RunFrames(int frames) { RunFrames(frames, _settings.frameDeltaTime); }
  void RunFrames(int frames, float realDelta);
  // Frames of `realDelta` until `seconds` of real time have passed (rounded to whole frames).
  void RunFor(float seconds) { RunFor(seconds, _settings.frameDeltaTime); }
  void RunFor(float seconds, float realDelta);
  // Steps until `done` holds (checked before each frame) or `maxFrames` ran; returns whether it
  // held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    return RunUntil(done, maxFrames, _settings.frameDeltaTime);
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames, float realDelta);
  bool InFrame() const;

  // The world stepped at every fixed step; nullptr removes it. Not owned.
  void SetPhysicsWorld(IPhysicsWorld* world);
  IPhysicsWorld* PhysicsWorld() const;

  // Broadcasts OnAppPause(paused) when the state changes.
  void SetAppPaused(bool paused);
  bool IsAppPaused() const;
  // Broadcasts OnAppQuit once and sets IsQuitRequested.
  void Quit();
  bool IsQuitRequested() const;

  // Live-object counts of this engine's scenes (tests).
  std::size_t SceneObjectCount() const;
  std::size_t CreatedComponentCount() const;

  detail::World& GetWorld() { return *_world; }

 private:
  EngineSettings _settings;
  std::unique_ptr<detail::World> _world;
};

}  // namespace platform
