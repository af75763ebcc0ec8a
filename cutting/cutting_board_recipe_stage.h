// CuttingBoardRecipeStage: the recipe step played on the cutting board: which ingredients lie on
// it and how often each is meant to be cut. Register the kind once at start-up
// (RegisterCuttingRecipeStages) before recipes are read.
#pragma once

#include <string>
#include <vector>

#include "game/model/game_types.h"
#include "game/model/recipe_stage.h"

class CuttingBoardRecipeStage : public RecipeStage {
 public:
  static constexpr const char* KIND_NAME = "CuttingBoardRecipeStage";

  struct IngredientInfo {
    ::IngredientType ingredientType = ::IngredientType::None;
    int count = 1;
    int cutCount = 0;
    float minPartSize = 0.1f;
    float minMass = 1.0f;
    float progressCutGrowCoefficient = 1.0f;
  };

  std::vector<IngredientInfo> ingredientsInfos;

  const std::vector<IngredientInfo>& IngredientsInfos() const { return ingredientsInfos; }
  // Sum of count × cutCount.
  int CutCount() const;

  LevelStageType CurrentLevelStageType() const override {
    return LevelStageType::CuttingBoardStage;
  }
  std::string KindName() const override { return KIND_NAME; }
  void ReadJson(const platform::Json& json) override;
  void WriteJson(platform::Json& json) const override;
};

void RegisterCuttingRecipeStages();
