/*
 * Runs the blending step of a level. Creation places the home pose and gives the stage its
 * utensil, Initialize picks one preset for the controller, and the start opens input once the
 * camera move calls back. From then on the controller drives the stage through two links: its
 * progress feeds StageProgress, and its completion settles the penalty and moves the level on.
 * Initialize has to come before the start, since without a cached recipe step no penalty is
 * charged.
 */
#include "stages/mixing/blender_level_stage.h"

#include <utility>
#include <vector>

#include "foundation/util/array_extention.h"
#include "game/level.h"
#include "game/player_controller.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "ui/ingame_progress_bar.h"

BlenderLevelStage::BlenderLevelStage(const BlenderLevelStage& other)
    : LevelStage(other),
      ingameProgressBar(other.ingameProgressBar),
      blender(other.blender),
      blenderTransform(other.blenderTransform),
      translateSettings(other.translateSettings),
      additionalTranslateTransform(other.additionalTranslateTransform),
      useBezier(other.useBezier) {}

// Copied handles still name the source's objects; this step points them at the matching objects of
// the clone. A new handle field needs a line here as well as in the copy constructor.
void BlenderLevelStage::RemapReferences(const platform::CloneMap& map) {
  LevelStage::RemapReferences(map);
  map.RemapInPlace(ingameProgressBar);
  map.RemapInPlace(blender);
  map.RemapInPlace(blenderTransform);
  map.RemapInPlace(additionalTranslateTransform);
}

// Looks on the blender's own object, so the controller must sit beside the Blender component. Null
// when either is absent.
BlenderController* BlenderLevelStage::Controller() const {
  ::Blender* own = blender.Get();
  return own ? own->GetGameObject().GetComponent<BlenderController>() : nullptr;
}

void BlenderLevelStage::OnCreate() {
  LevelStage::OnCreate();
  ::Blender* own = blender.Get();
  if (!own) {
    platform::LogError(GetGameObject().Name(), ": blender stage without a blender");
  } else {
    // A container that was already set wins over the blender.
    if (!TablewareContainer()) SetTablewareContainer(own);
    if (platform::Transform* home = blenderTransform.Get()) {
      // The blender's defaultTransform, when set, decides the home pose; otherwise its current
      // transform does.
      const platform::Transform* anchor = own->defaultTransform.Get();
      if (!anchor) anchor = &own->GetTransform();
      home->SetPositionAndRotation(anchor->Position(), anchor->Rotation());
    }
    // A curved trip brings the blender home itself; a straight one leaves the lift to it.
    own->SetMovesAfterUnload(!useBezier);
    if (!Controller()) platform::LogError(GetGameObject().Name(), ": blender without a controller");
  }
  if (IngameProgressBar* bar = ingameProgressBar.Get()) bar->Hide(true, true);
}

void BlenderLevelStage::OnRemove() {
  _progressSubscription.Dispose();
  LevelStage::OnRemove();
}

void BlenderLevelStage::Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage,
                                   ILevelStage* prev, ILevelStage* next) {
  LevelStage::Initialize(level, recipe, recipeStage, prev, next);
  _cachedBlenderRecipeStage = dynamic_cast<BlenderRecipeStage*>(recipeStage);
  // Stays at its defaults when the recipe step is of another type or has no presets, so the
  // controller is still initialized after the error is logged.
  ReleaseInTimeEventDesc desc;
  if (!_cachedBlenderRecipeStage) {
    platform::LogError(GetGameObject().Name(), ": blender stage without a blender recipe step");
  } else if (_cachedBlenderRecipeStage->releaseInTimeEvents.releaseInTimeEventsPresets.empty()) {
    platform::LogError(GetGameObject().Name(), ": blender recipe step without presets");
  } else {
    desc = ArrayExtention::RandomObject(
        _cachedBlenderRecipeStage->releaseInTimeEvents.releaseInTimeEventsPresets);
  }
  if (BlenderController* controller = Controller()) {
    controller->SetProgressBar(ingameProgressBar.Get());
    controller->SetReleaseInTimeEvent(desc);
  }
}

void BlenderLevelStage::StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) {
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  if (::Blender* own = blender.Get()) {
    own->SetObjectsDrag();
    own->SetState(TablewareContainerState::Default);
  }
  // The callbacks below can outlive the stage, so they hold a handle and look it up again instead
  // of keeping this.
  platform::Handle<BlenderLevelStage> self(this);
  // The camera move is told whether this is the first stage, which is the case when there is no
  // previous one.
  TranslateCamera(prevStage == nullptr, [self, callback = std::move(onFinishCallback)] {
    BlenderLevelStage* stage = self.Get();
    if (!stage) return;
    if (callback) callback();
    ::Blender* own = stage->blender.Get();
    if (own && own->LiquidController()) own->LiquidController()->Activate();
    BlenderController* controller = stage->Controller();
    if (!controller) return;
    // Input opens only here, after the camera callback, so a press during the move does not reach
    // the blender.
    if (PlayerController* player = stage->CachedPlayerController()) {
      player->AddListeners(std::vector<IInteractable*>{controller});
    }
    stage->_progressSubscription.Dispose();
    stage->_progressSubscription =
        controller->ReleaseInTimeEvent().RelativeCurvedProgress().Subscribe([self](const float& p) {
          if (BlenderLevelStage* live = self.Get()) live->StageProgress().SetValue(p);
        });
    controller->OnBlendComplete().Add(*stage, [self] {
      if (BlenderLevelStage* live = self.Get()) live->OnBlendComplete();
    });
  });
}

void BlenderLevelStage::OnBlendComplete() {
  // StageProgress stops following the event here and keeps its last value.
  _progressSubscription.Dispose();
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  ::Blender* own = blender.Get();
  Level* level = CachedLevel();
  LiquidController* liquid = own ? own->LiquidController() : nullptr;
  if (liquid && level && _cachedBlenderRecipeStage) {
    // A result of 1 with a penalty of 0.25 drops to 0.75. The check needs the liquid, the level
    // and the recipe step; without one of them the result stays as it is.
    if (!own->IsFillCorrect()) {
      level->SetLevelResult(level->LevelResult() - _cachedBlenderRecipeStage->MisconductPenalty());
    }
  }
  // Only the current stage may advance the level, so a completion that arrives after the level has
  // moved on does not skip a stage.
  if (level && level->CurrentLevelStage().Value().Get() == this) level->StartNextStage();
}

void BlenderLevelStage::FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) {
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  ::Blender* own = blender.Get();
  if (own) {
    // Deactivated before the hand-over and on the early return as well, so both ways out leave the
    // liquid inactive.
    if (own->LiquidController()) own->LiquidController()->Deactivate();
    own->SetObjectsDrag();
  }
  ::TablewareContainer* receiving = nextStage ? nextStage->TablewareContainer() : nullptr;
  if (!receiving || !own) {
    // Nothing to pour into: the finish must not wait for a hand-over that never comes.
    if (nextStage && !receiving) {
      platform::LogWarning(GetGameObject().Name(), ": the stage after the blender has no utensil");
    }
    if (onFinishCallback) onFinishCallback();
    return;
  }
  // A straight trip leaves the blender where the hand-over left it.
  HandOverUtensil(*nextStage, *own, *receiving, blenderTransform, additionalTranslateTransform,
                  translateSettings, useBezier, useBezier, std::move(onFinishCallback));
}

void BlenderLevelStage::ClearStateInternal(Callback onFinishCallback) {
  if (onFinishCallback) onFinishCallback();
}
