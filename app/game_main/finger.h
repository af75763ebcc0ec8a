// The autoplay's finger: one pointer fed to the platform input, exactly as a touch would be.
//
// A tap presses, holds two frames and lifts; while a tap is under way BeforeFrame returns true
// and nothing else may touch. Taps are at least RETAP_SECONDS apart. Press/MoveTo/Release drive
// a held finger (drags, sweeps, holds).
#pragma once

#include "platform/math/vector2.h"

namespace game_main {

class Finger {
 public:
  static constexpr int POINTER_ID = 0;
  static constexpr double RETAP_SECONDS = 1.5;

  // Finishes a tap under way; true while one is (the frame is taken).
  bool BeforeFrame();

  void Press(platform::Vector2 at);
  void MoveTo(platform::Vector2 at);
  void Release();
  // Presses and lifts two frames later; false (nothing done) while down or too soon after the
  // last tap.
  bool Tap(platform::Vector2 at, double now);

  bool IsDown() const { return _down; }
  platform::Vector2 Position() const { return _position; }
  int Taps() const { return _taps; }

 private:
  bool _down = false;
  int _releaseInFrames = -1;
  platform::Vector2 _position;
  double _lastTap = -1000.0;
  int _taps = 0;
};

}  // namespace game_main
