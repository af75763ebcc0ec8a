/*
 * Loads and saves the tuning of the cut-objects step on top of the base step's own fields.
 */
#include "cutting/cut_objects_recipe_stages.h"

#include "game/model/json_float.h"

void CutObjectsRecipeStage::ReadJson(const platform::Json& json) {
  RecipeStage::ReadJson(json);
  // The values 10, 0.1 and 1 match the header's initial values; change both together.
  platform::ReadField(json, "cutCount", cutCount, 10, KIND_NAME);
  platform::ReadField(json, "minPartsSize", minPartsSize, 0.1f, KIND_NAME);
  platform::ReadField(json, "minPartsMass", minPartsMass, 1.0f, KIND_NAME);
}

void CutObjectsRecipeStage::WriteJson(platform::Json& json) const {
  RecipeStage::WriteJson(json);
  json["cutCount"] = cutCount;
  json["minPartsSize"] = game_json::Float(minPartsSize);
  json["minPartsMass"] = game_json::Float(minPartsMass);
}
