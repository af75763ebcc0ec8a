/*
 * Reads and writes the put-on-plate step's duration and registers the serving kinds, so that
 * RecipeStage::Create can build them from a "type" name.
 */
#include "stages/serving/serving_recipe_stages.h"

#include "game/model/json_float.h"

void PutOnThePlate::ReadJson(const platform::Json& json) {
  RecipeStage::ReadJson(json);
  platform::ReadField(json, "stageDuration", stageDuration, 0.0f, "PutOnThePlate");
}

void PutOnThePlate::WriteJson(platform::Json& json) const {
  RecipeStage::WriteJson(json);
  json["stageDuration"] = game_json::Float(stageDuration);
}

// Each name must equal the class's KindName for written steps to read back.
void RegisterServingRecipeStages() {
  RecipeStage::RegisterKind<PlateRecipeStage>("PlateRecipeStage");
  RecipeStage::RegisterKind<PiePlateRecipeStage>("PiePlateRecipeStage");
  RecipeStage::RegisterKind<BowlRecipeStage>("BowlRecipeStage");
  RecipeStage::RegisterKind<PutOnThePlate>("PutOnThePlate");
}
