// DragObjectsRecipeStage: a recipe step played by the drag-objects stage (no tuning). Registered
// with RegisterDragObjectsRecipeStages before recipes are read.
#pragma once

#include <string>

#include "game/model/recipe_stage.h"

class DragObjectsRecipeStage : public RecipeStage {
 public:
  static constexpr const char* KIND_NAME = "DragObjectsRecipeStage";

  LevelStageType CurrentLevelStageType() const override { return LevelStageType::DragObjects; }
  std::string KindName() const override { return KIND_NAME; }
};

void RegisterDragObjectsRecipeStages();
