// The recipe steps of pies: DoughRecipeStage (how many drops the bag holds; at least 1, a lower
// value in design data is refused with a logged error and the default kept) and
// BakerRecipeStage (the oven's release-in-time presets; its penalty is misconductPenalty).
// Register both once at start-up (RegisterDoughRecipeStages) before recipes are read.
#pragma once

#include <string>

#include "game/model/recipe_stage.h"

class DoughRecipeStage : public RecipeStage {
 public:
  static constexpr const char* KIND_NAME = "DoughRecipeStage";
  static constexpr int DEFAULT_DROPS_COUNT = 100;

  int dropsCount = DEFAULT_DROPS_COUNT;

  int DropsCount() const { return dropsCount; }
  LevelStageType CurrentLevelStageType() const override { return LevelStageType::Dough; }
  std::string KindName() const override { return KIND_NAME; }
  void ReadJson(const platform::Json& json) override;
  void WriteJson(platform::Json& json) const override;
};

void RegisterDoughRecipeStages();
