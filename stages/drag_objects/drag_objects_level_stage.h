// DragObjectsLevelStage: the player lifts objects off the counter and moves them around (the
// DraggableObjectsController). No goal, progress or penalty; it ends only when the level is
// asked to go on by other means, and its finish drops whatever the finger still holds.
#pragma once

#include "game/level_stage.h"
#include "platform/scene/handle.h"

class DraggableObjectsController;

class DragObjectsLevelStage : public LevelStage {
  PLATFORM_COMPONENT(DragObjectsLevelStage)

 public:
  DragObjectsLevelStage() = default;
  // Design data only.
  DragObjectsLevelStage(const DragObjectsLevelStage& other)
      : LevelStage(other), draggableObjectsController(other.draggableObjectsController) {}

  platform::Handle<DraggableObjectsController> draggableObjectsController;

  LevelStageType StageType() const override { return LevelStageType::DragObjects; }
  ::RecipeStage* RecipeStage() const override { return _recipeStage; }

  void Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage, ILevelStage* prev,
                  ILevelStage* next) override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  void StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) override;
  void FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) override;
  void ClearStateInternal(Callback onFinishCallback) override;

 private:
  ::RecipeStage* _recipeStage = nullptr;
};
