// The blender's player: once the blender panel's hint is up it holds the finger down over the
// touch area while the blender runs and lets go inside the release window, at a point within it
// that the seed picks; a hasty cook (by the customer's skill) now and then lets go as soon as a
// release counts, before the blend has risen to its level. A release that came too early to
// count is followed by another hold. The level moves on by itself once it completes.
#include <memory>
#include <random>

#include "app/game_main/finger.h"
#include "app/game_main/screen_points.h"
#include "app/game_main/stage_player.h"
#include "platform/scene/component.h"
#include "stages/mixing/blender_level_stage.h"
#include "ui/game_screen.h"
#include "ui/joystick_event_source.h"
#include "ui/panels/ui_level_stages.h"

namespace game_main {

namespace {

class BlenderPlayer final : public StagePlayer {
 public:
  Status Play(const StagePlay& play) override {
    auto* stage = dynamic_cast<BlenderLevelStage*>(&play.stage);
    BlenderController* controller = stage ? stage->Controller() : nullptr;
    if (!stage || !controller) return Status::Done;
    if (!_begun) {
      _begun = true;
      _releaseShare = std::uniform_real_distribution<float>(0.2f, 0.8f)(play.random);
      _hurries = !SkilledChance(play, 0.3, 1.0);
    }
    if (stage->CurrentState().Value() != LevelBehaviourState::Started) {
      if (play.finger.IsDown()) play.finger.Release();
      return Status::Playing;
    }
    ReleaseInTimeEvent& event = controller->ReleaseInTimeEvent();
    const ReleaseInTimeEventDesc& desc = event.ReleaseInTimeEventDesc();
    Finger& finger = play.finger;
    if (!finger.IsDown()) {
      if (!TapHintShown(PanelOf<UIBlenderLevelStage>(play.screen, LevelStageType::BlenderStage))) {
        return Status::Playing;
      }
      auto* area =
          play.screen ? dynamic_cast<platform::Component*>(play.screen->Joystick()) : nullptr;
      finger.Press(FreePointOver(area ? &area->GetGameObject() : nullptr, ScreenCentre()));
      ++_holds;
      _doing = "holding the blender";
      return Status::Playing;
    }
    const float releaseAt = desc.correctTimeDelay + desc.correctTimeDuration * _releaseShare;
    const bool filled = event.CurrentState().Value() == ReleaseInTimeEvent::State::CompleteFilling;
    const bool counts = event.RelativeProgress().Value() > desc.minThreshold + 0.02f;
    if ((_hurries ? counts : event.Timer() >= releaseAt) || filled) {
      finger.Release();
      _doing = "released the blender";
    }
    return Status::Playing;
  }

  const char* Doing() const override { return _doing; }
  int Chops() const override { return _holds; }

 private:
  bool _begun = false;
  float _releaseShare = 0.5f;
  bool _hurries = false;
  int _holds = 0;
  const char* _doing = "waiting for the blender";
};

}  // namespace

std::unique_ptr<StagePlayer> MakeBlenderPlayer() { return std::make_unique<BlenderPlayer>(); }

}  // namespace game_main
