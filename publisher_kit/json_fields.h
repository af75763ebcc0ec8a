// JSON helpers of the kit's records. Fields are read with the platform's reader
// (platform::ReadFieldStatus) under CONTEXT: a missing field is quiet, one of
// the wrong type is a warning and leaves the target at its current (default) value, so one bad
// field never spoils the rest.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/json.h"

namespace novari_json {

inline constexpr std::string_view CONTEXT = "Kit JSON";
inline constexpr platform::LogLevel LEVEL = platform::LogLevel::kWarning;

// platform::ReadFieldStatus under the kit's context and level; true when `out` was read.
template <class T>
bool ReadField(const nlohmann::json& record, std::string_view key, T& out) {
  return platform::ReadFieldStatus(record, key, out, CONTEXT, LEVEL) == platform::FieldStatus::Read;
}

// Parses text into an object; nullopt when the text is not JSON or not an object.
std::optional<nlohmann::json> ParseObject(std::string_view text);

// The member `key` when it is an object or array of the asked kind, else null.
const nlohmann::json* Object(const nlohmann::json& object, const char* key);
const nlohmann::json* Array(const nlohmann::json& object, const char* key);

// The kit takes a configuration text only when its first character is "{".
bool LooksLikeObject(std::string_view text);

}  // namespace novari_json
