// The pool library's clock: game time since the current scene finished loading.
//
// It follows the global time scale (stands still at scale 0) and restarts at 0 on
// every scene load. Tests may replace it with their own fixed-step clock; pass an
// empty function to go back to the engine's.
#pragma once

#include <functional>

class DTTime {
 public:
  // Seconds of game time since the current scene finished loading.
  static double TimeSinceStartup();
  // The frame's scaled delta while the game runs, else the design-time delta.
  static float DeltaTime();
  // Whether the game loop runs (false only for tools working on data).
  static bool IsPlaying();

  // Design-time delta kept from real time, for tools that run without the frame loop.
  static void InitializeEditorTime();
  static void UpdateEditorTime();

  static void SetClockOverride(std::function<double()> clock);
  static void SetPlayingOverride(std::function<bool()> playing);
};
