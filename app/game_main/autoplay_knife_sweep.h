// The knife sweep the autoplay uses on the knife stages: hold on the cooking screen's touch area
// and sweep around the screen centre (the joystick vector drives the knife), lifting now and
// then as a player does.
#pragma once

namespace game_main {

class Finger;
struct StagePlay;

class KnifeSweep {
 public:
  static constexpr double HOLD_SECONDS = 1.5;
  static constexpr double LIFT_SECONDS = 0.15;

  // One frame of the sweep, `t` seconds after the sweep began.
  void Step(const StagePlay& play, double t);
  int Presses() const { return _presses; }

 private:
  double _pressedAt = 0.0;
  double _nextPress = 0.0;
  int _presses = 0;
};

}  // namespace game_main
