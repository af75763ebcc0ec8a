/*
 * Loads and saves the cutting-board step of a recipe and registers the three cutting stage kinds.
 * ReadJson and WriteJson both run the RecipeStage version first and use the same keys, so a
 * written stage can be read back, and CutCount works on the list that ReadJson filled.
 */
#include "cutting/cutting_board_recipe_stage.h"

#include "cutting/cut_objects_recipe_stages.h"
#include "game/model/json_float.h"
#include "platform/log/log.h"

int CuttingBoardRecipeStage::CutCount() const {
  // An entry of 2 pieces with 3 cuts and one of 1 piece with 4 cuts give 2 * 3 + 1 * 4 = 10; an
  // empty list gives 0.
  int total = 0;
  for (const IngredientInfo& info : ingredientsInfos) total += info.count * info.cutCount;
  return total;
}

void CuttingBoardRecipeStage::ReadJson(const platform::Json& json) {
  RecipeStage::ReadJson(json);
  // Cleared before the checks, so a second read replaces the list and a missing key leaves it
  // empty.
  ingredientsInfos.clear();
  if (!json.is_object() || !json.contains("ingredientsInfos")) return;
  const platform::Json& list = json["ingredientsInfos"];
  if (!list.is_array()) {
    platform::LogError(KIND_NAME, ".ingredientsInfos: expected a list; none read");
    return;
  }
  for (const platform::Json& item : list) {
    IngredientInfo info;
    // The file holds the enum's number, so renumbering IngredientType changes the meaning of saved
    // recipes.
    int type = 0;
    platform::ReadField(item, "ingredientType", type, 0, KIND_NAME);
    info.ingredientType = static_cast<::IngredientType>(type);
    platform::ReadField(item, "count", info.count, 1, KIND_NAME);
    platform::ReadField(item, "cutCount", info.cutCount, 0, KIND_NAME);
    platform::ReadField(item, "minPartSize", info.minPartSize, 0.1f, KIND_NAME);
    platform::ReadField(item, "minMass", info.minMass, 1.0f, KIND_NAME);
    platform::ReadField(item, "progressCutGrowCoefficient", info.progressCutGrowCoefficient, 1.0f,
                        KIND_NAME);
    ingredientsInfos.push_back(info);
  }
}

void CuttingBoardRecipeStage::WriteJson(platform::Json& json) const {
  RecipeStage::WriteJson(json);
  // Made an array explicitly: without ingredients the key holds an empty list, which ReadJson
  // accepts, and not null, which it reports.
  platform::Json list = platform::Json::array();
  for (const IngredientInfo& info : ingredientsInfos) {
    platform::Json item;
    item["ingredientType"] = static_cast<int>(info.ingredientType);
    item["count"] = info.count;
    item["cutCount"] = info.cutCount;
    item["minPartSize"] = game_json::Float(info.minPartSize);
    item["minMass"] = game_json::Float(info.minMass);
    item["progressCutGrowCoefficient"] = game_json::Float(info.progressCutGrowCoefficient);
    list.push_back(std::move(item));
  }
  json["ingredientsInfos"] = std::move(list);
}

void RegisterCuttingRecipeStages() {
  RecipeStage::RegisterKind<CuttingBoardRecipeStage>(CuttingBoardRecipeStage::KIND_NAME);
  RecipeStage::RegisterKind<CutObjectsRecipeStage>(CutObjectsRecipeStage::KIND_NAME);
  RecipeStage::RegisterKind<FillPanRecipeStage>(FillPanRecipeStage::KIND_NAME);
}
