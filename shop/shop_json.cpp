#include "shop/shop_json.h"

#include <limits>

#include "platform/storage/json.h"

namespace shop_json {

std::optional<Json> ParseObject(std::string_view text) {
  std::optional<Json> parsed = platform::TryParseJson(text, "Shop JSON");
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

Field ReadInt(const Json& record, const char* name, int& out) {
  auto it = record.find(name);
  if (it == record.end()) return Field::Missing;
  if (it->is_number_integer() && !it->is_number_unsigned()) {
    const auto value = it->get<Json::number_integer_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      return Field::WrongType;
    }
    out = static_cast<int>(value);
    return Field::Ok;
  }
  if (it->is_number_unsigned()) {
    const auto value = it->get<Json::number_unsigned_t>();
    if (value > static_cast<Json::number_unsigned_t>(std::numeric_limits<int>::max())) {
      return Field::WrongType;
    }
    out = static_cast<int>(value);
    return Field::Ok;
  }
  return Field::WrongType;
}

Field ReadString(const Json& record, const char* name, std::string& out) {
  auto it = record.find(name);
  if (it == record.end()) return Field::Missing;
  if (!it->is_string()) return Field::WrongType;
  out = it->get<std::string>();
  return Field::Ok;
}

Field ReadBool(const Json& record, const char* name, bool& out) {
  auto it = record.find(name);
  if (it == record.end()) return Field::Missing;
  if (!it->is_boolean()) return Field::WrongType;
  out = it->get<bool>();
  return Field::Ok;
}

std::string Dump(const OrderedJson& record) {
  // Replacement keeps invalid UTF-8 from design or stored text from throwing.
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace shop_json
