/*
 * Converts the two day lists between JSON text and lists of keys. Parse turns down text that is
 * not a JSON object, then runs ReadDays once for each list; ToJson runs WriteDays under the same
 * two names, so its output reads back through Parse. Faults inside a list are logged and passed
 * over, and the rest of the record still loads.
 */
#include "game/recipe_manager_serializable.h"

#include "platform/log/log.h"
#include "platform/storage/json.h"

namespace {

constexpr const char* CONTEXT = "RecipeManagerSerializable";

std::vector<RecipeManagerSerializable::RecipeDaySetSerializeData> ReadDays(
    const platform::Json& root, const char* name) {
  std::vector<RecipeManagerSerializable::RecipeDaySetSerializeData> days;
  const auto it = root.find(name);
  if (it == root.end() || it->is_null()) return days;
  if (!it->is_array()) {
    platform::LogWarning(CONTEXT, ": \"", name, "\" is not a list; ignored");
    return days;
  }
  for (const platform::Json& entry : *it) {
    RecipeManagerSerializable::RecipeDaySetSerializeData day;
    // The conditions below test for the end iterator before keys is dereferenced.
    const auto keys = entry.is_object() ? entry.find("recipeKeys") : entry.end();
    if (entry.is_object() && keys != entry.end() && keys->is_array()) {
      for (const platform::Json& key : *keys) {
        if (key.is_string()) {
          day.recipeKeys.push_back(key.get<std::string>());
        } else {
          platform::LogWarning(CONTEXT, ": a recipe key of \"", name,
                               "\" is not a string; skipped");
        }
      }
    } else if (!entry.is_object() || keys != entry.end()) {
      // An object without recipeKeys is an empty day and gets no warning.
      platform::LogWarning(CONTEXT, ": a day of \"", name, "\" has no key list; read as empty");
    }
    // A malformed day is still added, so later days keep their numbers: a list of day, 7, day
    // gives three days with the middle one empty.
    days.push_back(std::move(day));
  }
  return days;
}

nlohmann::ordered_json WriteDays(
    const std::vector<RecipeManagerSerializable::RecipeDaySetSerializeData>& days) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  // The inner braces make a one-pair object; a single pair of braces would give a two-element
  // array.
  for (const auto& day : days) list.push_back({{"recipeKeys", day.recipeKeys}});
  return list;
}

}  // namespace

std::optional<RecipeManagerSerializable> RecipeManagerSerializable::Parse(std::string_view text) {
  const std::optional<platform::Json> root = platform::ParseJson(text, CONTEXT);
  if (!root) return std::nullopt;
  if (!root->is_object()) {
    platform::LogError(CONTEXT, ": expected an object, found ", platform::JsonKindName(*root));
    return std::nullopt;
  }
  RecipeManagerSerializable record;
  record.recipeDaysSets = ReadDays(*root, "recipeDaysSets");
  record.cycleRecipeDaysSets = ReadDays(*root, "cycleRecipeDaysSets");
  return record;
}

std::string RecipeManagerSerializable::ToJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["recipeDaysSets"] = WriteDays(recipeDaysSets);
  json["cycleRecipeDaysSets"] = WriteDays(cycleRecipeDaysSets);
  // Invalid UTF-8 in a key is written as a replacement character; the default handler would throw.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
