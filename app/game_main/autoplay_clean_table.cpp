// The clean-table stage's player: sweeps the board with the knife in Clean mode for a few
// seconds (the seed picks how long), then it is done and next is pressed.
#include <random>

#include "app/game_main/autoplay_knife_sweep.h"
#include "app/game_main/finger.h"
#include "app/game_main/stage_player.h"
#include "cutting/clean_table_with_knife_level_stage.h"
#include "cutting/knife.h"

namespace game_main {

namespace {

class CleanTablePlayer final : public StagePlayer {
 public:
  Status Play(const StagePlay& play) override {
    auto* stage = dynamic_cast<CleanTableWithKnifeLevelStage*>(&play.stage);
    const Knife* knife = stage ? stage->knife.Get() : nullptr;
    if (!stage || !knife || stage->CurrentState().Value() != LevelBehaviourState::Started ||
        knife->CurrentKnifeBehaviorType() != Knife::KnifeBehaviorType::Clean) {
      return Status::Done;
    }
    if (!_begun) {
      _begun = true;
      // A finger still held from the stage before presses nothing here.
      if (play.finger.IsDown()) {
        play.finger.Release();
        return Status::Playing;
      }
      _start = play.now;
      std::uniform_real_distribution<double> seconds(2.0, 4.0);
      _seconds = seconds(play.random);
    }
    if (play.now - _start >= _seconds && play.nextPressable) return Status::Done;
    _sweep.Step(play, play.now - _start);
    return Status::Playing;
  }
  const char* Doing() const override { return "sweeping the board"; }
  int Chops() const override { return _sweep.Presses(); }

 private:
  bool _begun = false;
  double _start = 0.0;
  double _seconds = 3.0;
  KnifeSweep _sweep;
};

}  // namespace

std::unique_ptr<StagePlayer> MakeCleanTablePlayer() { return std::make_unique<CleanTablePlayer>(); }

}  // namespace game_main
