#include "publisher_kit/json_fields.h"

#include <cmath>
#include <limits>

#include "platform/log/log.h"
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
  return it == object.end() ? nullptr : &*it;
}

bool WrongType(const char* key, const char* expected) {
  platform::LogWarning("Kit JSON: field \"", key, "\" is not ", expected, "; keeping its default");
  return false;
}

template <class Int>
bool ReadIntegerValue(const nlohmann::json& value, Int& out) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      const auto v = value.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return false;
      out = static_cast<Int>(v);
      return true;
    }
    const auto v = value.get<int64_t>();
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) return false;
    out = static_cast<Int>(v);
    return true;
  }
  if (value.is_number_float()) {
    const double v = value.get<double>();
    if (!std::isfinite(v) || v < static_cast<double>(std::numeric_limits<Int>::min()) ||
        v > static_cast<double>(std::numeric_limits<Int>::max()))
      return false;
    out = static_cast<Int>(v);
    return true;
  }
  return false;
}

template <class Int>
bool ReadInteger(const nlohmann::json& object, const char* key, Int& out) {
  const nlohmann::json* value = Member(object, key);
  if (value == nullptr) return false;
  if (!ReadIntegerValue(*value, out)) return WrongType(key, "an integer in range");
  return true;
}
}  // namespace

bool Read(const nlohmann::json& object, const char* key, int& out) {
  return ReadInteger(object, key, out);
}

bool Read(const nlohmann::json& object, const char* key, int64_t& out) {
  return ReadInteger(object, key, out);
}

bool Read(const nlohmann::json& object, const char* key, bool& out) {
  const nlohmann::json* value = Member(object, key);
  if (value == nullptr) return false;
  if (!value->is_boolean()) return WrongType(key, "a bool");
  out = value->get<bool>();
  return true;
}

bool Read(const nlohmann::json& object, const char* key, std::string& out) {
  const nlohmann::json* value = Member(object, key);
  if (value == nullptr) return false;
  if (!value->is_string()) return WrongType(key, "a string");
  out = value->get<std::string>();
  return true;
}

bool Read(const nlohmann::json& object, const char* key, std::optional<std::string>& out) {
  const nlohmann::json* value = Member(object, key);
  if (value == nullptr) return false;
  if (value->is_null()) {
    out.reset();
    return true;
  }
  if (!value->is_string()) return WrongType(key, "a string");
  out = value->get<std::string>();
  return true;
}

const nlohmann::json* Object(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = Member(object, key);
  return value != nullptr && value->is_object() ? value : nullptr;
}

const nlohmann::json* Array(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = Member(object, key);
  return value != nullptr && value->is_array() ? value : nullptr;
}

bool LooksLikeObject(std::string_view text) { return !text.empty() && text.front() == '{'; }

}  // namespace novari_json
