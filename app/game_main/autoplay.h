// Autoplay: a built-in player that touches the screen exactly like a finger would. Before every
// frame it looks at the screen on show and feeds pointer downs, moves and ups to the platform
// input, so every touch goes through the UI event system to the screens' buttons and areas and,
// on the cooking screen, through its joystick and touch events into the kitchen.
//
// It taps the customer screen (once in a run it first visits the shop, autoplay_shop.h), lets the
// running stage's player (stage_players.h) play the stage, taps the cooking screen's next button
// once that player is done, and the result and day result screens' buttons once they can be
// pressed. In the delivery room it opens and collects every box; the rate-us popup it rates (a
// seeded number of stars) or closes, seeded. It never calls game code to move the game on; it
// only reads state to decide where to touch. A seed varies how it plays: each customer gets a
// skill drawn from it, and the stage players play as well as that skill allows. Nothing is touched
// while the UI input is locked (a held finger stays down).
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/game_main/autoplay_shop.h"
#include "app/game_main/finger.h"
#include "app/game_main/stage_player.h"
#include "platform/scene/handle.h"

namespace CustomUI {
class Screen;
}
class Level;
class LevelStage;

namespace game_main {

class Autoplay {
 public:
  static constexpr int POINTER_ID = Finger::POINTER_ID;
  // Seconds a screen has been on show before the first tap.
  static constexpr double SCREEN_SETTLE_SECONDS = 0.6;

  explicit Autoplay(unsigned seed);
  ~Autoplay();

  // Decides this frame's touch; `now` is the real time since start (seconds).
  void BeforeFrame(double now);

  // Receives one line per delivery and per rate-us popup.
  void SetReport(std::function<void(const std::string&)> report) { _report = std::move(report); }

  // Counters for the report.
  int Taps() const { return _finger.Taps(); }
  int Chops() const;
  // What the finger is doing (for a stall report).
  const std::string& Doing() const { return _doing; }

 private:
  void OnScreen(CustomUI::Screen* screen, double now);
  void OnCooking(CustomUI::Screen* screen, double now);
  void ReleaseFinger();
  // True while the rate-us popup is open (the finger is busy with it).
  bool OnRateUs(double now);
  void OnDelivery(CustomUI::Screen* screen, double now);
  void Report(const std::string& line);

  std::mt19937 _random;
  Finger _finger;
  ShopVisit _shopVisit;
  platform::Handle<CustomUI::Screen> _screen;
  double _screenSince = 0.0;
  platform::Handle<LevelStage> _playedStage;
  // The customer whose dish is being played and how well (drawn when the level changes).
  platform::Handle<Level> _skillLevel;
  float _skill = 1.0f;
  std::unique_ptr<StagePlayer> _player;
  bool _playerBusy = false;  // the player said Playing last time
  int _pastChops = 0;        // chops of players already replaced
  std::string _doing = "waiting";
  std::function<void(const std::string&)> _report;
  // The open rate-us popup: when it was first seen and what the finger will do.
  bool _rateUsOpen = false;
  double _rateUsSince = 0.0;
  int _rateUsStars = 0;  // 0: no star
  bool _rateUsRates = false;
  bool _rateUsStarTapped = false;
  // The delivery on show: the appliances collected so far.
  std::vector<std::string> _delivered;
  const void* _lastDelivered = nullptr;
  bool _inDelivery = false;
};

}  // namespace game_main
