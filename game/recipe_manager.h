// The game's recipe table: every recipe, the scripted days (played once) and the cycle days
// (repeated for ever after them), and the map from a recipe index (the stored level number) to
// its recipe, its day and its position in that day.
//
// The recipe of an index is computed from recipeSets and cycleRecipeSets only; the remote recipe
// days replace recipeDaysSets and cycleRecipeDaysSets (the key form) and leave the computation
// as designed. Design data (the resource "RecipeManager"):
//   {"recipes":[recipe records], "recipeSets":[{"recipes":["12","7"]}],
//    "cycleRecipeSets":[...], "recipeDaysSets":[...], "cycleRecipeDaysSets":[...],
//    "serializedString":"..."}
// where sets name their recipes by recipeKey. A cycle with no recipe is reported at load.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/singleton/singleton_data_asset.h"
#include "game/model/recipe.h"
#include "game/recipe_manager_serializable.h"
#include "game/recipe_set.h"
#include "platform/storage/json.h"

class RecipeManager : public SingletonDataAsset<RecipeManager> {
 public:
  // Where a recipe index leads.
  struct RecipeData {
    int day = 0;                     // 0-based day number
    RecipeSet* recipeSet = nullptr;  // the day, none past the designed days without a cycle
    Recipe* recipe = nullptr;
    int recipeIndexInDay = -1;  // position of the recipe in its day; 0 = first customer
  };

  RecipeManager() = default;
  RecipeManager(const RecipeManager&) = delete;
  RecipeManager& operator=(const RecipeManager&) = delete;

  std::vector<std::unique_ptr<Recipe>> recipes;
  std::vector<std::unique_ptr<RecipeSet>> recipeSets;
  std::vector<std::unique_ptr<RecipeSet>> cycleRecipeSets;
  std::vector<RecipeDaySet> recipeDaysSets;
  std::vector<RecipeDaySet> cycleRecipeDaysSets;
  std::string serializedString;

  // The stored level number (never negative).
  static int CurrentRecipeIndex();

  // Scripted part: walks recipeSets; cycle part: day = scripted sets + (j div C) x K + cycle sets
  // passed, C being the cycle's recipe count and K its set count. False (day still computed,
  // set and recipe none) when the index has no recipe: negative, or past the scripted days with
  // an empty cycle.
  bool CalculateRecipeData(int index, int& day, RecipeSet*& recipeSet, Recipe*& recipe,
                           int& recipeIndexInDay) const;
  bool CalculateRecipeData(int index, int& day, RecipeSet*& recipeSet, Recipe*& recipe) const;
  RecipeData CalculateRecipeData(int index) const;
  bool CalculateCurrentRecipeData(int& day, RecipeSet*& recipeSet, Recipe*& recipe) const;
  RecipeData CalculateCurrentRecipeData() const;
  Recipe* GetCurrentRecipe(RecipeSet*& recipeSet, int& day) const;

  // Remote recipe days: each non-empty list replaces its key-form list; keys match recipeKey
  // exactly and keys without a recipe are skipped. Null does nothing.
  void ApplyRemotes(const RecipeManagerSerializable* data);

  // First recipe with exactly this key; null when none.
  Recipe* FindRecipe(const std::string& recipeKey) const;
  // Number of recipes in the cycle days.
  int CycleRecipesCount() const;
  // Logs the design-data faults: an empty cycle, keys that are not decimal ints or are taken
  // twice. False when any.
  bool ValidateDesignData() const;

  // Design-time tools (never run in play).
  // Takes `loaded` as the recipe table: logs "Cannot parse ID [key]" for keys that are not
  // decimal ints or are taken twice, gives every empty key a new unique id; day sets that named
  // a recipe of the old table are pointed at the loaded recipe with the same key (dropped,
  // logged, when none). False when any key was bad.
  bool CollectAllRecipesButton(std::vector<std::unique_ptr<Recipe>> loaded);
  // recipeDaysSets and cycleRecipeDaysSets = copies of recipeSets and cycleRecipeSets.
  void MagicButton();
  // serializedString = the key form of the two day lists.
  void SerializeCostValues();
  // ApplyRemotes of the parsed serializedString; false (logged, nothing changed) when it does
  // not parse.
  bool DeserializeCostValues();

  // The key form of the day lists, as the remote settings carry it.
  std::string SerializeDays() const;

  // Data-asset load: ReadJson; false when the JSON is not an object.
  bool FromJson(const nlohmann::json& json) override;
  void OnInstanceCreated() override;
  // Replaces everything by the design data (faults logged, nothing throws).
  void ReadJson(const platform::Json& json);
  platform::Json WriteJson() const;
};
