// Autoplay: a built-in player that touches the screen exactly like a finger would. Before every
// frame it looks at the screen on show and feeds pointer downs, moves and ups to the platform
// input, so every touch goes through the UI event system to the screens' buttons and areas and,
// on the cooking screen, through its joystick and touch events into the kitchen.
//
// It taps the customer screen, holds and sweeps the finger while the cutting board wants cuts,
// taps the cooking screen's next button once it has chopped enough (or the board is done) and
// the result and day result screens' buttons once they can be pressed. It never calls game code
// to move the game on; it only reads state to decide where to touch. A seed varies how long it
// chops. Nothing is touched while the UI input is locked.
#pragma once

#include <random>
#include <string>

#include "platform/math/vector2.h"
#include "platform/scene/handle.h"

namespace CustomUI {
class Screen;
}
class LevelStage;

namespace game_main {

class Autoplay {
 public:
  static constexpr int POINTER_ID = 0;
  // Seconds a screen has been on show before the first tap, and between repeated taps.
  static constexpr double SCREEN_SETTLE_SECONDS = 0.6;
  static constexpr double RETAP_SECONDS = 1.5;
  // The longest chop of one board; the next button is pressed after that at the latest.
  static constexpr double MAX_CHOP_SECONDS = 20.0;
  // One chopping press lasts this long, then the finger lifts for a moment.
  static constexpr double HOLD_SECONDS = 1.5;
  static constexpr double LIFT_SECONDS = 0.15;

  explicit Autoplay(unsigned seed);

  // Decides this frame's touch; `now` is the real time since start (seconds).
  void BeforeFrame(double now);

  // Counters for the report.
  int Taps() const { return _taps; }
  int Chops() const { return _chops; }
  // What the finger is doing (for a stall report).
  const std::string& Doing() const { return _doing; }

 private:
  void OnScreen(CustomUI::Screen* screen, double now);
  void OnCooking(CustomUI::Screen* screen, double now);
  bool TapButtonAt(platform::Vector2 at, double now);
  void Press(platform::Vector2 at);
  void MoveTo(platform::Vector2 at);
  void Release();
  platform::Vector2 ScreenCentre() const;

  std::mt19937 _random;
  bool _down = false;
  bool _chopping = false;
  int _releaseInFrames = -1;
  platform::Vector2 _position;
  platform::Handle<CustomUI::Screen> _screen;
  double _screenSince = 0.0;
  double _lastTap = -1000.0;
  platform::Handle<LevelStage> _chopStage;
  double _chopStart = 0.0;
  double _pressedAt = 0.0;
  double _nextPress = 0.0;
  double _chopSeconds = 0.0;
  float _chopTarget = 1.0f;
  int _taps = 0;
  int _chops = 0;
  std::string _doing = "waiting";
};

}  // namespace game_main
