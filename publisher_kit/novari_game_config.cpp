#include "publisher_kit/novari_game_config.h"

#include <nlohmann/json.hpp>

#include "publisher_kit/json_fields.h"

NovariGameConfig NovariGameConfig::FromJson(const nlohmann::json& object) {
  NovariGameConfig config;
  novari_json::Read(object, "needShowDebugGUI", config.needShowDebugGUI);
  novari_json::Read(object, "rateUsPopupLevel", config.rateUsPopupLevel);
  novari_json::Read(object, "none", config.none);
  novari_json::Read(object, "useShadows", config.useShadows);
  novari_json::Read(object, "shopInfoSerializedString", config.shopInfoSerializedString);
  novari_json::Read(object, "costValuesSerializedString", config.costValuesSerializedString);
  novari_json::Read(object, "recipesSetsSerializedString", config.recipesSetsSerializedString);
  return config;
}
