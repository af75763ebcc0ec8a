// The recipe steps of the two free knife stages: CutObjectsRecipeStage (cut-objects stage; its
// tuning is carried as data and not read) and FillPanRecipeStage (clean-table stage; no fields).
// Registered with the cutting kinds (RegisterCuttingRecipeStages).
#pragma once

#include <string>

#include "game/model/recipe_stage.h"

class CutObjectsRecipeStage : public RecipeStage {
 public:
  static constexpr const char* KIND_NAME = "CutObjectsRecipeStage";

  int cutCount = 10;
  float minPartsSize = 0.1f;
  float minPartsMass = 1.0f;

  int CutCount() const { return cutCount; }
  float MinPartsSize() const { return minPartsSize; }
  float MinPartsMass() const { return minPartsMass; }

  LevelStageType CurrentLevelStageType() const override { return LevelStageType::CutObjects; }
  std::string KindName() const override { return KIND_NAME; }
  void ReadJson(const platform::Json& json) override;
  void WriteJson(platform::Json& json) const override;
};

class FillPanRecipeStage : public RecipeStage {
 public:
  static constexpr const char* KIND_NAME = "FillPanRecipeStage";

  LevelStageType CurrentLevelStageType() const override { return LevelStageType::CleanTable; }
  std::string KindName() const override { return KIND_NAME; }
};
