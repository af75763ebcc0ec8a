/*
 * Scores a dish and turns recipes into design JSON and back. GetTotalPenalty has the kinds used
 * checked against ingredientInfos and incompatibleIngredientInfos and weighs the counts into one
 * number; GetResult separately turns a rating table entry into coins. ReadJson fills the fields
 * and builds the stages through RecipeStage::Create, and ToJson writes the same field names back.
 * The scoring methods are const and can run in any order, but ReadJson destroys the old stages, so
 * pointers from an earlier TryGetStage must not outlive it.
 */
#include "game/model/recipe.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/model/json_float.h"
#include "platform/log/log.h"

namespace {

// A plain membership test: a kind that occurs several times in used counts once, so repeats of one
// ingredient don't change any score.
bool WasUsed(const std::vector<IngredientType>& used, IngredientType type) {
  return std::find(used.begin(), used.end(), type) != used.end();
}

// Builds each element from its own object through readOne and keeps the JSON order. A failed read
// or a value that is not an array gives an empty list.
template <class T, class ReadOne>
std::vector<T> ReadList(const platform::Json& json, const char* name, const std::string& context,
                        ReadOne readOne) {
  std::vector<T> out;
  platform::Json list;
  if (!platform::ReadField(json, name, list, platform::Json::array(), context)) return out;
  if (!list.is_array()) return out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The index is the position in the JSON, not in the result, so a logged message still points
    // at the right entry after earlier ones were skipped.
    const std::string itemContext = context + "." + name + "[" + std::to_string(i) + "]";
    if (!list[i].is_object()) {
      platform::LogError(itemContext, ": expected an object; skipped");
      continue;
    }
    // Value initialisation starts the item from its member initialisers, so a field that readOne
    // leaves alone holds a defined value.
    T item{};
    readOne(list[i], item, itemContext);
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace

// The sum is not capped. With penalties 0.1, 0.2 and 0.3, three misses, one forbidden kind and two
// incompatible kinds give 0.3 + 0.2 + 0.6 = 1.1.
float Recipe::GetTotalPenalty(const std::vector<IngredientType>& used) const {
  int missed = 0;
  int forbidden = 0;
  CheckRecipeIngredients(used, missed, forbidden);
  const int incompatible = GetIncompatibleIngredientsCount(used);
  return correctIngredientMissPenalty * static_cast<float>(missed) +
         incorrectIngredientPenalty * static_cast<float>(forbidden) +
         incompatibleIngredientPenalty * static_cast<float>(incompatible);
}

void Recipe::CheckRecipeIngredients(const std::vector<IngredientType>& used,
                                    int& correctIngredientsMissCount,
                                    int& incorrectIngredientsCount) const {
  // Both outputs are overwritten, so their values on entry don't matter. The loop takes at most
  // one off for each correct info, so the miss count can't fall below zero.
  correctIngredientsMissCount = static_cast<int>(
      std::count_if(ingredientInfos.begin(), ingredientInfos.end(),
                    [](const RecipeIngredientInfo& info) { return info.isCorrect; }));
  incorrectIngredientsCount = 0;
  for (const RecipeIngredientInfo& info : ingredientInfos) {
    if (!WasUsed(used, info.type)) continue;
    if (info.isCorrect) {
      --correctIngredientsMissCount;
    } else {
      ++incorrectIngredientsCount;
    }
  }
}

// Counts list entries, not uses: a type listed twice counts twice once it is used, while using it
// twice adds nothing.
int Recipe::GetIncompatibleIngredientsCount(const std::vector<IngredientType>& used) const {
  return static_cast<int>(std::count_if(
      incompatibleIngredientInfos.begin(), incompatibleIngredientInfos.end(),
      [&used](const IncompatibleIngredientInfo& info) { return WasUsed(used, info.type); }));
}

// The reaction passes through unchanged; the recipe can only alter the coins. Single precision
// matters to the rounding up: 0.1f x 300 rounds to exactly 30 as a float and pays 30, while in
// double the tiny excess of 0.1f would survive and pay 31.
void Recipe::GetResult(CustomerReactionType tableReaction, float tableCoinsRewardMultiplier,
                       CustomerReactionType& reaction, int& coins) const {
  reaction = tableReaction;
  float multiplier = tableCoinsRewardMultiplier;
  const auto own = std::find_if(coinsRewardInfos.begin(), coinsRewardInfos.end(),
                                [tableReaction](const CoinsRewardInfo& info) {
                                  return info.customerReactionType == tableReaction;
                                });
  if (own != coinsRewardInfos.end()) multiplier = own->coinsRewardMultiplier;
  // Multipliers and rewards may come from the remote settings: the cast stays within int.
  const double amount = std::ceil(multiplier * static_cast<float>(defaultCoinsReward));
  // NaN must be caught first, because clamp would return it unchanged and casting it to int is
  // undefined. The limits are compared as double since a float can't hold the largest int exactly.
  coins = std::isnan(amount) ? 0
                             : static_cast<int>(std::clamp(
                                   amount, static_cast<double>(std::numeric_limits<int>::min()),
                                   static_cast<double>(std::numeric_limits<int>::max())));
}

// The output is cleared before the range check, so a failed lookup leaves no stale pointer. The
// recipe keeps ownership of the stage it hands out; an empty slot also counts as not found.
bool Recipe::TryGetStage(int index, RecipeStage*& stage) const {
  stage = nullptr;
  if (index < 0 || index >= static_cast<int>(stages.size())) return false;
  stage = stages[static_cast<std::size_t>(index)].get();
  return stage != nullptr;
}

int Recipe::CutCount() const {
  int total = 0;
  for (const IngredientInfo& info : ingredientsInfos) total += info.count * info.cutCount;
  return total;
}

// The fallbacks repeat the member initialisers of the class. Change both together, or a recipe
// built in code and one read without that field will differ.
void Recipe::ReadJson(const platform::Json& json, std::string_view contextView) {
  const std::string context(contextView);
  using platform::ReadField;
  ReadField(json, "recipeKey", recipeKey, std::string(), context);
  ReadField(json, "recipeName", recipeName, std::string(), context);
  ReadField(json, "customerSettings", customerSettings, std::string(), context);
  // ingredientsInfos (cutting data) and ingredientInfos (correct or forbidden kinds) are two
  // separate lists whose names differ by one letter, in the JSON as well.
  ingredientsInfos = ReadList<IngredientInfo>(
      json, "ingredientsInfos", context,
      [](const platform::Json& j, IngredientInfo& info, const std::string& c) {
        ReadField(j, "ingredientType", info.ingredientType, IngredientType::None, c);
        ReadField(j, "count", info.count, 1, c);
        ReadField(j, "cutCount", info.cutCount, 0, c);
        ReadField(j, "minPartSize", info.minPartSize, 0.1f, c);
        ReadField(j, "minMass", info.minMass, 1.0f, c);
        ReadField(j, "progressCutGrowCoefficient", info.progressCutGrowCoefficient, 1.0f, c);
      });
  ReadField(json, "resultType", resultType, RecipeResultType::None, context);
  ingredientInfos = ReadList<RecipeIngredientInfo>(
      json, "ingredientInfos", context,
      [](const platform::Json& j, RecipeIngredientInfo& info, const std::string& c) {
        ReadField(j, "type", info.type, IngredientType::None, c);
        ReadField(j, "isCorrect", info.isCorrect, false, c);
      });
  incompatibleIngredientInfos = ReadList<IncompatibleIngredientInfo>(
      json, "incompatibleIngredientInfos", context,
      [](const platform::Json& j, IncompatibleIngredientInfo& info, const std::string& c) {
        ReadField(j, "type", info.type, IngredientType::None, c);
      });
  ReadField(json, "additionalRequiredMass", additionalRequiredMass, 0.0f, context);
  ReadField(json, "correctIngredientMissPenalty", correctIngredientMissPenalty, 0.1f, context);
  ReadField(json, "incorrectIngredientPenalty", incorrectIngredientPenalty, 0.1f, context);
  ReadField(json, "incompatibleIngredientPenalty", incompatibleIngredientPenalty, 0.1f, context);
  ReadField(json, "defaultCoinsReward", defaultCoinsReward, 300, context);
  coinsRewardInfos = ReadList<CoinsRewardInfo>(
      json, "coinsRewardInfos", context,
      [](const platform::Json& j, CoinsRewardInfo& info, const std::string& c) {
        ReadField(j, "customerReactionType", info.customerReactionType, CustomerReactionType::None,
                  c);
        ReadField(j, "coinsRewardMultiplier", info.coinsRewardMultiplier, 1.0f, c);
      });
  // Stages don't go through ReadList because Create must choose the class of each one. A null
  // stage is left out, which closes the gap: if entry 1 of three can't be read, entry 2 becomes
  // stage 1 for TryGetStage.
  stages.clear();
  platform::Json list;
  if (ReadField(json, "stages", list, platform::Json::array(), context) && list.is_array()) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto stage = RecipeStage::Create(list[i], context + ".stages[" + std::to_string(i) + "]");
      if (stage) stages.push_back(std::move(stage));
    }
  }
}

// Field names and the integer form of the enumerations must match ReadJson. Entries that reading
// skipped are not in the lists any more, so they are not written back.
platform::Json Recipe::ToJson() const {
  using game_json::Float;
  platform::Json json = platform::Json::object();
  json["recipeKey"] = recipeKey;
  json["recipeName"] = recipeName;
  json["customerSettings"] = customerSettings;
  platform::Json infos = platform::Json::array();
  for (const IngredientInfo& info : ingredientsInfos) {
    infos.push_back({{"ingredientType", static_cast<int>(info.ingredientType)},
                     {"count", info.count},
                     {"cutCount", info.cutCount},
                     {"minPartSize", Float(info.minPartSize)},
                     {"minMass", Float(info.minMass)},
                     {"progressCutGrowCoefficient", Float(info.progressCutGrowCoefficient)}});
  }
  json["ingredientsInfos"] = std::move(infos);
  json["resultType"] = static_cast<int>(resultType);
  platform::Json named = platform::Json::array();
  for (const RecipeIngredientInfo& info : ingredientInfos)
    named.push_back({{"type", static_cast<int>(info.type)}, {"isCorrect", info.isCorrect}});
  json["ingredientInfos"] = std::move(named);
  platform::Json incompatible = platform::Json::array();
  for (const IncompatibleIngredientInfo& info : incompatibleIngredientInfos)
    incompatible.push_back({{"type", static_cast<int>(info.type)}});
  json["incompatibleIngredientInfos"] = std::move(incompatible);
  json["additionalRequiredMass"] = Float(additionalRequiredMass);
  json["correctIngredientMissPenalty"] = Float(correctIngredientMissPenalty);
  json["incorrectIngredientPenalty"] = Float(incorrectIngredientPenalty);
  json["incompatibleIngredientPenalty"] = Float(incompatibleIngredientPenalty);
  json["defaultCoinsReward"] = defaultCoinsReward;
  platform::Json rewards = platform::Json::array();
  for (const CoinsRewardInfo& info : coinsRewardInfos) {
    rewards.push_back({{"customerReactionType", static_cast<int>(info.customerReactionType)},
                       {"coinsRewardMultiplier", Float(info.coinsRewardMultiplier)}});
  }
  json["coinsRewardInfos"] = std::move(rewards);
  // Empty slots are dropped here, so stages behind one move down an index after a write and a
  // read.
  platform::Json stageList = platform::Json::array();
  for (const auto& stage : stages)
    if (stage) stageList.push_back(stage->ToJson());
  json["stages"] = std::move(stageList);
  return json;
}
