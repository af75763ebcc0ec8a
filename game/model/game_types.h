// The kitchen's shared enumerations: ingredient kinds, dish kinds, stage kinds, customer
// reactions, how a recipe judges an ingredient, and the states of a level and of the cutting
// board that the screens follow.
//
// The integer values are stored (design data, the day progress) and must never change; the
// gaps are intended (no IngredientType 19, no LevelStageType 5 to 9 or 11 to 19).
#pragma once

#include <climits>

enum class IngredientType : int {
  None = 0,
  Banana = 1,
  GreenApple = 2,
  Eggplant = 3,
  Onion = 4,
  Tomato = 5,
  Carrot = 6,
  Sausage = 7,
  Steak = 8,
  Cheese = 9,
  Strawberry = 10,
  Orange = 11,
  Salad = 12,
  Mushroom = 13,
  Fish = 14,
  Leek = 15,
  DragonFruit = 16,
  PineApple = 17,
  Cucumber = 18,
  Pie = 20,
  Any = INT_MAX,
};

// The dish kind shown in the order bubble.
enum class RecipeResultType : int {
  None = 0,
  HotDish = 1,
  Drink = 2,
  Salad = 3,
  Pie = 4,
};

// The stage kind that plays a recipe step; also selects the stage panel and the camera preset.
enum class LevelStageType : int {
  None = 0,
  DragObjects = 1,
  CutObjects = 2,
  CleanTable = 3,
  Grill = 4,
  PutOnPlate = 10,
  CuttingBoardStage = 20,
  FryingPanStage = 21,
  PlateStage = 22,
  BlenderStage = 23,
  Glass = 24,
  Bowl = 25,
  Fridge = 26,
  Dough = 27,
  Baker = 28,
  PiePlate = 29,
};

// The customer's reaction to a rated dish.
enum class CustomerReactionType : int {
  None = 0,
  VeryHappy = 1,
  Happy = 2,
  Sad = 3,
  VerySad = 4,
};

// How the recipe judges an ingredient kind entering or leaving the kitchen scales.
enum class IngredientEmotion : int {
  Good = 0,      // listed as correct
  NoMatter = 1,  // not listed
  Bad = 2,       // listed as forbidden
};

// The life of one cooking level (Level::State).
enum class LevelState : int {
  None = 0,
  Initialized = 1,
  GamePlay = 2,
  Fail = 3,  // never set
  Finish = 4,
  LastStageFinishing = 5,
};

// The cutting board stage's phases (CuttingBoardLevelStage::CuttingBoardLevelStageState).
enum class CuttingBoardLevelStageState : int {
  None = 0,
  SpawnObjects = 1,
  Cut = 2,
  CleanBoard = 3,
};
