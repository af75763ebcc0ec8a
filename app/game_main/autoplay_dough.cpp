// The dough stage's player: once the panel's hint is up it holds the piping bag down over the cake
// pan and circles it, so the dough spreads, until the bag is empty and the stage moves on by
// itself.
#include <cmath>

#include "app/game_main/finger.h"
#include "app/game_main/screen_points.h"
#include "app/game_main/stage_player.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "stages/dough/dough_level_stage.h"
#include "ui/game_screen.h"
#include "ui/joystick_event_source.h"
#include "ui/panels/ui_level_stages.h"

namespace game_main {

namespace {

using platform::Vector2;

class DoughPlayer final : public StagePlayer {
 public:
  Status Play(const StagePlay& play) override {
    auto* stage = dynamic_cast<DoughLevelStage*>(&play.stage);
    if (!stage || stage->CurrentState().Value() != LevelBehaviourState::Started) {
      return Status::Done;
    }
    Finger& finger = play.finger;
    const Vector2 centre = ScreenCentre();
    if (!_begun) {
      _begun = true;
      // A finger still held from the stage before presses nothing here.
      if (finger.IsDown()) {
        finger.Release();
        return Status::Playing;
      }
    }
    if (!finger.IsDown()) {
      if (!TapHintShown(PanelOf<UIDoughLevelStage>(play.screen, LevelStageType::Dough))) {
        return Status::Playing;  // the panel's "hold to pour" first
      }
      auto* area =
          play.screen ? dynamic_cast<platform::Component*>(play.screen->Joystick()) : nullptr;
      finger.Press(FreePointOver(area ? &area->GetGameObject() : nullptr, centre));
      _start = play.now;
      ++_presses;
      return Status::Playing;
    }
    const double t = play.now - _start;
    const float r = centre.x * 0.25f;
    finger.MoveTo(Vector2{finger.Position().x + r * 0.02f * static_cast<float>(std::cos(t * 2.5)),
                          finger.Position().y + r * 0.02f * static_cast<float>(std::sin(t * 2.5))});
    return Status::Playing;
  }
  const char* Doing() const override { return "pouring dough"; }
  int Chops() const override { return _presses; }

 private:
  bool _begun = false;
  double _start = 0.0;
  int _presses = 0;
};

}  // namespace

std::unique_ptr<StagePlayer> MakeDoughPlayer() { return std::make_unique<DoughPlayer>(); }

}  // namespace game_main
