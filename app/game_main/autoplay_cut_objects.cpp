// The cut-objects stage's player: sweeps the knife over the food until the stage completes by
// itself, or for at most MAX_SECONDS, then it is done.
#include "app/game_main/autoplay_knife_sweep.h"
#include "app/game_main/finger.h"
#include "app/game_main/stage_player.h"
#include "cutting/cut_with_knife_objects_level_stage.h"
#include "cutting/knife.h"

namespace game_main {

namespace {

class CutObjectsPlayer final : public StagePlayer {
 public:
  static constexpr double MAX_SECONDS = 15.0;

  Status Play(const StagePlay& play) override {
    auto* stage = dynamic_cast<CutWithKnifeObjectsLevelStage*>(&play.stage);
    const Knife* knife = stage ? stage->knife.Get() : nullptr;
    if (!stage || !knife || stage->CurrentState().Value() != LevelBehaviourState::Started ||
        knife->CurrentKnifeBehaviorType() != Knife::KnifeBehaviorType::Cut) {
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
    }
    if (play.now - _start >= MAX_SECONDS && play.nextPressable) return Status::Done;
    _sweep.Step(play, play.now - _start);
    return Status::Playing;
  }
  const char* Doing() const override { return "cutting on the counter"; }
  int Chops() const override { return _sweep.Presses(); }

 private:
  bool _begun = false;
  double _start = 0.0;
  KnifeSweep _sweep;
};

}  // namespace

std::unique_ptr<StagePlayer> MakeCutObjectsPlayer() { return std::make_unique<CutObjectsPlayer>(); }

}  // namespace game_main
