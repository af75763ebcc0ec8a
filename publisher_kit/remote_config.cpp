/*
 * Turns the text of a configuration into typed settings and answers lookups on them. Parse fills a
 * fresh object section by section, and an absent section leaves its part at the defaults. Messages
 * keep their texts in the known languages until init picks one text per entry into
 * localizedMessages. The two message lookups read that map, so before init they find nothing,
 * while the advert lookups read the parsed lists directly.
 */
#include "publisher_kit/remote_config.h"

#include "publisher_kit/json_fields.h"

using novari_json::ReadField;

std::optional<RemoteConfig> RemoteConfig::Parse(const std::string& text) {
  std::optional<nlohmann::json> root = novari_json::ParseObject(text);
  if (!root) return std::nullopt;

  RemoteConfig config;
  if (const nlohmann::json* places = novari_json::Array(*root, "ads_places")) {
    for (const nlohmann::json& item : *places) {
      // A stray element is dropped alone: a list of one object and the number 7 yields one place,
      // and parsing goes on.
      if (!item.is_object()) continue;
      RemoteConfigAdsPlace place;
      ReadField(item, "place", place.place);
      ReadField(item, "group", place.group);
      ReadField(item, "status", place.status);
      ReadField(item, "type", place.type);
      config.ads_places.push_back(std::move(place));
    }
  }
  if (const nlohmann::json* groups = novari_json::Array(*root, "ads_groups")) {
    for (const nlohmann::json& item : *groups) {
      if (!item.is_object()) continue;
      RemoteConfigAdsGroup group;
      ReadField(item, "group", group.group);
      ReadField(item, "skip_after_start", group.skip_after_start);
      ReadField(item, "skip_after_interstitial", group.skip_after_interstitial);
      ReadField(item, "skip_after_rewarded", group.skip_after_rewarded);
      ReadField(item, "skip_period_duration", group.skip_period_duration);
      ReadField(item, "skip_period_limit", group.skip_period_limit);
      ReadField(item, "force_impression_every", group.force_impression_every);
      config.ads_groups.push_back(std::move(group));
    }
  }
  if (const nlohmann::json* settings = novari_json::Object(*root, "ads_settings")) {
    ReadField(*settings, "banner_disabled", config.ads_settings.banner_disabled);
    ReadField(*settings, "ping_events", config.ads_settings.ping_events);
    config.ads_settings.mediation = *settings;
  }
  if (const nlohmann::json* runtime = novari_json::Object(*root, "runtime")) {
    ReadField(*runtime, "timestamp", config.runtime.timestamp);
    ReadField(*runtime, "segment", config.runtime.segment);
    ReadField(*runtime, "debug", config.runtime.debug);
    ReadField(*runtime, "status", config.runtime.status);
  }
  if (const nlohmann::json* game = novari_json::Object(*root, "game_settings")) {
    config.game_settings = NovariGameConfig::FromJson(*game);
  }
  if (const nlohmann::json* messages = novari_json::Array(*root, "game_messages")) {
    for (const nlohmann::json& item : *messages) {
      if (!item.is_object()) continue;
      RemoteLocalizedMessages message;
      ReadField(item, "code", message.code);
      for (const char* language : LANGUAGES) {
        std::string text;
        // A text is stored when its field was read, so a language the entry lacks has no key in
        // texts. The fallback to English in init relies on that gap.
        if (ReadField(item, ("text_" + std::string(language)).c_str(), text))
          message.texts[language] = std::move(text);
      }
      config.game_messages.push_back(std::move(message));
    }
  }
  return config;
}

// Can be called again for another language, since the old result is cleared first. Entries that
// share a code pile up in list order, and getLocalizedMessage uses the first. An entry with
// neither the language nor English adds nothing.
void RemoteConfig::init(const std::string& language) {
  localizedMessages.clear();
  for (const RemoteLocalizedMessages& message : game_messages) {
    auto text = message.texts.find(language);
    if (text == message.texts.end()) text = message.texts.find("en");
    if (text == message.texts.end()) continue;
    localizedMessages[message.code].push_back(text->second);
  }
}

// The first entry with exactly this name wins; nullptr means there is none. The pointer aims into
// ads_places, so it must not be kept once the list changes or the configuration is replaced.
const RemoteConfigAdsPlace* RemoteConfig::findAdsPlace(const std::string& place) const {
  for (const RemoteConfigAdsPlace& entry : ads_places)
    if (entry.place == place) return &entry;
  return nullptr;
}

const RemoteConfigAdsGroup* RemoteConfig::findAdsGroup(const std::string& group) const {
  for (const RemoteConfigAdsGroup& entry : ads_groups)
    if (entry.group == group) return &entry;
  return nullptr;
}

bool RemoteConfig::hasLocalizedMessage(const std::string& code) const {
  auto it = localizedMessages.find(code);
  return it != localizedMessages.end() && !it->second.empty();
}

std::string RemoteConfig::getLocalizedMessage(const std::string& code, const std::string& val1,
                                              const std::string& val2, const std::string& val3,
                                              const std::string& val4,
                                              const std::string& val5) const {
  auto it = localizedMessages.find(code);
  if (it == localizedMessages.end() || it->second.empty()) return {};
  std::string text = it->second.front();
  const std::string* values[] = {&val1, &val2, &val3, &val4, &val5};
  for (int i = 0; i < 5; ++i) {
    const std::string token = "{" + std::to_string(i) + "}";
    // The search resumes behind the inserted value, so a value that contains its own token cannot
    // loop forever. With "Hi {0}, {1}!" and the values "Ann" and "{0}", the first pass gives "Hi
    // Ann, {1}!" and the second "Hi Ann, {0}!", where the new {0} stays as text.
    for (size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + values[i]->size())) {
      text.replace(at, token.size(), *values[i]);
    }
  }
  return text;
}
