/*
 * Reads and writes the drop count of a dough recipe step on top of the base class's own fields,
 * and registers the two step kinds under their KIND_NAME strings.
 */
#include "stages/dough/dough_recipe_stage.h"

#include "platform/log/log.h"
#include "stages/dough/baker_recipe_stage.h"

void DoughRecipeStage::ReadJson(const platform::Json& json) {
  RecipeStage::ReadJson(json);
  int count = DEFAULT_DROPS_COUNT;
  platform::ReadField(json, "dropsCount", count, DEFAULT_DROPS_COUNT, KIND_NAME);
  if (count < 1) {
    // A bag without drops never empties, so the stage would never end.
    platform::LogError(KIND_NAME, ".dropsCount ", count, " is below 1; using ",
                       DEFAULT_DROPS_COUNT);
    count = DEFAULT_DROPS_COUNT;
  }
  // Stored only after the check, so a read leaves at least one drop: 0 in the json ends up as 100.
  dropsCount = count;
}

void DoughRecipeStage::WriteJson(platform::Json& json) const {
  RecipeStage::WriteJson(json);
  json["dropsCount"] = dropsCount;
}

void RegisterDoughRecipeStages() {
  RecipeStage::RegisterKind<DoughRecipeStage>(DoughRecipeStage::KIND_NAME);
  RecipeStage::RegisterKind<BakerRecipeStage>(BakerRecipeStage::KIND_NAME);
}
