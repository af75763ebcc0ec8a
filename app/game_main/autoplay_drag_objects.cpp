// The drag-objects stage's player: once the panel's hint is up it presses on one of the stage's
// objects where the camera shows it, drags it about for a moment and lets go, twice (other
// objects when there are), then it is done and next is pressed.
#include <cmath>
#include <random>
#include <vector>

#include "app/game_main/finger.h"
#include "app/game_main/screen_points.h"
#include "app/game_main/stage_player.h"
#include "game/camera_controller.h"
#include "game/level.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "stages/drag_objects/drag_objects_level_stage.h"
#include "stages/drag_objects/draggable.h"
#include "ui/panels/ui_level_stages.h"

namespace game_main {

namespace {

using platform::Vector2;

class DragObjectsPlayer final : public StagePlayer {
 public:
  static constexpr int DRAGS = 2;
  static constexpr double DRAG_SECONDS = 1.2;

  Status Play(const StagePlay& play) override {
    auto* stage = dynamic_cast<DragObjectsLevelStage*>(&play.stage);
    if (!stage || stage->CurrentState().Value() != LevelBehaviourState::Started) {
      return Status::Done;
    }
    Finger& finger = play.finger;
    if (!_begun) {
      _begun = true;
      // A finger still held from the stage before presses nothing here.
      if (finger.IsDown()) {
        finger.Release();
        return Status::Playing;
      }
    }
    if (finger.IsDown()) {
      const double t = play.now - _pressedAt;
      if (t >= DRAG_SECONDS) {
        finger.Release();
        ++_drags;
        return Status::Playing;
      }
      const float r = 60.0f * static_cast<float>(t / DRAG_SECONDS);
      finger.MoveTo(Vector2{_grip.x + r * static_cast<float>(std::cos(t * 3.0)),
                            _grip.y + r * static_cast<float>(std::sin(t * 3.0))});
      return Status::Playing;
    }
    if (_drags >= DRAGS) return Status::Done;
    if (!TapHintShown(PanelOf<UIDragObjectsLevelStage>(play.screen, LevelStageType::DragObjects))) {
      return Status::Playing;  // the panel's hint first
    }
    Level* level = stage->CachedLevel();
    const CameraController* rig = level ? level->CameraController() : nullptr;
    const platform::Camera* camera = rig ? rig->CurrentCamera() : nullptr;
    std::vector<Draggable*> objects =
        stage->GetGameObject().GetComponentsInChildren<Draggable>(false);
    if (!camera || objects.empty()) return Status::Done;
    std::uniform_int_distribution<std::size_t> pick(0, objects.size() - 1);
    const platform::Vector3 p =
        camera->WorldToScreenPoint(objects[pick(play.random)]->GetTransform().Position());
    _grip = {p.x, p.y};
    finger.Press(_grip);
    _pressedAt = play.now;
    return Status::Playing;
  }
  const char* Doing() const override { return "moving things on the counter"; }
  int Chops() const override { return _drags; }

 private:
  bool _begun = false;
  Vector2 _grip;
  double _pressedAt = 0.0;
  int _drags = 0;
};

}  // namespace

std::unique_ptr<StagePlayer> MakeDragObjectsPlayer() {
  return std::make_unique<DragObjectsPlayer>();
}

}  // namespace game_main
