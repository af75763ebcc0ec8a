// The remote game settings: the "game_settings" object of the kit's remote configuration.
//
// Read once by the loading screen after the kit has started. A field missing from the JSON, or
// of the wrong type, keeps its default. An absent or empty JSON text leaves the design-time data
// it would replace unchanged.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

struct NovariGameConfig {
  int needShowDebugGUI = 0;
  int rateUsPopupLevel = 5;
  int none = 0;
  int useShadows = 1;
  std::optional<std::string> shopInfoSerializedString;
  std::optional<std::string> costValuesSerializedString;
  std::optional<std::string> recipesSetsSerializedString;

  // Defaults overlaid with the fields of `object` that have the right type.
  static NovariGameConfig FromJson(const nlohmann::json& object);
};
