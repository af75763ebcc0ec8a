// The oven's player: once the oven panel's hint is up it holds the finger down while the bar
// fills and lets go when the fill reaches a point the seed picks around the middle of the
// window: the less skilled the customer's cook, the wider it strays, so now and then too early
// or too late.
#include <random>

#include "app/game_main/finger.h"
#include "app/game_main/screen_points.h"
#include "app/game_main/stage_player.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "stages/dough/baker.h"
#include "stages/dough/baker_controller_strategy.h"
#include "stages/dough/baker_level_stage.h"
#include "ui/game_screen.h"
#include "ui/joystick_event_source.h"
#include "ui/panels/ui_level_stages.h"

namespace game_main {

namespace {

class BakerPlayer final : public StagePlayer {
 public:
  Status Play(const StagePlay& play) override {
    auto* stage = dynamic_cast<BakerLevelStage*>(&play.stage);
    Baker* oven = stage ? stage->Baker() : nullptr;
    auto* strategy = oven ? oven->GetGameObject().GetComponent<BakerControllerStrategy>() : nullptr;
    if (!stage || !strategy || stage->CurrentState().Value() != LevelBehaviourState::Started ||
        !strategy->IsInteracted()) {
      return Status::Done;
    }
    ReleaseInTimeEvent& event = strategy->ReleaseInTimeEvent();
    if (!_picked) {
      _picked = true;
      // A finger still held from the stage before presses nothing here.
      if (play.finger.IsDown()) {
        play.finger.Release();
        return Status::Playing;
      }
      // Where in the window (0..1 of it) or beside it to let go.
      const float spread = 0.35f + 0.9f * (1.0f - play.skill);
      std::uniform_real_distribution<float> at(0.5f - spread, 0.5f + spread);
      const float start = event.RelativeCurvedCorrectTimeDelay();
      const float end = event.RelativeCurvedCorrectTimeDuration();
      _releaseAt = start + (end - start) * at(play.random);
      const float floor = event.ReleaseInTimeEventDesc().minThreshold + 0.02f;
      if (_releaseAt < floor) _releaseAt = floor;
      if (_releaseAt > 1.0f) _releaseAt = 1.0f;
    }
    Finger& finger = play.finger;
    if (!finger.IsDown()) {
      if (!TapHintShown(PanelOf<UIBakerLevelStage>(play.screen, LevelStageType::Baker))) {
        return Status::Playing;
      }
      auto* area =
          play.screen ? dynamic_cast<platform::Component*>(play.screen->Joystick()) : nullptr;
      finger.Press(FreePointOver(area ? &area->GetGameObject() : nullptr, ScreenCentre()));
      ++_presses;
      return Status::Playing;
    }
    if (event.RelativeProgress().Value() >= _releaseAt) finger.Release();
    return Status::Playing;
  }
  const char* Doing() const override { return "baking"; }
  int Chops() const override { return _presses; }

 private:
  bool _picked = false;
  float _releaseAt = 0.5f;
  int _presses = 0;
};

}  // namespace

std::unique_ptr<StagePlayer> MakeBakerPlayer() { return std::make_unique<BakerPlayer>(); }

}  // namespace game_main
