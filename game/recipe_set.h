// The recipes of one day, in order: RecipeSet for the designed days, RecipeDaySet for the days in
// key form (remote settings and design tools).
//
// Both hold recipes owned by the RecipeManager; a recipe may appear twice in one day, so the
// position of a customer in its day comes from RecipeManager::CalculateRecipeData, not IndexOf.
#pragma once

#include <vector>

class Recipe;

class RecipeSet {
 public:
  std::vector<Recipe*> recipes;

  int RecipesCount() const { return static_cast<int>(recipes.size()); }
  // Null when index is outside the list.
  Recipe* GetRecipe(int index) const;
  // First position of the recipe; -1 when absent.
  int IndexOf(const Recipe* recipe) const;
};

class RecipeDaySet {
 public:
  std::vector<Recipe*> recipes;

  int RecipesCount() const { return static_cast<int>(recipes.size()); }
  Recipe* GetRecipe(int index) const;
  int IndexOf(const Recipe* recipe) const;
};
