// A dish: the ingredients the order names, the penalties, the coin reward and the stages that
// cook it, in cooking order.
//
// Recipes are design data owned by the RecipeManager for the whole run; everyone else holds a
// plain pointer. recipeKey is a decimal integer in text form, unique among all recipes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/model/game_types.h"
#include "game/model/recipe_stage.h"
#include "platform/storage/json.h"

// One ingredient the order names: to be used (correct) or forbidden.
struct RecipeIngredientInfo {
  IngredientType type = IngredientType::None;
  bool isCorrect = false;
};

class Recipe {
 public:
  // Cutting data of one ingredient.
  struct IngredientInfo {
    IngredientType ingredientType = IngredientType::None;
    int count = 1;
    int cutCount = 0;
    float minPartSize = 0.1f;
    float minMass = 1.0f;
    float progressCutGrowCoefficient = 1.0f;
  };
  struct IncompatibleIngredientInfo {
    IngredientType type = IngredientType::None;
  };
  // Replaces the rating table's multiplier for one reaction.
  struct CoinsRewardInfo {
    CustomerReactionType customerReactionType = CustomerReactionType::None;
    float coinsRewardMultiplier = 1.0f;
  };

  Recipe() = default;
  Recipe(const Recipe&) = delete;
  Recipe& operator=(const Recipe&) = delete;
  Recipe(Recipe&&) = default;
  Recipe& operator=(Recipe&&) = default;

  std::string recipeKey;
  std::string recipeName;
  // Name of the customer settings asset of the customer who orders the dish (read by the
  // customers).
  std::string customerSettings;
  std::vector<IngredientInfo> ingredientsInfos;
  RecipeResultType resultType = RecipeResultType::None;
  std::vector<RecipeIngredientInfo> ingredientInfos;
  std::vector<IncompatibleIngredientInfo> incompatibleIngredientInfos;
  float additionalRequiredMass = 0.0f;
  float correctIngredientMissPenalty = 0.1f;
  float incorrectIngredientPenalty = 0.1f;
  float incompatibleIngredientPenalty = 0.1f;
  int defaultCoinsReward = 300;
  std::vector<CoinsRewardInfo> coinsRewardInfos;
  std::vector<std::unique_ptr<RecipeStage>> stages;

  // Penalty for the ingredient kinds used: missed correct ones, forbidden ones used and
  // incompatible kinds used, each by its own penalty.
  float GetTotalPenalty(const std::vector<IngredientType>& used) const;
  // Misses start at the number of correct infos; each info (in order) whose type was used
  // lowers the misses (correct) or raises the forbidden count. Two infos of one type both count.
  void CheckRecipeIngredients(const std::vector<IngredientType>& used,
                              int& correctIngredientsMissCount,
                              int& incorrectIngredientsCount) const;
  int GetIncompatibleIngredientsCount(const std::vector<IngredientType>& used) const;

  // The rating of a dish, given the rating table's entry for the level result (its reaction
  // and multiplier): coins = ceiling(multiplier x defaultCoinsReward) in single precision, where
  // the first coinsRewardInfos entry of the same reaction replaces the table's multiplier.
  void GetResult(CustomerReactionType tableReaction, float tableCoinsRewardMultiplier,
                 CustomerReactionType& reaction, int& coins) const;

  // False (and null) past the end.
  bool TryGetStage(int index, RecipeStage*& stage) const;
  // Sum of count x cutCount over ingredientsInfos.
  int CutCount() const;

  // Design data: every field by its name, stages as a list of typed records. Bad fields keep
  // their defaults (logged); an unreadable stage is skipped (logged).
  void ReadJson(const platform::Json& json, std::string_view context = "Recipe");
  platform::Json ToJson() const;
};
