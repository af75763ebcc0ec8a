// The fridge's recipe step: which container templates sit in which cells of the fridge grid.
//
// Call RegisterFridgeRecipeStages once at start-up (before recipes are read) so design data can
// name the kind.
#pragma once

#include <string>
#include <vector>

#include "game/model/recipe_stage.h"

// The kind of a fridge container template; the suffix names its footprint in cells.
enum class FridgeContainerType : int {
  None = 0,
  Empty_1x1 = 1,
  Empty_1x2 = 2,
  Empty_2x1 = 3,
  GreenApple_1x1 = 4,
  Strawberry_1x1 = 5,
  Onion_1x1 = 6,
  Banana_2x1 = 7,
  Tomato_2x1 = 8,
  Leek_1x2 = 9,
  Orange_1x1 = 10,
  Eggplant_2x1 = 11,
  Steak_2x1 = 12,
  Carrot_1x1 = 13,
  Cheese_1x1 = 14,
  Cucumber_1x1 = 15,
  Mushroom_1x1 = 16,
  DragonFruit_1x2 = 17,
  Fish_1x2 = 18,
  Pineapple_2x1 = 19,
  Salad_2x1 = 20,
  Sausage_2x1 = 21,
  Leek_1x1 = 22,
  Strawberry_1x2 = 23,
  GreenApple_2x1 = 24,
  Orange_2x1 = 25,
  Tomato_1x1 = 26,
};

class FridgeRecipeStage : public RecipeStage {
 public:
  static constexpr const char* KIND_NAME = "FridgeRecipeStage";

  // A container and its first cell (lowest X index, lowest Z index).
  struct FridgeContainerData {
    FridgeContainerType type = FridgeContainerType::None;
    int cellIndexByX = 0;
    int cellIndexByZ = 0;
  };

  std::vector<FridgeContainerData> fridgeContainerDatas;

  LevelStageType CurrentLevelStageType() const override { return LevelStageType::Fridge; }
  std::string KindName() const override { return KIND_NAME; }
  void ReadJson(const platform::Json& json) override;
  void WriteJson(platform::Json& json) const override;
};

void RegisterFridgeRecipeStages();
