// The recipe steps of the drinks: the blender's (the release-in-time presets its stage draws
// from; its penalty is the base's misconductPenalty) and the glass's (authored look and timing
// that no stage reads).
//
// Call RegisterMixingRecipeStages once at start-up (before recipes are read) so design data can
// name these kinds.
#pragma once

#include <string>

#include "game/model/recipe_stage.h"
#include "game/model/release_in_time_event.h"
#include "platform/math/color.h"

class BlenderRecipeStage : public RecipeStage {
 public:
  static constexpr const char* KIND_NAME = "BlenderRecipeStage";

  // Authored look that no operation reads: the drink's colour comes from the pieces.
  platform::Color resultBlendColor{1.0f, 1.0f, 1.0f, 1.0f};
  float resultBlendTransparency = 0.0f;
  ReleaseInTimeEvents releaseInTimeEvents;

  LevelStageType CurrentLevelStageType() const override { return LevelStageType::BlenderStage; }
  std::string KindName() const override { return KIND_NAME; }
  void ReadJson(const platform::Json& json) override;
  void WriteJson(platform::Json& json) const override;
};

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
