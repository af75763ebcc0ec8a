/*
 * Turns a running level index into a day and a recipe, and loads, rebuilds and saves the design
 * data behind that. The scripted days are played once, then the cycle days repeat without end. The
 * recipes list owns the Recipe objects and the day lists hold plain pointers into it, so replacing
 * recipes means repointing or rebuilding every day list as well. Index lookups read recipeSets and
 * cycleRecipeSets; recipeDaysSets and cycleRecipeDaysSets are a second pair that is filled from
 * design data, remote data or MagicButton and saved as recipe keys.
 */
#include "game/recipe_manager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "foundation/storage/stored_settings.h"
#include "foundation/util/unique_id_creater.h"
#include "game/statistics_manager.h"
#include "platform/log/log.h"

namespace {

constexpr const char* CONTEXT = "RecipeManager";

// A null set counts as 0 recipes here and in Walk, so the two agree on where the scripted days
// end.
int TotalRecipes(const std::vector<std::unique_ptr<RecipeSet>>& sets) {
  int total = 0;
  for (const auto& set : sets)
    if (set) total += set->RecipesCount();
  return total;
}

// Accepts a whole decimal integer only: "7a" fails because parsing stops before the end, and a
// number too large for int fails too. from_chars does not take a leading plus sign, so that is
// stepped over first.
bool ParseId(const std::string& key, int& id) {
  if (key.empty()) return false;
  const char* first = key.data();
  const char* last = key.data() + key.size();
  if (*first == '+') ++first;
  const auto result = std::from_chars(first, last, id);
  return result.ec == std::errc() && result.ptr == last;
}

// Walks `sets` with position i; true when a recipe is found.
bool Walk(const std::vector<std::unique_ptr<RecipeSet>>& sets, int i, int& day,
          RecipeSet*& recipeSet, Recipe*& recipe, int& recipeIndexInDay) {
  // day comes in as the number of the first set and goes up by one for each set passed, empty and
  // null sets included. With sets of 3 and 2 recipes, i = 4 passes the first set and ends at
  // position 1 of the second.
  for (const auto& set : sets) {
    const int count = set ? set->RecipesCount() : 0;
    if (i < count) {
      recipeSet = set.get();
      recipe = set->GetRecipe(i);
      recipeIndexInDay = i;
      return recipe != nullptr;
    }
    ++day;
    i -= count;
  }
  return false;
}

// Keys that match no recipe are dropped without a log line, so a day can come out shorter than its
// key list.
std::vector<Recipe*> ResolveKeys(const RecipeManager& manager,
                                 const std::vector<std::string>& keys) {
  std::vector<Recipe*> found;
  for (const std::string& key : keys)
    if (Recipe* recipe = manager.FindRecipe(key)) found.push_back(recipe);
  return found;
}

std::vector<RecipeDaySet> DaysFromKeys(
    const RecipeManager& manager,
    const std::vector<RecipeManagerSerializable::RecipeDaySetSerializeData>& days) {
  std::vector<RecipeDaySet> result;
  for (const auto& day : days) {
    RecipeDaySet set;
    set.recipes = ResolveKeys(manager, day.recipeKeys);
    // A day is added even when none of its keys resolved, so the days after it keep their numbers.
    result.push_back(std::move(set));
  }
  return result;
}

std::vector<RecipeManagerSerializable::RecipeDaySetSerializeData> KeysOfDays(
    const std::vector<RecipeDaySet>& days) {
  std::vector<RecipeManagerSerializable::RecipeDaySetSerializeData> result;
  for (const RecipeDaySet& day : days) {
    RecipeManagerSerializable::RecipeDaySetSerializeData keys;
    for (const Recipe* recipe : day.recipes)
      if (recipe) keys.recipeKeys.push_back(recipe->recipeKey);
    result.push_back(std::move(keys));
  }
  return result;
}

// {"recipes":[keys]} lists of the design data, resolved against the manager's recipes.
std::vector<std::vector<Recipe*>> ReadSetLists(const RecipeManager& manager,
                                               const platform::Json& json, const char* name) {
  std::vector<std::vector<Recipe*>> result;
  platform::Json list;
  if (!platform::ReadField(json, name, list, platform::Json::array(), CONTEXT)) return result;
  if (!list.is_array()) return result;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string context = std::string(CONTEXT) + "." + name + "[" + std::to_string(i) + "]";
    // Stays empty for a malformed entry. The empty day is still added below, so later days do not
    // shift.
    std::vector<std::string> keys;
    if (list[i].is_object()) {
      platform::ReadField(list[i], "recipes", keys, std::vector<std::string>(), context);
    } else {
      platform::LogError(context, ": expected {\"recipes\":[keys]}; read as an empty day");
    }
    std::vector<Recipe*> recipes;
    for (const std::string& key : keys) {
      if (Recipe* recipe = manager.FindRecipe(key)) {
        recipes.push_back(recipe);
      } else {
        platform::LogError(context, ": no recipe with key \"", key, "\"; skipped");
      }
    }
    result.push_back(std::move(recipes));
  }
  return result;
}

// Serves both RecipeSet and RecipeDaySet, as it needs nothing but their recipes member.
template <class List>
platform::Json WriteSetList(const List& sets) {
  platform::Json list = platform::Json::array();
  for (const auto& set : sets) {
    platform::Json keys = platform::Json::array();
    for (const Recipe* recipe : set.recipes) {
      if (!recipe) continue;
      if (recipe->recipeKey.empty())
        platform::LogWarning(CONTEXT, ": recipe \"", recipe->recipeName,
                             "\" has no key and cannot be named by its day");
      keys.push_back(recipe->recipeKey);
    }
    list.push_back({{"recipes", std::move(keys)}});
  }
  return list;
}

}  // namespace

// Prefers the live statistic and falls back to the stored value when there is no
// StatisticsManager. Negative values become 0, so callers never hit the negative-index error.
int RecipeManager::CurrentRecipeIndex() {
  if (StatisticsManager* statistics = StatisticsManager::Instance())
    return std::max(0, statistics->CurrentLevelNumber().Value());
  return std::max(0, StoredSettings::GetInt(StatisticsManager::CURRENT_LEVEL_NUMBER_KEY, 0));
}

bool RecipeManager::CalculateRecipeData(int index, int& day, RecipeSet*& recipeSet, Recipe*& recipe,
                                        int& recipeIndexInDay) const {
  // The outputs are reset first so that a failed lookup cannot leave the caller with pointers from
  // an earlier one.
  day = 0;
  recipeSet = nullptr;
  recipe = nullptr;
  recipeIndexInDay = -1;
  if (index < 0) {
    platform::LogError(CONTEXT, ": no recipe for the negative index ", index);
    return false;
  }
  const int scripted = TotalRecipes(recipeSets);
  if (index < scripted) return Walk(recipeSets, index, day, recipeSet, recipe, recipeIndexInDay);

  const std::int64_t cycleRecipes = TotalRecipes(cycleRecipeSets);
  const std::int64_t cycleSets = static_cast<std::int64_t>(cycleRecipeSets.size());
  // With scripted sets of 2 and 3 recipes and cycle sets of 1 and 2, index 9 gives j = 4, which is
  // one full pass with j = 1 left. firstDay is then 2 + 1 x 2 = 4, and Walk passes the first cycle
  // set and ends on day 5, position 0.
  std::int64_t j = index - scripted;
  std::int64_t passes = 0;
  // Guards the division. Without cycle recipes j stays as it is, and Walk finds nothing and
  // returns false.
  if (cycleRecipes > 0) {
    passes = j / cycleRecipes;
    j %= cycleRecipes;
  }
  const std::int64_t firstDay = static_cast<std::int64_t>(recipeSets.size()) + passes * cycleSets;
  // The day is worked out in 64 bits because passes x cycleSets can exceed an int. The cap leaves
  // room for Walk to add one for each cycle set without overflowing.
  day = static_cast<int>(std::min<std::int64_t>(firstDay, INT32_MAX - cycleSets));
  return Walk(cycleRecipeSets, static_cast<int>(j), day, recipeSet, recipe, recipeIndexInDay);
}

bool RecipeManager::CalculateRecipeData(int index, int& day, RecipeSet*& recipeSet,
                                        Recipe*& recipe) const {
  int position = -1;
  return CalculateRecipeData(index, day, recipeSet, recipe, position);
}

// The lookup's result is not passed on, so callers must test recipe for null; day may be set even
// when nothing was found.
RecipeManager::RecipeData RecipeManager::CalculateRecipeData(int index) const {
  RecipeData data;
  CalculateRecipeData(index, data.day, data.recipeSet, data.recipe, data.recipeIndexInDay);
  return data;
}

bool RecipeManager::CalculateCurrentRecipeData(int& day, RecipeSet*& recipeSet,
                                               Recipe*& recipe) const {
  return CalculateRecipeData(CurrentRecipeIndex(), day, recipeSet, recipe);
}

RecipeManager::RecipeData RecipeManager::CalculateCurrentRecipeData() const {
  return CalculateRecipeData(CurrentRecipeIndex());
}

Recipe* RecipeManager::GetCurrentRecipe(RecipeSet*& recipeSet, int& day) const {
  Recipe* recipe = nullptr;
  CalculateCurrentRecipeData(day, recipeSet, recipe);
  return recipe;
}

// Each non-empty list replaces its counterpart as a whole, and an empty one leaves the present
// days alone. Keys are resolved against recipes, which must therefore be loaded before this is
// called.
void RecipeManager::ApplyRemotes(const RecipeManagerSerializable* data) {
  if (!data) return;
  if (!data->recipeDaysSets.empty()) recipeDaysSets = DaysFromKeys(*this, data->recipeDaysSets);
  if (!data->cycleRecipeDaysSets.empty())
    cycleRecipeDaysSets = DaysFromKeys(*this, data->cycleRecipeDaysSets);
}

// The first match wins when a key occurs twice. The pointer belongs to recipes and is valid only
// until that list is replaced.
Recipe* RecipeManager::FindRecipe(const std::string& recipeKey) const {
  for (const auto& recipe : recipes)
    if (recipe && recipe->recipeKey == recipeKey) return recipe.get();
  return nullptr;
}

int RecipeManager::CycleRecipesCount() const { return TotalRecipes(cycleRecipeSets); }

// Goes on after a fault so that one run reports them all. Keys are compared as text, the same way
// FindRecipe matches them.
bool RecipeManager::ValidateDesignData() const {
  bool valid = true;
  if (CycleRecipesCount() == 0) {
    platform::LogError(CONTEXT,
                       ": the cycle days hold no recipe; levels past the scripted days have none");
    valid = false;
  }
  std::unordered_set<std::string> keys;
  for (const auto& recipe : recipes) {
    if (!recipe) continue;
    int id = 0;
    if (!ParseId(recipe->recipeKey, id)) {
      platform::LogError(CONTEXT, ": recipe \"", recipe->recipeName, "\" has the key \"",
                         recipe->recipeKey, "\", which is not a decimal integer");
      valid = false;
    } else if (!keys.insert(recipe->recipeKey).second) {
      platform::LogError(CONTEXT, ": the recipe key \"", recipe->recipeKey,
                         "\" is given twice; the first recipe answers for it");
      valid = false;
    }
  }
  return valid;
}

// Replaces the recipes with the loaded ones and moves every day list over to them. A false result
// reports bad or repeated keys, but the loaded recipes are taken over all the same.
bool RecipeManager::CollectAllRecipesButton(std::vector<std::unique_ptr<Recipe>> loaded) {
  loaded.erase(std::remove(loaded.begin(), loaded.end(), nullptr), loaded.end());
  bool valid = true;
  UniqueIDCreater::Clear();
  for (const auto& recipe : loaded) {
    int id = 0;
    // The id is registered only if the key parses, and an id that AddID refuses counts as a fault
    // as well.
    if (!ParseId(recipe->recipeKey, id) || !UniqueIDCreater::AddID(id)) {
      platform::LogError("Cannot parse ID [" + recipe->recipeKey + "]");
      // An empty key is logged like the rest but is no fault: it gets a new id below.
      if (!recipe->recipeKey.empty()) valid = false;
    }
  }
  // Runs as a second pass so that all the given ids are registered before the first new one is
  // requested.
  for (const auto& recipe : loaded)
    if (recipe->recipeKey.empty()) recipe->recipeKey = std::to_string(UniqueIDCreater::GetNewID());
  UniqueIDCreater::Clear();

  // Day lists keep their recipes: the same object when it was loaded again, else the loaded
  // recipe with the old one's key.
  std::unordered_set<const Recipe*> kept;
  for (const auto& recipe : loaded) kept.insert(recipe.get());
  // Built after the new ids are handed out, so it holds the final keys. emplace keeps the first of
  // two equal keys, in line with FindRecipe.
  std::unordered_map<std::string, Recipe*> byKey;
  for (const auto& recipe : loaded) byKey.emplace(recipe->recipeKey, recipe.get());
  const auto repoint = [&](std::vector<Recipe*>& list) {
    std::vector<Recipe*> result;
    for (Recipe* recipe : list) {
      if (!recipe) continue;
      if (kept.count(recipe)) {
        result.push_back(recipe);
        continue;
      }
      const auto it = byKey.find(recipe->recipeKey);
      if (!recipe->recipeKey.empty() && it != byKey.end()) {
        result.push_back(it->second);
      } else {
        platform::LogWarning(CONTEXT, ": recipe \"", recipe->recipeName, "\" (key \"",
                             recipe->recipeKey, "\") is no longer collected; removed from its day");
      }
    }
    list = std::move(result);
  };
  for (auto& set : recipeSets)
    if (set) repoint(set->recipes);
  for (auto& set : cycleRecipeSets)
    if (set) repoint(set->recipes);
  for (RecipeDaySet& set : recipeDaysSets) repoint(set.recipes);
  for (RecipeDaySet& set : cycleRecipeDaysSets) repoint(set.recipes);
  // The previous recipes are destroyed here. This has to follow all the repoint calls, which still
  // read the keys of the old objects.
  recipes = std::move(loaded);
  return valid;
}

// Copies the pointers, not the recipes, so both pairs of lists share the same objects. A null set
// becomes an empty day to keep the numbering.
void RecipeManager::MagicButton() {
  const auto copy = [](const std::vector<std::unique_ptr<RecipeSet>>& sets) {
    std::vector<RecipeDaySet> days;
    for (const auto& set : sets) {
      RecipeDaySet day;
      if (set) day.recipes = set->recipes;
      days.push_back(std::move(day));
    }
    return days;
  };
  recipeDaysSets = copy(recipeSets);
  cycleRecipeDaysSets = copy(cycleRecipeSets);
}

std::string RecipeManager::SerializeDays() const {
  RecipeManagerSerializable data;
  data.recipeDaysSets = KeysOfDays(recipeDaysSets);
  data.cycleRecipeDaysSets = KeysOfDays(cycleRecipeDaysSets);
  return data.ToJson();
}

void RecipeManager::SerializeCostValues() { serializedString = SerializeDays(); }

// A string that does not parse leaves the days untouched. Otherwise the rules of ApplyRemotes
// hold, so an empty list in the string does not clear the current days.
bool RecipeManager::DeserializeCostValues() {
  const std::optional<RecipeManagerSerializable> data =
      RecipeManagerSerializable::Parse(serializedString);
  if (!data) return false;
  ApplyRemotes(&*data);
  return true;
}

// Rejects a non-object before ReadJson runs, because ReadJson clears the present data first. A
// true result does not mean that each entry was usable: bad ones are logged and skipped.
bool RecipeManager::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) {
    platform::LogError(CONTEXT, ": the design data is not an object");
    return false;
  }
  ReadJson(json);
  return true;
}

// The result is ignored: faults in the design data are logged and the manager carries on.
void RecipeManager::OnInstanceCreated() { ValidateDesignData(); }

void RecipeManager::ReadJson(const platform::Json& json) {
  // All day lists are cleared together with the recipes, since their pointers would otherwise
  // refer to destroyed objects.
  recipes.clear();
  recipeSets.clear();
  cycleRecipeSets.clear();
  recipeDaysSets.clear();
  cycleRecipeDaysSets.clear();
  serializedString.clear();
  if (!json.is_object()) {
    platform::LogError(CONTEXT, ": the design data is not an object");
    return;
  }
  // Recipes have to be read before the day lists, because ReadSetLists looks up each key among the
  // recipes already loaded.
  platform::Json list;
  if (platform::ReadField(json, "recipes", list, platform::Json::array(), CONTEXT) &&
      list.is_array()) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string context = std::string(CONTEXT) + ".recipes[" + std::to_string(i) + "]";
      if (!list[i].is_object()) {
        platform::LogError(context, ": expected a recipe object; skipped");
        continue;
      }
      auto recipe = std::make_unique<Recipe>();
      recipe->ReadJson(list[i], context);
      recipes.push_back(std::move(recipe));
    }
  }
  for (auto& set : ReadSetLists(*this, json, "recipeSets")) {
    recipeSets.push_back(std::make_unique<RecipeSet>());
    recipeSets.back()->recipes = std::move(set);
  }
  for (auto& set : ReadSetLists(*this, json, "cycleRecipeSets")) {
    cycleRecipeSets.push_back(std::make_unique<RecipeSet>());
    cycleRecipeSets.back()->recipes = std::move(set);
  }
  for (auto& set : ReadSetLists(*this, json, "recipeDaysSets")) {
    recipeDaysSets.emplace_back();
    recipeDaysSets.back().recipes = std::move(set);
  }
  for (auto& set : ReadSetLists(*this, json, "cycleRecipeDaysSets")) {
    cycleRecipeDaysSets.emplace_back();
    cycleRecipeDaysSets.back().recipes = std::move(set);
  }
  platform::ReadField(json, "serializedString", serializedString, std::string(), CONTEXT);
}

platform::Json RecipeManager::WriteJson() const {
  platform::Json json = platform::Json::object();
  platform::Json list = platform::Json::array();
  for (const auto& recipe : recipes)
    if (recipe) list.push_back(recipe->ToJson());
  json["recipes"] = std::move(list);
  // WriteSetList needs values rather than owning pointers, so the sets are copied first. A null
  // set is written as an empty day, which keeps the later days in place when the data is read
  // back.
  std::vector<RecipeSet> scripted;
  for (const auto& set : recipeSets) scripted.push_back(set ? *set : RecipeSet());
  std::vector<RecipeSet> cycle;
  for (const auto& set : cycleRecipeSets) cycle.push_back(set ? *set : RecipeSet());
  json["recipeSets"] = WriteSetList(scripted);
  json["cycleRecipeSets"] = WriteSetList(cycle);
  json["recipeDaysSets"] = WriteSetList(recipeDaysSets);
  json["cycleRecipeDaysSets"] = WriteSetList(cycleRecipeDaysSets);
  json["serializedString"] = serializedString;
  return json;
}
