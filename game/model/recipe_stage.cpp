/*
 * Keeps the table of stage kinds and turns design JSON into stages and back. Create looks up the
 * "type" name, lets the registered factory make the object, then has it read its own fields;
 * ToJson writes the name and lets the object add its fields. A kind must be registered before
 * Create meets its name, or its data ends up in an opaque stage that stays opaque after a later
 * registration.
 */
#include "game/model/recipe_stage.h"

#include <map>
#include <utility>

#include "game/model/json_float.h"
#include "platform/log/log.h"

namespace {

// The table is built on first use, so a registration made during static initialisation of another
// source file finds it ready.
std::map<std::string, RecipeStage::Factory>& Kinds() {
  static std::map<std::string, RecipeStage::Factory> kinds;
  return kinds;
}

// A stage of a kind this program does not know: keeps its design fields for writing back.
class OpaqueRecipeStage final : public RecipeStage {
 public:
  OpaqueRecipeStage(std::string kindName, platform::Json fields)
      : _kindName(std::move(kindName)), _fields(std::move(fields)) {}

  LevelStageType CurrentLevelStageType() const override { return LevelStageType::None; }
  std::string KindName() const override { return _kindName; }
  // The stored fields go first because they still hold the misconductPenalty that was read; the
  // base then overwrites it with the current value.
  void WriteJson(platform::Json& json) const override {
    for (const auto& [name, value] : _fields.items()) json[name] = value;
    RecipeStage::WriteJson(json);
  }

 private:
  std::string _kindName;
  platform::Json _fields;
};

}  // namespace

void RecipeStage::ReadJson(const platform::Json& json) {
  platform::ReadField(json, "misconductPenalty", misconductPenalty, 0.0f, "RecipeStage");
}

void RecipeStage::WriteJson(platform::Json& json) const {
  json["misconductPenalty"] = game_json::Float(misconductPenalty);
}

void RecipeStage::RegisterKind(const std::string& kindName, Factory factory) {
  if (kindName.empty() || !factory) {
    platform::LogError("RecipeStage: a kind needs a name and a factory");
    return;
  }
  Kinds()[kindName] = std::move(factory);
}

bool RecipeStage::IsKindRegistered(const std::string& kindName) {
  return Kinds().count(kindName) > 0;
}

std::unique_ptr<RecipeStage> RecipeStage::Create(const platform::Json& json,
                                                 std::string_view context) {
  if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
    platform::LogError(context, ": a recipe stage needs a \"type\" name; skipped");
    return nullptr;
  }
  const std::string kindName = json["type"].get<std::string>();
  std::unique_ptr<RecipeStage> stage;
  const auto it = Kinds().find(kindName);
  if (it == Kinds().end()) {
    platform::LogError(context, ": unknown recipe stage kind \"", kindName,
                       "\"; the level builds no stage for it");
    platform::Json fields = json;
    // ToJson writes "type" from KindName, so the kept fields must not carry a second source for
    // it.
    fields.erase("type");
    stage = std::make_unique<OpaqueRecipeStage>(kindName, std::move(fields));
  } else {
    stage = it->second();
    if (!stage) {
      platform::LogError(context, ": the factory of \"", kindName, "\" made nothing; skipped");
      return nullptr;
    }
  }
  // Opaque stages take this path too, which gives them a working misconductPenalty although the
  // rest of their data is only carried along.
  stage->ReadJson(json);
  return stage;
}

platform::Json RecipeStage::ToJson() const {
  platform::Json json = platform::Json::object();
  json["type"] = KindName();
  WriteJson(json);
  return json;
}
