// Field-by-field JSON reading for the kit's records.
//
// Nothing here throws: a missing field (quietly) or one of the wrong type (with a warning)
// leaves the target at its current (default) value and returns false, so one bad field never
// spoils the rest.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace novari_json {

// Parses text into an object; nullopt when the text is not JSON or not an object.
std::optional<nlohmann::json> ParseObject(std::string_view text);

bool Read(const nlohmann::json& object, const char* key, int& out);
bool Read(const nlohmann::json& object, const char* key, int64_t& out);
bool Read(const nlohmann::json& object, const char* key, bool& out);
bool Read(const nlohmann::json& object, const char* key, std::string& out);
// A string that may be absent: JSON null gives nullopt.
bool Read(const nlohmann::json& object, const char* key, std::optional<std::string>& out);

// The member `key` when it is an object or array of the asked kind, else null.
const nlohmann::json* Object(const nlohmann::json& object, const char* key);
const nlohmann::json* Array(const nlohmann::json& object, const char* key);

// The kit takes a configuration text only when its first character is "{".
bool LooksLikeObject(std::string_view text);

}  // namespace novari_json
