/*
 * Loads the kit's settings at first use and keeps them for later calls. A file in the data folder
 * wins over the embedded resource when it looks like a JSON object, and the chosen text is then
 * spread over the fields by entry name. Problems are logged and not thrown, and an object is
 * returned even then, with its defaults for whatever was not read. ResetInstance destroys that
 * object, so a reference from Instance() must not be kept across it.
 */
#include "publisher_kit/novari_remote_settings.h"

#include <cstdlib>
#include <memory>

#include "platform/log/log.h"
#include "publisher_kit/json_fields.h"
#include "publisher_kit/kit_files.h"

namespace {

// The static sits inside the function, so it is built on first use and does not depend on the
// order in which other globals are set up.
std::unique_ptr<NovariRemoteSettings>& InstanceSlot() {
  static std::unique_ptr<NovariRemoteSettings> instance;
  return instance;
}

std::unique_ptr<NovariRemoteSettings> LoadSettings() {
  auto settings = std::make_unique<NovariRemoteSettings>();
  std::optional<std::string> text = novari_files::Read(NovariRemoteSettings::RESOURCE_NAME);
  // The source is chosen by this test alone. A file that passes it but fails in Load leads to the
  // error below, not to the embedded text.
  if (text && novari_json::LooksLikeObject(*text)) {
    platform::LogInfo("Success load settings from path.");
  } else {
    text = novari_files::ReadResource(NovariRemoteSettings::RESOURCE_NAME);
    if (text) platform::LogInfo("Success load settings from embedded.");
  }
  // The text is empty when neither source gave one, and Load must not be reached then.
  if (!text || !settings->Load(*text)) {
    platform::LogError(
        "novari_settings file is missed! Please, check a Assets/Resources/novari_settings.json");
    return settings;
  }
  // Load accepts an error record but copies no entries from it, so the check on the ids below
  // fails and logs as well.
  if (!settings->Error.empty()) {
    platform::LogError(
        "novari_settings file is missed! Please, check a Assets/Resources/novari_settings.json");
  }
  if (settings->facebook_app_id.empty() || settings->facebook_app_name.empty()) {
    platform::LogError(
        "novari_settings file doesn't contain configuration data! Please, check a "
        "Assets/Resources/novari_settings.json");
  } else {
    platform::LogInfo("Novari settings loaded: facebook_app_id ", settings->facebook_app_id,
                      ", facebook_app_name ", settings->facebook_app_name);
  }
  return settings;
}

}  // namespace

const NovariRemoteSettings& NovariRemoteSettings::Instance() {
  auto& slot = InstanceSlot();
  if (!slot) slot = LoadSettings();
  return *slot;
}

void NovariRemoteSettings::ResetInstance() { InstanceSlot().reset(); }

bool NovariRemoteSettings::Load(const std::string& text) {
  std::optional<nlohmann::json> root = novari_json::ParseObject(text);
  if (!root) return false;
  novari_json::ReadField(*root, "Version", Version);
  novari_json::ReadField(*root, "Error", Error);
  novari_json::ReadField(*root, "Platform", Platform);
  if (!Error.empty()) return true;  // an error record copies nothing
  const nlohmann::json* entries = novari_json::Array(*root, "Configuration");
  // Success means that the text was a JSON object, not that any setting was found.
  if (entries == nullptr) return true;
  // Entries apply in order, so the later of two with the same name wins. Unknown names are passed
  // over, and an entry without a readable name and data is skipped.
  for (const nlohmann::json& entry : *entries) {
    std::string name;
    std::string data;
    if (!novari_json::ReadField(entry, "Name", name) ||
        !novari_json::ReadField(entry, "Data", data))
      continue;
    if (name == "facebook_app_id")
      facebook_app_id = data;
    else if (name == "facebook_app_name")
      facebook_app_name = data;
    else if (name == "gameanalytics_key")
      gameAnalyticsGameKey = data;
    else if (name == "gameanalytics_secret")
      gameAnalyticsGameSecret = data;
    else if (name == "app_key_android")
      appKeyAndroid = data;
    else if (name == "app_key_ios")
      appKeyIos = data;
    else if (name == "app_secret_android")
      appSecretAndroid = data;
    else if (name == "app_secret_ios")
      appSecretIos = data;
    else if (name == "attribution_api_key")
      attributionApiKey = data;
    else if (name == "config_service_url")
      configServiceUrl = data;
    else if (name == "simulated_ads_no_fill")
      simulatedAdsNoFill = data == "1";
    else if (name == "simulated_ads_show_seconds") {
      const float seconds = std::strtof(data.c_str(), nullptr);
      // Accepts 0 up to but not including 3600. "0.5" is taken, while "-1", "3600" and "nan" leave
      // the earlier value, 2 seconds in a new object.
      if (seconds >= 0 && seconds < 3600) simulatedAdsShowSeconds = seconds;
    }
  }
  return true;
}
