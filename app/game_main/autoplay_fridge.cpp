// The fridge's player: taps, one after another, the containers of the kinds the recipe wants
// (where the camera shows them) until the landed and flying fruit reach the target; a seed
// makes it sometimes tap once more after that (the fridge ignores it). A clumsy cook (by the
// customer's skill) first taps a container of a kind the recipe does not want, which the scales
// then hold against the dish. The fridge moves on by itself once the fruit has landed.
#include <memory>

#include "app/game_main/finger.h"
#include "app/game_main/screen_points.h"
#include "app/game_main/stage_player.h"
#include "game/camera_controller.h"
#include "game/level.h"
#include "game/model/recipe.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "stages/fridge/fridge_level_stage.h"
#include "ui/game_screen.h"

namespace game_main {

namespace {

using platform::Vector2;

class FridgePlayer final : public StagePlayer {
 public:
  static constexpr double TAP_SECONDS = 0.35;

  Status Play(const StagePlay& play) override {
    auto* stage = dynamic_cast<FridgeLevelStage*>(&play.stage);
    IngredientsSpawnController* spawner = stage ? stage->IngredientsSpawnController() : nullptr;
    if (!stage || !spawner || !stage->Fridge()) return Status::Done;
    if (!_begun) {
      _begun = true;
      _extraTap = std::bernoulli_distribution(0.5)(play.random);
      _wrongTap = !SkilledChance(play, 0.3, 1.0);
    }
    if (stage->CurrentState().Value() != LevelBehaviourState::Started) return Status::Playing;
    Finger& finger = play.finger;
    if (finger.IsDown()) {
      finger.Release();
      return Status::Playing;
    }
    if (play.now < _nextTap) return Status::Playing;
    FridgeContainer* target = nullptr;
    if (spawner->CanSpawnIngredients() && _wrongTap) {
      _wrongTap = false;
      target = FirstFilled(*stage, false);
      if (!target) return Status::Playing;
    } else if (spawner->CanSpawnIngredients()) {
      target = FirstFilled(*stage, true);
      if (!target) return Status::Done;  // nothing left to send: let the player move on
    } else if (_extraTap) {
      _extraTap = false;  // one tap too many: the fridge no longer listens
      const std::vector<FridgeContainer*> all = stage->Fridge()->AllContainers();
      target = all.empty() ? nullptr : all.front();
    } else {
      _doing = "waiting for the fruit to land";
      return Status::Playing;
    }
    const Vector2* at = target ? ScreenPointOf(*stage, *target) : nullptr;
    if (!at) return Status::Done;
    finger.Press(*at);
    ++_taps;
    _nextTap = play.now + TAP_SECONDS;
    _doing = "tapping the fridge";
    return Status::Playing;
  }

  const char* Doing() const override { return _doing; }
  int Chops() const override { return _taps; }

 private:
  // The first container that still holds something, of a kind the recipe wants (or does not).
  static FridgeContainer* FirstFilled(const FridgeLevelStage& stage, bool wantedKind) {
    const Recipe* recipe = stage.Recipe();
    if (!recipe) return nullptr;
    for (FridgeContainer* container : stage.Fridge()->AllContainers()) {
      bool wanted = false;
      for (const RecipeIngredientInfo& info : recipe->ingredientInfos) {
        wanted = wanted || (info.isCorrect && info.type == container->IngredientType());
      }
      if (wanted != wantedKind) continue;
      for (const FridgeContainer::CuttableData& data : container->CuttableDatas()) {
        if (data.isAvailable && data.ingredient.Get()) return container;
      }
    }
    return nullptr;
  }

  // Where the camera shows the container's tray; none off screen.
  const Vector2* ScreenPointOf(const FridgeLevelStage& stage, const FridgeContainer& container) {
    Level* level = stage.CachedLevel();
    CameraController* rig = level ? level->CameraController() : nullptr;
    platform::Camera* camera = rig ? rig->CurrentCamera() : nullptr;
    if (!camera) return nullptr;
    const auto* tray = container.GetGameObject().GetComponentInChildren<platform::Collider>();
    const platform::Vector3 world =
        tray ? tray->GetBounds().center : container.GetTransform().Position();
    const platform::Vector3 screen = camera->WorldToScreenPoint(world);
    if (screen.z <= 0.0f) return nullptr;
    _point = Vector2(screen.x, screen.y);
    return &_point;
  }

  bool _begun = false;
  bool _extraTap = false;
  bool _wrongTap = false;
  double _nextTap = 0.0;
  int _taps = 0;
  const char* _doing = "opening the fridge";
  Vector2 _point;
};

}  // namespace

std::unique_ptr<StagePlayer> MakeFridgePlayer() { return std::make_unique<FridgePlayer>(); }

}  // namespace game_main
