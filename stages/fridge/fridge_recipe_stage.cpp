/*
 * Stores the fridge step's container list as JSON, reads it back, and registers the step under its
 * kind name. Both directions let the base class handle its own fields first.
 */
#include "stages/fridge/fridge_recipe_stage.h"

#include "platform/log/log.h"

void FridgeRecipeStage::ReadJson(const platform::Json& json) {
  RecipeStage::ReadJson(json);
  // Cleared before the checks, so input without a usable list leaves the step empty and not with
  // old entries.
  fridgeContainerDatas.clear();
  if (!json.is_object() || !json.contains("fridgeContainerDatas")) return;
  const platform::Json& list = json["fridgeContainerDatas"];
  if (!list.is_array()) {
    platform::LogError(KIND_NAME, ".fridgeContainerDatas: expected a list; none read");
    return;
  }
  for (const platform::Json& item : list) {
    FridgeContainerData data;
    int type = 0;
    platform::ReadField(item, "type", type, 0, KIND_NAME);
    data.type = static_cast<FridgeContainerType>(type);
    platform::ReadField(item, "cellIndexByX", data.cellIndexByX, 0, KIND_NAME);
    platform::ReadField(item, "cellIndexByZ", data.cellIndexByZ, 0, KIND_NAME);
    fridgeContainerDatas.push_back(data);
  }
}

void FridgeRecipeStage::WriteJson(platform::Json& json) const {
  RecipeStage::WriteJson(json);
  platform::Json list = platform::Json::array();
  for (const FridgeContainerData& data : fridgeContainerDatas) {
    platform::Json item;
    // Saved as the enum's number, so renumbering the types would change what stored recipes mean.
    item["type"] = static_cast<int>(data.type);
    item["cellIndexByX"] = data.cellIndexByX;
    item["cellIndexByZ"] = data.cellIndexByZ;
    list.push_back(std::move(item));
  }
  json["fridgeContainerDatas"] = std::move(list);
}

void RegisterFridgeRecipeStages() {
  RecipeStage::RegisterKind<FridgeRecipeStage>(FridgeRecipeStage::KIND_NAME);
}
