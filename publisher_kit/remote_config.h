// The kit's remote configuration: advert rules, advert settings, runtime flags, the game's
// remote settings and localized messages.
//
// Parse() never throws: keys the record lacks are ignored and a bad field keeps its default,
// so the rest of the configuration still applies. Call init() after parsing to build the
// localized messages for the device language.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "publisher_kit/novari_game_config.h"

struct RemoteConfigAdsPlace {
  std::string place;
  std::string group;
  std::string status;
  std::string type;
};

struct RemoteConfigAdsGroup {
  std::string group;
  int skip_after_start = 0;
  int skip_after_interstitial = 0;
  int skip_after_rewarded = 0;
  int skip_period_duration = 0;
  int skip_period_limit = 0;
  int force_impression_every = 0;
};

struct RemoteConfigAdsSettings {
  int banner_disabled = 0;
  std::string ping_events;
  // The whole "ads_settings" object, handed to the advert layer as its mediation settings.
  nlohmann::json mediation = nlohmann::json::object();
};

struct RemoteConfigRuntime {
  int64_t timestamp = 0;
  int segment = 0;
  int debug = 0;
  int status = 1;
};

struct RemoteLocalizedMessages {
  std::string code;
  // Language code ("en", "ru", ...) -> text, from the text_xx fields.
  std::map<std::string, std::string> texts;
};

class RemoteConfig {
 public:
  static constexpr const char* LANGUAGES[] = {"en", "ru", "de", "fr", "es", "it",
                                              "pt", "ja", "zh", "ko", "ar", "hi"};

  std::vector<RemoteConfigAdsPlace> ads_places;
  std::vector<RemoteConfigAdsGroup> ads_groups;
  RemoteConfigAdsSettings ads_settings;
  RemoteConfigRuntime runtime;
  NovariGameConfig game_settings;
  std::vector<RemoteLocalizedMessages> game_messages;
  // Code -> texts for the device language, built by init().
  std::map<std::string, std::vector<std::string>> localizedMessages;

  // nullopt when the text is not a JSON object.
  static std::optional<RemoteConfig> Parse(const std::string& text);

  // Builds localizedMessages for `language` (a code such as "en"; English when missing).
  void init(const std::string& language = "en");

  const RemoteConfigAdsPlace* findAdsPlace(const std::string& place) const;
  const RemoteConfigAdsGroup* findAdsGroup(const std::string& group) const;
  bool hasLocalizedMessage(const std::string& code) const;
  // The message with "{0}".."{4}" replaced by the values; empty when the code is unknown.
  std::string getLocalizedMessage(const std::string& code, const std::string& val1 = {},
                                  const std::string& val2 = {}, const std::string& val3 = {},
                                  const std::string& val4 = {}, const std::string& val5 = {}) const;
};
