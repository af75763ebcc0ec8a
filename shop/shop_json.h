// The shop's JSON texts and records.
//
// A text that does not parse gives no value, never an exception. Fields are read with the
// platform's reader (platform::ReadFieldStatus, platform::RecordReader). Writers use ordered
// JSON so fields come out in the order the stored forms fix.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/json.h"

namespace shop_json {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The parsed text when it is a JSON object, else none.
std::optional<Json> ParseObject(std::string_view text);

// Compact text of a record, as the stored forms are written.
std::string Dump(const OrderedJson& record);

}  // namespace shop_json
