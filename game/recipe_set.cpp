/*
 * Gives both day types the same bounds-checked access and first-match search through two shared
 * helpers.
 */
#include "game/recipe_set.h"

#include <algorithm>

namespace {

Recipe* At(const std::vector<Recipe*>& recipes, int index) {
  if (index < 0 || index >= static_cast<int>(recipes.size())) return nullptr;
  return recipes[static_cast<std::size_t>(index)];
}

int Find(const std::vector<Recipe*>& recipes, const Recipe* recipe) {
  // Compares addresses, not keys, so a different Recipe object with an equal key is not found.
  const auto it = std::find(recipes.begin(), recipes.end(), recipe);
  return it == recipes.end() ? -1 : static_cast<int>(it - recipes.begin());
}

}  // namespace

Recipe* RecipeSet::GetRecipe(int index) const { return At(recipes, index); }
int RecipeSet::IndexOf(const Recipe* recipe) const { return Find(recipes, recipe); }
Recipe* RecipeDaySet::GetRecipe(int index) const { return At(recipes, index); }
int RecipeDaySet::IndexOf(const Recipe* recipe) const { return Find(recipes, recipe); }
