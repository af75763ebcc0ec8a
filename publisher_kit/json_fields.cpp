/*
 * Looks up typed members in parsed JSON without throwing: a wrong kind or a missing key gives null
 * or nullopt, so callers need one check only. Object and Array both go through Member.
 */
#include "publisher_kit/json_fields.h"

#include "platform/storage/json.h"

namespace novari_json {

std::optional<nlohmann::json> ParseObject(std::string_view text) {
  std::optional<nlohmann::json> parsed = platform::TryParseJson(text, "Kit JSON");
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

namespace {

const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  // The pointer refers into the caller's object and is good only while that object lives
  // unchanged.
  return it == object.end() ? nullptr : &*it;
}

}  // namespace

const nlohmann::json* Object(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = Member(object, key);
  return value != nullptr && value->is_object() ? value : nullptr;
}

const nlohmann::json* Array(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = Member(object, key);
  return value != nullptr && value->is_array() ? value : nullptr;
}

// Only the first character counts, so text with leading white space is refused.
bool LooksLikeObject(std::string_view text) { return !text.empty() && text.front() == '{'; }

}  // namespace novari_json
