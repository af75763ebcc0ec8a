/*
 * Turns the remote settings JSON into a typed record, one named field at a time.
 */
#include "publisher_kit/novari_game_config.h"

#include <nlohmann/json.hpp>

#include "publisher_kit/json_fields.h"

NovariGameConfig NovariGameConfig::FromJson(const nlohmann::json& object) {
  // Starting from the defaults covers absent fields: {"useShadows": 0} gives useShadows 0,
  // rateUsPopupLevel 5 and three strings without a value.
  NovariGameConfig config;
  novari_json::ReadField(object, "needShowDebugGUI", config.needShowDebugGUI);
  novari_json::ReadField(object, "rateUsPopupLevel", config.rateUsPopupLevel);
  novari_json::ReadField(object, "none", config.none);
  novari_json::ReadField(object, "useShadows", config.useShadows);
  novari_json::ReadField(object, "shopInfoSerializedString", config.shopInfoSerializedString);
  novari_json::ReadField(object, "costValuesSerializedString", config.costValuesSerializedString);
  novari_json::ReadField(object, "recipesSetsSerializedString", config.recipesSetsSerializedString);
  return config;
}
