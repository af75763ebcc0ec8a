// BakerRecipeStage: the oven's recipe step: the release-in-time presets it draws one from, and
// the base's misconductPenalty for a release outside the window. Design data with no preset is
// refused with a logged error and one default preset is used.
#pragma once

#include <string>

#include "game/model/recipe_stage.h"
#include "game/model/release_in_time_event.h"

class BakerRecipeStage : public RecipeStage {
 public:
  static constexpr const char* KIND_NAME = "BakerRecipeStage";

  ReleaseInTimeEvents releaseInTimeEvents;

  LevelStageType CurrentLevelStageType() const override { return LevelStageType::Baker; }
  std::string KindName() const override { return KIND_NAME; }
  void ReadJson(const platform::Json& json) override;
  void WriteJson(platform::Json& json) const override;
};
