// One step of a recipe: the design data of the stage kind that plays it.
//
// Each stage kind supplies its own recipe-stage kind (its tuning) and registers it by name with
// RegisterKind; design data lists a recipe's stages as {"type": kind name, ...fields}. A kind
// that is not registered is kept as an opaque stage of type None (logged at load): the level
// builds nothing for it, and writing the recipe back keeps its fields.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/model/game_types.h"
#include "platform/storage/json.h"

class RecipeStage {
 public:
  using Factory = std::function<std::unique_ptr<RecipeStage>()>;

  virtual ~RecipeStage() = default;

  // What the stage subtracts from the level result for a fault.
  float misconductPenalty = 0.0f;
  float MisconductPenalty() const { return misconductPenalty; }

  // The stage kind that plays this step.
  virtual LevelStageType CurrentLevelStageType() const = 0;
  // The registered kind name written as "type".
  virtual std::string KindName() const = 0;

  // Design data: the base reads and writes misconductPenalty; kinds add their fields and call
  // the base.
  virtual void ReadJson(const platform::Json& json);
  virtual void WriteJson(platform::Json& json) const;

  // Registers (or replaces) a kind; T is default-constructible.
  template <class T>
  static void RegisterKind(const std::string& kindName) {
    RegisterKind(kindName, [] { return std::unique_ptr<RecipeStage>(std::make_unique<T>()); });
  }
  static void RegisterKind(const std::string& kindName, Factory factory);
  static bool IsKindRegistered(const std::string& kindName);

  // A stage from its design form; null (logged) when it is not an object with a "type" name.
  static std::unique_ptr<RecipeStage> Create(const platform::Json& json, std::string_view context);
  // {"type": KindName(), ...fields}.
  platform::Json ToJson() const;

 protected:
  RecipeStage() = default;
  RecipeStage(const RecipeStage&) = default;
  RecipeStage& operator=(const RecipeStage&) = default;
};
