/*
 * Reads the rate-us level from the design data, refusing anything but an object and passing 5 as
 * fallback.
 */
#include "game/game_settings.h"

#include "platform/log/log.h"
#include "platform/storage/json.h"

bool GameSettings::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) {
    platform::LogError("GameSettings: the design data is not an object");
    return false;
  }
  platform::ReadField(json, "rateUsPopupLevel", rateUsPopupLevel, 5, "GameSettings");
  return true;
}
