// Never-throwing readers of the shop's JSON texts and records.
//
// Every reader reports through its result: a text that does not parse, or a
// field of the wrong type, gives no value, never an exception. Writers use
// ordered JSON so fields come out in the order the stored forms fix.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace shop_json {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The parsed text when it is a JSON object, else none.
std::optional<Json> ParseObject(std::string_view text);

// What a field held, when it was read.
enum class Field { Missing, WrongType, Ok };

// An int field: an integer number within the int range. Out-of-range numbers and
// fractions count as the wrong type.
Field ReadInt(const Json& record, const char* name, int& out);
Field ReadString(const Json& record, const char* name, std::string& out);
Field ReadBool(const Json& record, const char* name, bool& out);

// Compact text of a record, as the stored forms are written.
std::string Dump(const OrderedJson& record);

}  // namespace shop_json
