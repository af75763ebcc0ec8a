// The recipe steps served on a plate: the plate, pie-plate and bowl stages have no tuning of
// their own; the put-on-plate step carries a stage duration that the stage itself ignores (it
// uses its own levelStageDuration).
//
// Call RegisterServingRecipeStages once at start-up (before recipes are read) so design data
// can name these kinds.
#pragma once

#include <string>

#include "game/model/recipe_stage.h"

class PlateRecipeStage : public RecipeStage {
 public:
  LevelStageType CurrentLevelStageType() const override { return LevelStageType::PlateStage; }
  std::string KindName() const override { return "PlateRecipeStage"; }
};

class PiePlateRecipeStage : public RecipeStage {
 public:
  LevelStageType CurrentLevelStageType() const override { return LevelStageType::PiePlate; }
  std::string KindName() const override { return "PiePlateRecipeStage"; }
};

class BowlRecipeStage : public RecipeStage {
 public:
  LevelStageType CurrentLevelStageType() const override { return LevelStageType::Bowl; }
  std::string KindName() const override { return "BowlRecipeStage"; }
};

class PutOnThePlate : public RecipeStage {
 public:
  // Design data only; nothing reads it.
  float stageDuration = 0.0f;

  LevelStageType CurrentLevelStageType() const override { return LevelStageType::PutOnPlate; }
  std::string KindName() const override { return "PutOnThePlate"; }
  void ReadJson(const platform::Json& json) override;
  void WriteJson(platform::Json& json) const override;
};

// Registers the four kinds by their kind names.
void RegisterServingRecipeStages();
