// The kit's settings resource "novari_settings": analytics ids and the kit's keys.
//
// Read once, when first needed: the file "novari_settings" in the data folder when it holds a
// JSON object, else the embedded text resource. Secrets (the application secrets, the analytics
// secret) are never logged.
//   {"Version": int, "Error": string, "Platform": string,
//    "Configuration": [{"Name": string, "Data": string}]}
#pragma once

#include <string>

class NovariRemoteSettings {
 public:
  static constexpr const char* RESOURCE_NAME = "novari_settings";

  static const NovariRemoteSettings& Instance();
  // Reads the settings again at the next Instance() (tests).
  static void ResetInstance();
  // Fills a record from a settings text; false when it is not a JSON object.
  bool Load(const std::string& text);

  int Version = 0;
  std::string Error;
  std::string Platform;

  std::string facebook_app_id;
  std::string facebook_app_name;
  std::string gameAnalyticsGameKey;
  std::string gameAnalyticsGameSecret;

  // The kit's keys and service address (entries "app_key_android", "app_key_ios",
  // "app_secret_android", "app_secret_ios", "attribution_api_key", "config_service_url").
  std::string appKeyAndroid;
  std::string appKeyIos;
  std::string appSecretAndroid;
  std::string appSecretIos;
  std::string attributionApiKey;
  std::string configServiceUrl;

  // The desktop advert layer (entries "simulated_ads_no_fill" "1", "simulated_ads_show_seconds").
  bool simulatedAdsNoFill = false;
  float simulatedAdsShowSeconds = 2.0f;
};
