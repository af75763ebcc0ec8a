/*
 * Shows the plate for a set time and then passes its food on. Creation fixes the stage's utensil
 * and the home pose; the start settles the food, moves the camera and sets a timer once the camera
 * calls back; the timer asks the level for its next stage, and the finish hands the contents over.
 * The delayed callbacks reach the stage through a handle, because it may be gone by the time they
 * run.
 */
#include "stages/serving/plate_level_stage.h"

#include <utility>
#include <vector>

#include "game/level.h"
#include "game/player_controller.h"
#include "platform/log/log.h"
#include "platform/scene/timers.h"

// _recipeStage is left out because it belongs to one run; Initialize sets it on the copy.
PlateLevelStageBase::PlateLevelStageBase(const PlateLevelStageBase& other)
    : LevelStage(other),
      plate(other.plate),
      plateTransform(other.plateTransform),
      translateSettings(other.translateSettings),
      levelStageDuration(other.levelStageDuration),
      additionalTranslateTransform(other.additionalTranslateTransform),
      useBezier(other.useBezier) {}

void PlateLevelStageBase::RemapReferences(const platform::CloneMap& map) {
  LevelStage::RemapReferences(map);
  map.RemapInPlace(plate);
  map.RemapInPlace(plateTransform);
  map.RemapInPlace(additionalTranslateTransform);
}

void PlateLevelStageBase::OnCreate() {
  LevelStage::OnCreate();
  ::Plate* ownPlate = plate.Get();
  if (!ownPlate) {
    platform::LogError(GetGameObject().Name(), ": plate stage without a plate");
    return;
  }
  // A utensil that is already set is kept; the plate only fills the gap.
  if (!TablewareContainer()) SetTablewareContainer(ownPlate);
  if (platform::Transform* home = plateTransform.Get()) {
    // The pose of the anchor the return move drives (the plate's default transform).
    const platform::Transform* anchor = ownPlate->defaultTransform.Get();
    if (!anchor) anchor = &ownPlate->GetTransform();
    // The home transform moves to the plate, not the plate to it, so wherever the plate stands at
    // creation is where it later returns.
    home->SetPositionAndRotation(anchor->Position(), anchor->Rotation());
  } else {
    platform::LogWarning(GetGameObject().Name(), ": plate stage without a home transform");
  }
}

void PlateLevelStageBase::Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage,
                                     ILevelStage* prev, ILevelStage* next) {
  LevelStage::Initialize(level, recipe, recipeStage, prev, next);
  _recipeStage = recipeStage;
}

void PlateLevelStageBase::StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) {
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  if (::Plate* ownPlate = plate.Get()) {
    ownPlate->SetObjectsDrag();
    ownPlate->PlayCompleteParticleSystem();
  }
  platform::Handle<PlateLevelStageBase> self(this);
  // The first argument is true when no stage came before, as at the start of a level.
  TranslateCamera(prevStage == nullptr, [self, callback = std::move(onFinishCallback)] {
    PlateLevelStageBase* stage = self.Get();
    if (!stage) return;
    (void)platform::Timers::Once(stage, stage->levelStageDuration, [self] {
      if (PlateLevelStageBase* live = self.Get()) live->OnStageTimer();
    });
    if (callback) callback();
  });
}

void PlateLevelStageBase::OnStageTimer() {
  Level* level = CachedLevel();
  // The level may have moved on before the timer fires; without this check the timer would end a
  // stage that is not its own.
  if (!level || level->CurrentLevelStage().Value().Get() != this) return;
  level->StartNextStage();
}

void PlateLevelStageBase::FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) {
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  ::Plate* ownPlate = plate.Get();
  if (ownPlate) ownPlate->SetObjectsDrag();

  ::TablewareContainer* receiving = nextStage ? nextStage->TablewareContainer() : nullptr;
  // A missing next stage is a normal end of the level, while a next stage without a plate here is
  // bad design data, so only the latter logs an error.
  if (!receiving || !ownPlate) {
    // Nothing to hand over to: the finish must not wait for a hand-over that never comes.
    if (nextStage && !ownPlate) {
      platform::LogError(GetGameObject().Name(), ": plate stage without a plate to hand over");
    }
    if (onFinishCallback) onFinishCallback();
    return;
  }

  // The callback moves into the hand-over, so this function must not call it as well.
  HandOverUtensil(*nextStage, *ownPlate, *receiving, plateTransform, additionalTranslateTransform,
                  translateSettings, useBezier, true, std::move(onFinishCallback));
}

void PlateLevelStageBase::ClearStateInternal(Callback onFinishCallback) {
  // There is nothing to clear, but the caller still needs its callback.
  if (onFinishCallback) onFinishCallback();
}
