// A stage player: the autoplay's way of playing one kind of kitchen stage.
//
// The autoplay makes one player per running stage (see stage_players.h) and, every frame that
// stage runs on the cooking screen with the UI input open, calls Play. How well it plays is the
// customer's skill, drawn from the run's seed once per customer: the stages score the play, so
// a lower skill means missed stars, misses and releases beside the window, by the stages' rules.
// The player reads the stage and the screen to decide where to touch and touches only through the
// finger. Play says whether it is still busy; once it says Done the autoplay lifts the finger (one
// frame) and presses the cooking screen's next button when it can be pressed.
#pragma once

#include <random>
#include <string>

class GameScreen;
class LevelStage;

namespace game_main {

class Finger;

struct StagePlay {
  LevelStage& stage;
  GameScreen* screen = nullptr;  // the cooking screen
  Finger& finger;
  std::mt19937& random;        // the run's seeded randomness
  double now = 0.0;            // seconds since the start of the run
  bool nextPressable = false;  // the next button can be pressed now
  float skill = 1.0f;          // 0 (clumsy) .. 1 (careful), one draw per customer
};

// A seeded chance that grows with the skill: `low` at skill 0 up to `high` at skill 1.
bool SkilledChance(const StagePlay& play, double low, double high);

class StagePlayer {
 public:
  enum class Status { Playing, Done };

  virtual ~StagePlayer() = default;
  virtual Status Play(const StagePlay& play) = 0;
  // What the player is doing (for a stall report).
  virtual const char* Doing() const = 0;
  // Presses and sweeps this player made (for the run's summary).
  virtual int Chops() const { return 0; }
};

}  // namespace game_main
