/*
 * Ties the start and finish of the stage to the controller that does the dragging. Initialize
 * hands the controller its level, the start moves the camera and only then lets the player's input
 * reach the controller, and the finish cuts the input before releasing what is held.
 */
#include "stages/drag_objects/drag_objects_level_stage.h"

#include "game/player_controller.h"
#include "platform/scene/clone_map.h"
#include "stages/drag_objects/draggable_objects_controller.h"

void DragObjectsLevelStage::RemapReferences(const platform::CloneMap& map) {
  LevelStage::RemapReferences(map);
  // A cloned stage still refers to the source's controller until the map swaps in the clone's own.
  map.RemapInPlace(draggableObjectsController);
}

void DragObjectsLevelStage::Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage,
                                       ILevelStage* prev, ILevelStage* next) {
  LevelStage::Initialize(level, recipe, recipeStage, prev, next);
  _recipeStage = recipeStage;
  if (DraggableObjectsController* controller = draggableObjectsController.Get()) {
    controller->SetLevel(level);
  }
}

void DragObjectsLevelStage::StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) {
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  // The stage may be gone when the camera arrives, so the callback holds a handle and checks it;
  // in that case onFinishCallback is not called either.
  platform::Handle<DragObjectsLevelStage> self = this;
  TranslateCamera(prevStage == nullptr, [self, callback = std::move(onFinishCallback)] {
    DragObjectsLevelStage* stage = self.Get();
    if (!stage) return;
    PlayerController* player = stage->CachedPlayerController();
    if (DraggableObjectsController* controller = stage->draggableObjectsController.Get();
        player && controller) {
      player->AddListeners(std::vector<IInteractable*>{controller});
    }
    if (callback) callback();
  });
}

void DragObjectsLevelStage::FinishStateInternal(LevelStage*, Callback onFinishCallback) {
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  // A held object would otherwise stay kinematic, glued to the plane.
  if (DraggableObjectsController* controller = draggableObjectsController.Get()) {
    controller->ReleaseHeld();
  }
  if (onFinishCallback) onFinishCallback();
}

void DragObjectsLevelStage::ClearStateInternal(Callback onFinishCallback) {
  if (onFinishCallback) onFinishCallback();
}
