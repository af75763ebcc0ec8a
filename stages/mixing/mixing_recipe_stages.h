// The recipe steps of the drinks: the glass's (authored look and timing that no stage reads).
//
// Call RegisterMixingRecipeStages once at start-up (before recipes are read) so design data can
// name these kinds.
#pragma once

#include <string>

#include "game/model/recipe_stage.h"
#include "platform/math/color.h"

class GlassRecipeStage : public RecipeStage {
 public:
  static constexpr const char* KIND_NAME = "GlassRecipeStage";

  // Design data only.
  platform::Color resultBlendColor{1.0f, 1.0f, 1.0f, 1.0f};
  float resultBlendTransparency = 0.0f;
  float blendSeconds = 4.0f;

  LevelStageType CurrentLevelStageType() const override { return LevelStageType::Glass; }
  std::string KindName() const override { return KIND_NAME; }
  void ReadJson(const platform::Json& json) override;
  void WriteJson(platform::Json& json) const override;
};

void RegisterMixingRecipeStages();
