#include "platform/storage/json.h"

namespace platform {

std::optional<Json> ParseJson(std::string_view text, std::string_view context) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    LogError(context, ": invalid JSON (", e.what(), ")");
  } catch (const std::exception& e) {
    LogError(context, ": cannot parse JSON (", e.what(), ")");
  }
  return std::nullopt;
}

std::string ToJsonText(const Json& json, int indent) {
  return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

const char* JsonKindName(const Json& json) {
  if (json.is_discarded()) return "nothing";
  return json.type_name();
}

namespace json_detail {

void LogWrongType(std::string_view context, std::string_view what, const Json& json) {
  std::string shown = ToJsonText(json);
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  LogError(context, ": expected ", what, ", found ", JsonKindName(json), " ", shown);
}

}  // namespace json_detail

}  // namespace platform
