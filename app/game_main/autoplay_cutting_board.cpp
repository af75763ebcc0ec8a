// The cutting board's player, through the board's panel: once the panel's hint is up it holds
// near the centre and sweeps, so the joystick vector drives the knife over the board, lifting
// now and then as a player does. The customer's skill sets how far it chops: a careful player
// chops on for the next stars (the whole board ends the cut by itself), a clumsy one stops at
// the first star and presses the panel's button once it has popped in; the board subtracts the
// stars missed. When even the first star (and so the button) does not come within MAX_CHOP_SECONDS
// it leaves the board to the cooking screen's next button. Then it sweeps the pieces off the
// carried board with the knife until the next stage starts, or for at most SWEEP_SECONDS before
// next is pressed.
#include <algorithm>
#include <cmath>

#include "app/game_main/autoplay_knife_sweep.h"
#include "app/game_main/finger.h"
#include "app/game_main/screen_points.h"
#include "app/game_main/stage_player.h"
#include "cutting/cutting_board.h"
#include "cutting/cutting_board_level_stage.h"
#include "cutting/knife.h"
#include "game/level_stage.h"
#include "platform/ui/button.h"
#include "ui/game_screen.h"
#include "ui/panels/ui_level_stages.h"
#include "ui/ui_animated_button_wrapper.h"

namespace game_main {

namespace {

using Phase = CuttingBoardLevelStage::CuttingBoardLevelStageState;

class CuttingBoardPlayer final : public StagePlayer {
 public:
  // The longest chop of one board: the most careful player's patience, and when a player who
  // has not reached the first star gives up.
  static constexpr double MAX_CHOP_SECONDS = 24.0;
  static constexpr double SWEEP_SECONDS = 8.0;
  // How long a cook who has stopped waits for the panel's button to pop in.
  static constexpr double BUTTON_WAIT_SECONDS = 3.0;

  Status Play(const StagePlay& play) override {
    auto* board = dynamic_cast<CuttingBoardLevelStage*>(&play.stage);
    if (!board || board->CurrentState().Value() != LevelBehaviourState::Started) {
      return Status::Done;
    }
    const Knife* knife = board->CuttingBoard() ? board->CuttingBoard()->CurrentKnife() : nullptr;
    const Knife::KnifeBehaviorType mode =
        knife ? knife->CurrentKnifeBehaviorType() : Knife::KnifeBehaviorType::None;
    const Phase phase = board->CurrentStageState().Value();
    if (phase == Phase::Cut && mode == Knife::KnifeBehaviorType::Cut) return Chop(*board, play);
    if (phase == Phase::CleanBoard && mode == Knife::KnifeBehaviorType::Clean) return Sweep(play);
    if (phase == Phase::CleanBoard || _pressedDone) {
      // The board is on its way to the next utensil: lift and wait (a board with nowhere to go
      // is left to the next button).
      if (play.finger.IsDown()) play.finger.Release();
      if (_waitSince < 0.0) _waitSince = play.now;
      if (play.now - _waitSince >= SWEEP_SECONDS && play.nextPressable) return Status::Done;
      _doing = "waiting for the board";
      return Status::Playing;
    }
    return Status::Done;
  }

  const char* Doing() const override { return _doing; }
  int Chops() const override { return _sweep.Presses() + _cleanSweep.Presses(); }

 private:
  Status Chop(CuttingBoardLevelStage& board, const StagePlay& play) {
    auto* panel = PanelOf<UICuttingBoardLevelStage>(play.screen, LevelStageType::CuttingBoardStage);
    const double now = play.now;
    if (!_begun) {
      if (!TapHintShown(panel)) {
        _doing = "waiting for the board's hint";
        return Status::Playing;
      }
      // A finger still held from the screen before presses nothing here.
      if (play.finger.IsDown()) {
        play.finger.Release();
        return Status::Playing;
      }
      _begun = true;
      _chopStart = now;
      // How far this customer's cook chops: the share of the board (0: stop at the first star)
      // and the patience for it.
      const float skill = std::clamp(play.skill, 0.0f, 1.0f);
      _chopTarget = std::clamp((skill - 0.35f) * 1.6f, 0.0f, 1.0f);
      _chopSeconds = 4.0 + (MAX_CHOP_SECONDS - 4.0) * static_cast<double>(skill);
    }
    UIAnimatedButtonWrapper* wrapper = panel ? panel->nextStageButton.Get() : nullptr;
    platform::Button* button = Pressable(wrapper);
    const float progress = board.StageProgress().Value();
    const double chopped = now - _chopStart;
    // The first star brings the button: from then on the cook may stop and wait for it.
    const bool starred = board.IsMinCuttingProgressReached().Value() || button;
    const bool stops = starred && (progress >= _chopTarget || chopped >= _chopSeconds);
    if (stops && _stoppedAt < 0.0) _stoppedAt = now;
    // No star at all, or a button that never comes: the cooking screen's next button.
    const bool givesUp = (!starred && chopped >= MAX_CHOP_SECONDS) ||
                         (stops && !button && now - _stoppedAt >= BUTTON_WAIT_SECONDS);
    if (stops || givesUp) {
      if (play.finger.IsDown()) {
        play.finger.Release();
        return Status::Playing;
      }
      if (button) {
        _doing = "pressing the board's done button";
        if (play.finger.Tap(ScreenPointOf(*button), now)) _pressedDone = true;
        return Status::Playing;
      }
      if (givesUp && play.nextPressable) return Status::Done;
      _doing = "waiting for the board's done button";
      return Status::Playing;
    }
    _doing = "chopping";
    _sweep.Step(play, now - _chopStart);
    return Status::Playing;
  }

  Status Sweep(const StagePlay& play) {
    if (_sweepStart < 0.0) {
      if (play.finger.IsDown()) {
        play.finger.Release();
        return Status::Playing;
      }
      _sweepStart = play.now;
    }
    if (play.now - _sweepStart >= SWEEP_SECONDS && play.nextPressable) return Status::Done;
    _doing = "sweeping the board";
    _cleanSweep.Step(play, play.now - _sweepStart);
    return Status::Playing;
  }

  bool _begun = false;
  bool _pressedDone = false;
  double _chopStart = 0.0;
  double _chopSeconds = 0.0;
  float _chopTarget = 1.0f;
  double _stoppedAt = -1.0;
  double _sweepStart = -1.0;
  double _waitSince = -1.0;
  KnifeSweep _sweep;
  KnifeSweep _cleanSweep;
  const char* _doing = "watching the board";
};

}  // namespace

std::unique_ptr<StagePlayer> MakeCuttingBoardPlayer() {
  return std::make_unique<CuttingBoardPlayer>();
}

}  // namespace game_main
