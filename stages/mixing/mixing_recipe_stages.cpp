/*
 * Moves the two drink-making recipe steps to and from JSON and registers both kinds with the base
 * class. Reading and writing run the base step's part first and then add the step's own fields,
 * using the same keys in both directions so that a written step can be read back. Registration has
 * to come before any recipe that names these kinds is read.
 */
#include "stages/mixing/mixing_recipe_stages.h"

#include "game/model/json_float.h"
#include "platform/storage/json_math.h"

void BlenderRecipeStage::ReadJson(const platform::Json& json) {
  RecipeStage::ReadJson(json);
  // The fallback repeats the member's initialiser in the header. Change both together, as with the
  // other fields read here.
  platform::ReadField(json, "resultBlendColor", resultBlendColor,
                      platform::Color(1.0f, 1.0f, 1.0f, 1.0f), KIND_NAME);
  platform::ReadField(json, "resultBlendTransparency", resultBlendTransparency, 0.0f, KIND_NAME);
  platform::ReadField(json, "releaseInTimeEvents", releaseInTimeEvents, ReleaseInTimeEvents{},
                      KIND_NAME);
}

void BlenderRecipeStage::WriteJson(platform::Json& json) const {
  RecipeStage::WriteJson(json);
  json["resultBlendColor"] = resultBlendColor;
  json["resultBlendTransparency"] = game_json::Float(resultBlendTransparency);
  json["releaseInTimeEvents"] = releaseInTimeEvents;
}

void GlassRecipeStage::ReadJson(const platform::Json& json) {
  RecipeStage::ReadJson(json);
  platform::ReadField(json, "resultBlendColor", resultBlendColor,
                      platform::Color(1.0f, 1.0f, 1.0f, 1.0f), KIND_NAME);
  platform::ReadField(json, "resultBlendTransparency", resultBlendTransparency, 0.0f, KIND_NAME);
  platform::ReadField(json, "blendSeconds", blendSeconds, 4.0f, KIND_NAME);
}

void GlassRecipeStage::WriteJson(platform::Json& json) const {
  RecipeStage::WriteJson(json);
  json["resultBlendColor"] = resultBlendColor;
  json["resultBlendTransparency"] = game_json::Float(resultBlendTransparency);
  json["blendSeconds"] = game_json::Float(blendSeconds);
}

// Uses the same KIND_NAME that KindName() returns, so the name a step reports is the name it is
// registered under.
void RegisterMixingRecipeStages() {
  RecipeStage::RegisterKind<BlenderRecipeStage>(BlenderRecipeStage::KIND_NAME);
  RecipeStage::RegisterKind<GlassRecipeStage>(GlassRecipeStage::KIND_NAME);
}
