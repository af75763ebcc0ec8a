/*
 * Reads and writes the oven step's release-in-time presets as JSON, with the base class handling
 * its own fields first; after reading there is at least one preset.
 */
#include "stages/dough/baker_recipe_stage.h"

#include "platform/log/log.h"

void BakerRecipeStage::ReadJson(const platform::Json& json) {
  RecipeStage::ReadJson(json);
  platform::ReadField(json, "releaseInTimeEvents", releaseInTimeEvents, ReleaseInTimeEvents{},
                      KIND_NAME);
  auto& presets = releaseInTimeEvents.releaseInTimeEventsPresets;
  if (presets.empty()) {
    // The oven would have no event to fill.
    platform::LogError(KIND_NAME, ".releaseInTimeEvents has no preset; using a default one");
    presets.emplace_back();
  }
  // Runs after the fallback is added, so a default preset is validated too.
  for (ReleaseInTimeEventDesc& desc : presets) desc.Validate(KIND_NAME);
}

void BakerRecipeStage::WriteJson(platform::Json& json) const {
  RecipeStage::WriteJson(json);
  json["releaseInTimeEvents"] = releaseInTimeEvents;
}
