/*
 * Runs the glass stage as a chain of callbacks. The start settles the drags, resets the glass and
 * moves the camera; the camera's arrival sets a one-shot timer, and the timer asks the level to
 * move on. The finish settles the drags again and passes the glass, the next utensil and the
 * finish callback to HandOverUtensil. Initialize must run before RecipeStage() can return a step.
 */
#include "stages/mixing/glass_level_stage.h"

#include <utility>
#include <vector>

#include "game/level.h"
#include "game/player_controller.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/timers.h"

// The copied handles still point at the source's objects until RemapReferences runs. The cached
// recipe step stays null until Initialize.
GlassLevelStage::GlassLevelStage(const GlassLevelStage& other)
    : LevelStage(other),
      glass(other.glass),
      glassTransform(other.glassTransform),
      translateSettings(other.translateSettings),
      additionalTranslateTransform(other.additionalTranslateTransform),
      useBezier(other.useBezier),
      levelStageDuration(other.levelStageDuration) {}

void GlassLevelStage::RemapReferences(const platform::CloneMap& map) {
  LevelStage::RemapReferences(map);
  map.RemapInPlace(glass);
  map.RemapInPlace(glassTransform);
  map.RemapInPlace(additionalTranslateTransform);
}

void GlassLevelStage::OnCreate() {
  LevelStage::OnCreate();
  ::Glass* own = glass.Get();
  if (!own) {
    platform::LogError(GetGameObject().Name(), ": glass stage without a glass");
    return;
  }
  // A container that is already set wins; the glass is just the fallback.
  if (!TablewareContainer()) SetTablewareContainer(own);
  if (platform::Transform* home = glassTransform.Get()) {
    const platform::Transform* anchor = own->defaultTransform.Get();
    // Without a defaultTransform the glass's own pose serves as home.
    if (!anchor) anchor = &own->GetTransform();
    home->SetPositionAndRotation(anchor->Position(), anchor->Rotation());
  }
}

void GlassLevelStage::Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage,
                                 ILevelStage* prev, ILevelStage* next) {
  LevelStage::Initialize(level, recipe, recipeStage, prev, next);
  _cachedGlassRecipeStage = dynamic_cast<GlassRecipeStage*>(recipeStage);
}

void GlassLevelStage::StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) {
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  if (::Glass* own = glass.Get()) {
    own->SetObjectsDrag();
    own->SetState(TablewareContainerState::Default);
  }
  // The trip and the timer can outlive the stage, so both closures hold a handle and look it up
  // again. If the stage is gone when the camera arrives, the start callback is dropped too.
  platform::Handle<GlassLevelStage> self(this);
  TranslateCamera(prevStage == nullptr, [self, callback = std::move(onFinishCallback)] {
    GlassLevelStage* stage = self.Get();
    if (!stage) return;
    stage->Track(platform::Timers::Once(stage, stage->levelStageDuration, [self] {
      if (GlassLevelStage* live = self.Get()) live->OnStageTimer();
    }));
    if (callback) callback();
  });
}

void GlassLevelStage::OnStageTimer() {
  Level* level = CachedLevel();
  // The level may have moved on while the timer ran; without this test the late timer would cut
  // the following stage short.
  if (!level || level->CurrentLevelStage().Value().Get() != this) return;
  level->StartNextStage();
}

void GlassLevelStage::FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) {
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  ::Glass* own = glass.Get();
  if (own) own->SetObjectsDrag();
  ::TablewareContainer* receiving = nextStage ? nextStage->TablewareContainer() : nullptr;
  if (!receiving || !own) {
    // Nothing to hand over to: the finish must not wait for a hand-over that never comes.
    if (nextStage && !receiving) {
      platform::LogWarning(GetGameObject().Name(), ": the stage after the glass has no utensil");
    }
    if (onFinishCallback) onFinishCallback();
    return;
  }
  // The callback moves into the hand-over, so nothing after this line may call it.
  HandOverUtensil(*nextStage, *own, *receiving, glassTransform, additionalTranslateTransform,
                  translateSettings, useBezier, true, std::move(onFinishCallback));
}

void GlassLevelStage::ClearStateInternal(Callback onFinishCallback) {
  if (onFinishCallback) onFinishCallback();
}
