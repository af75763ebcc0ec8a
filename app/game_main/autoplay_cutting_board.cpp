// The cutting board's player: holds near the centre and sweeps, so the joystick vector drives
// the knife over the board, lifting now and then as a player does. A seed picks how much it
// chops (half, three quarters or all of the board, within 6 to 20 s) before it is done.
#include <cmath>

#include "app/game_main/finger.h"
#include "app/game_main/screen_points.h"
#include "app/game_main/stage_player.h"
#include "cutting/cutting_board.h"
#include "cutting/cutting_board_level_stage.h"
#include "cutting/knife.h"
#include "game/level_stage.h"
#include "platform/scene/component.h"
#include "ui/game_screen.h"
#include "ui/joystick_event_source.h"

namespace game_main {

namespace {

using platform::Vector2;
using Phase = CuttingBoardLevelStage::CuttingBoardLevelStageState;

class CuttingBoardPlayer final : public StagePlayer {
 public:
  // The longest chop of one board; the player is done after that at the latest.
  static constexpr double MAX_CHOP_SECONDS = 20.0;
  // One chopping press lasts this long, then the finger lifts for a moment.
  static constexpr double HOLD_SECONDS = 1.5;
  static constexpr double LIFT_SECONDS = 0.15;

  Status Play(const StagePlay& play) override {
    auto* board = dynamic_cast<CuttingBoardLevelStage*>(&play.stage);
    if (!board) return Status::Done;
    const double now = play.now;
    if (!_begun) {
      // How much this player chops before it is done.
      _begun = true;
      _chopStart = now;
      std::uniform_real_distribution<double> seconds(6.0, MAX_CHOP_SECONDS);
      _chopSeconds = seconds(play.random);
      std::uniform_int_distribution<int> target(0, 3);
      const float targets[] = {0.5f, 0.75f, 1.0f, 1.0f};
      _chopTarget = targets[target(play.random)];
    }
    const Knife* knife = board->CuttingBoard() ? board->CuttingBoard()->CurrentKnife() : nullptr;
    const bool cutting = board->CurrentStageState().Value() == Phase::Cut &&
                         board->CurrentState().Value() == LevelBehaviourState::Started && knife &&
                         knife->CurrentKnifeBehaviorType() == Knife::KnifeBehaviorType::Cut;
    if (!cutting) return Status::Done;
    const float progress = board->StageProgress().Value();
    const bool enough = progress >= _chopTarget || now - _chopStart >= _chopSeconds;
    if (enough && play.nextPressable) return Status::Done;

    Finger& finger = play.finger;
    const Vector2 centre = ScreenCentre();
    const double t = now - _chopStart;
    const float reach = centre.x * 0.45f;
    const Vector2 at{centre.x + reach * static_cast<float>(std::sin(t * 2.2)),
                     centre.y + reach * 0.5f * static_cast<float>(std::sin(t * 0.7))};
    if (!finger.IsDown()) {
      if (now < _nextPress) return Status::Playing;
      // Press where the touch area itself is hit, then sweep over the middle: the area keeps
      // the press and receives every drag.
      auto* area =
          play.screen ? dynamic_cast<platform::Component*>(play.screen->Joystick()) : nullptr;
      finger.Press(FreePointOver(area ? &area->GetGameObject() : nullptr, centre));
      _pressedAt = now;
      ++_chops;
    } else if (now - _pressedAt >= HOLD_SECONDS) {
      // Lift now and then; a press the knife missed starts over.
      finger.Release();
      _nextPress = now + LIFT_SECONDS;
    } else {
      finger.MoveTo(at);
    }
    return Status::Playing;
  }

  const char* Doing() const override { return "chopping"; }
  int Chops() const override { return _chops; }

 private:
  bool _begun = false;
  double _chopStart = 0.0;
  double _chopSeconds = 0.0;
  float _chopTarget = 1.0f;
  double _pressedAt = 0.0;
  double _nextPress = 0.0;
  int _chops = 0;
};

}  // namespace

std::unique_ptr<StagePlayer> MakeCuttingBoardPlayer() {
  return std::make_unique<CuttingBoardPlayer>();
}

}  // namespace game_main
