#include "shop/shop_json.h"

#include "platform/storage/json.h"

namespace shop_json {

std::optional<Json> ParseObject(std::string_view text) {
  std::optional<Json> parsed = platform::TryParseJson(text, "Shop JSON");
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

std::string Dump(const OrderedJson& record) {
  // Replacement keeps invalid UTF-8 from design or stored text from throwing.
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace shop_json
