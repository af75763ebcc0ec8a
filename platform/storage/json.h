// JSON reading and writing for plain records, dictionaries and polymorphic lists.
//
// Nothing here throws on bad input: ParseJson returns nullopt and logs an error naming its
// context. Typed fields are read one way, ReadFieldStatus (with ReadField and RecordReader on
// top): a missing field is quiet, a field of the wrong type is logged and leaves the target as
// it was. Integers must be integral numbers in range (3.0 reads as 3, 3.5 is wrong); an
// optional is reset by null. Records take part through nlohmann's ADL hooks: write
// `void from_json(const Json&, T&)` with ReadField calls and `void to_json(Json&, const T&)`.
// Enums are stored as their integer values. Text output replaces invalid UTF-8.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "platform/storage/text_file.h"

namespace platform {

using Json = nlohmann::json;

// Deepest nesting of arrays and objects any JSON text read from outside may have. Deeper texts
// are refused before parsing: copies, comparisons and writers of a JSON value recurse.
inline constexpr int MAX_JSON_DEPTH = 128;

// The deepest nesting of '[' and '{' in `text` outside strings, counting no further than
// `limit` + 1 (it stops there). Does not check the rest of the syntax.
int JsonNestingDepth(std::string_view text, int limit = MAX_JSON_DEPTH);

// Parsed value, or nullopt with an error "<context>: invalid JSON ..." logged (also for a text
// nested deeper than MAX_JSON_DEPTH).
std::optional<Json> ParseJson(std::string_view text, std::string_view context);
// As ParseJson, but plain invalid JSON is not logged (the caller reports it); too deep a text
// still is, naming `context`.
std::optional<Json> TryParseJson(std::string_view text, std::string_view context);

// `text` with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD;
// `replaced` (when given) tells whether any was.
std::string ReplaceInvalidUtf8(std::string_view text, bool* replaced = nullptr);

// At most `maxBytes` of `text` for a log line or an event: longer text is cut at a UTF-8
// character boundary and ends in "... (N bytes)".
std::string TextPrefix(std::string_view text, std::size_t maxBytes = 80);

// Compact text (indent < 0) or indented text; never throws.
std::string ToJsonText(const Json& json, int indent = -1);

// Short name of a JSON value's kind for messages ("string", "number", ...).
const char* JsonKindName(const Json& json);

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
inline constexpr bool IS_SCALAR =
    std::is_same_v<T, bool> || std::is_enum_v<T> || std::is_integral_v<T> ||
    std::is_floating_point_v<T> || std::is_same_v<T, std::string>;

template <class T>
struct IsOptionalScalar : std::false_type {};
template <class T>
struct IsOptionalScalar<std::optional<T>> : std::bool_constant<IS_SCALAR<T>> {};

void LogWrongType(std::string_view context, std::string_view what, const Json& json);
void LogWrongField(std::string_view context, std::string_view name, std::string_view what,
                   const Json& json, LogLevel level);

template <class I>
bool ReadInteger(const Json& json, I& out) {
  using Limits = std::numeric_limits<I>;
  if (json.is_number_unsigned()) {
    const auto v = json.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(Limits::max())) return false;
    out = static_cast<I>(v);
    return true;
  }
  if (json.is_number_integer()) {
    const auto v = json.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<I>) {
      if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Limits::max())) {
        return false;
      }
    } else {
      if (v < static_cast<std::int64_t>(Limits::min()) ||
          v > static_cast<std::int64_t>(Limits::max())) {
        return false;
      }
    }
    out = static_cast<I>(v);
    return true;
  }
  if (json.is_number_float()) {
    // 3.0 is accepted as 3; 3.5 is not an integer.
    const double v = json.get<double>();
    if (!std::isfinite(v) || std::floor(v) != v) return false;
    if (v < static_cast<double>(Limits::min()) || v > static_cast<double>(Limits::max())) {
      return false;
    }
    out = static_cast<I>(v);
    return true;
  }
  return false;
}

// Converts a scalar (bool, enum, integer, floating point, string) into `out`; on a mismatch
// leaves `out` as it was and gives what was expected ("a bool", ...), else null.
template <class T>
const char* ConvertScalar(const Json& json, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) return "a bool";
    out = json.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!ReadInteger(json, raw)) return "an enum integer";
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    T value{};
    if (!ReadInteger(json, value)) return "an integer in range";
    out = value;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!json.is_number() ||
        std::fabs(json.get<double>()) > static_cast<double>(std::numeric_limits<T>::max())) {
      return "a number in range";
    }
    out = json.get<T>();
  } else {
    static_assert(std::is_same_v<T, std::string>);
    if (!json.is_string()) return "a string";
    out = json.get<std::string>();
  }
  return nullptr;
}

}  // namespace json_detail

// Converts one JSON value into `out`. On a type mismatch logs an error naming `context` and
// returns false, leaving `out` as it was. Vectors and maps skip their bad elements instead
// (each logged) and still count as read; an optional is reset by null.
template <class T>
bool ReadValue(const Json& json, T& out, std::string_view context) {
  if constexpr (std::is_same_v<T, Json>) {
    out = json;
    return true;
  } else if constexpr (json_detail::IS_SCALAR<T>) {
    if (const char* what = json_detail::ConvertScalar(json, out)) {
      json_detail::LogWrongType(context, what, json);
      return false;
    }
    return true;
  } else if constexpr (json_detail::IsOptional<T>::value) {
    if (json.is_null()) {
      out.reset();
      return true;
    }
    typename T::value_type value{};
    if (!ReadValue(json, value, context)) return false;
    out = std::move(value);
    return true;
  } else if constexpr (json_detail::IsVector<T>::value) {
    if (!json.is_array()) {
      json_detail::LogWrongType(context, "an array", json);
      return false;
    }
    T result;
    for (size_t i = 0; i < json.size(); ++i) {
      typename T::value_type element{};
      const std::string elementContext = std::string(context) + "[" + std::to_string(i) + "]";
      if (ReadValue(json[i], element, elementContext)) result.push_back(std::move(element));
    }
    out = std::move(result);
    return true;
  } else if constexpr (json_detail::IsStringMap<T>::value) {
    if (!json.is_object()) {
      json_detail::LogWrongType(context, "an object", json);
      return false;
    }
    T result;
    for (const auto& [key, value] : json.items()) {
      typename T::mapped_type element{};
      if (ReadValue(value, element, std::string(context) + "." + key)) {
        result.emplace(key, std::move(element));
      }
    }
    out = std::move(result);
    return true;
  } else {
    // A record with its own from_json.
    if (!json.is_object()) {
      json_detail::LogWrongType(context, "an object", json);
      return false;
    }
    try {
      T value{};
      from_json(json, value);
      out = std::move(value);
      return true;
    } catch (const std::exception& e) {
      LogError(context, ": cannot read record: ", e.what());
      return false;
    }
  }
}

// What reading one field found.
enum class FieldStatus { Missing, WrongType, Read };

// The typed-field reader: field `name` of `object` into `out`, which keeps its value unless
// the field is read. Missing is quiet, and so is an `object` that is not an object. A scalar
// (or optional scalar) field of the wrong type is logged at `level` as
// `<context>.<name>: "<name>" is not <what> (found ...); keeping its default`; lists, maps and
// records report their bad parts through ReadValue under "<context>.<name>".
template <class T>
FieldStatus ReadFieldStatus(const Json& object, std::string_view name, T& out,
                            std::string_view context = "json", LogLevel level = LogLevel::kError) {
  if (!object.is_object()) return FieldStatus::Missing;
  const auto it = object.find(name);
  if (it == object.end()) return FieldStatus::Missing;
  if constexpr (json_detail::IS_SCALAR<T>) {
    if (const char* what = json_detail::ConvertScalar(*it, out)) {
      json_detail::LogWrongField(context, name, what, *it, level);
      return FieldStatus::WrongType;
    }
    return FieldStatus::Read;
  } else if constexpr (json_detail::IsOptionalScalar<T>::value) {
    if (it->is_null()) {
      out.reset();
      return FieldStatus::Read;
    }
    typename T::value_type value{};
    if (const char* what = json_detail::ConvertScalar(*it, value)) {
      json_detail::LogWrongField(context, name, what, *it, level);
      return FieldStatus::WrongType;
    }
    out = std::move(value);
    return FieldStatus::Read;
  } else {
    T value{};
    if (!ReadValue(*it, value, std::string(context) + "." + std::string(name))) {
      return FieldStatus::WrongType;
    }
    out = std::move(value);
    return FieldStatus::Read;
  }
}

// Reads field `name` of `object` into `out`; `out` = `fallback` when the field is missing
// (quiet), wrong (logged) or `object` is not an object (logged). True when the field was read.
template <class T, class D>
bool ReadField(const Json& object, std::string_view name, T& out, const D& fallback,
               std::string_view context = "json") {
  if (!object.is_object()) {
    LogError(context, ": expected an object holding \"", name, "\", found ", JsonKindName(object));
    out = fallback;
    return false;
  }
  T value{};
  if (ReadFieldStatus(object, name, value, context) != FieldStatus::Read) {
    out = fallback;
    return false;
  }
  out = std::move(value);
  return true;
}

// The fields of one record, read with ReadFieldStatus: each target keeps its value unless its
// field is read. A wrong field, or a missing Required one (logged at the reader's level), makes
// the record bad; BadField names the first.
class RecordReader {
 public:
  explicit RecordReader(const Json& record, std::string_view context = "json",
                        LogLevel level = LogLevel::kError)
      : _record(record), _context(context), _level(level) {}

  template <class T>
  RecordReader& Optional(std::string_view name, T& out) {
    if (ReadFieldStatus(_record, name, out, _context, _level) == FieldStatus::WrongType) {
      Bad(name);
    }
    return *this;
  }
  template <class T>
  RecordReader& Required(std::string_view name, T& out) {
    const FieldStatus status = ReadFieldStatus(_record, name, out, _context, _level);
    if (status == FieldStatus::Missing) {
      Log(_level, detail::Concat(_context, ".", name, ": \"", name, "\" is missing"));
    }
    if (status != FieldStatus::Read) Bad(name);
    return *this;
  }

  bool Ok() const { return _badField.empty(); }
  const std::string& BadField() const { return _badField; }

 private:
  void Bad(std::string_view name) {
    if (_badField.empty()) _badField = std::string(name);
  }

  const Json& _record;
  std::string _context;
  LogLevel _level;
  std::string _badField;
};

// Writes `value` under `name` (enums as integers; records through their to_json).
template <class T>
void WriteField(Json& object, std::string_view name, const T& value) {
  if constexpr (std::is_enum_v<T>) {
    object[std::string(name)] = static_cast<std::underlying_type_t<T>>(value);
  } else {
    object[std::string(name)] = value;
  }
}

// A record from JSON text; nullopt (logged) when the text is bad or is not an object.
template <class T>
std::optional<T> ParseRecord(std::string_view text, std::string_view context) {
  const std::optional<Json> json = ParseJson(text, context);
  if (!json) return std::nullopt;
  T value{};
  if (!ReadValue(*json, value, context)) return std::nullopt;
  return value;
}

template <class T>
std::string SerializeRecord(const T& value, int indent = -1) {
  Json json;
  to_json(json, value);
  return ToJsonText(json, indent);
}

// Dictionaries with any key kind. Read from an object ({"key": value}, keys of integer or enum
// dictionaries as decimal text) or from a list of {"key": k, "value": v}; bad entries are
// logged and skipped. True when the field is there in one of the two forms. Written as an
// object for string keys, as the list form otherwise.
template <class K, class V, class C, class A>
bool ReadDictionary(const Json& object, std::string_view name, std::map<K, V, C, A>& out,
                    std::string_view context = "json") {
  out.clear();
  if (!object.is_object()) {
    LogError(context, ": expected an object holding \"", name, "\", found ", JsonKindName(object));
    return false;
  }
  const auto it = object.find(name);
  if (it == object.end()) return false;
  const std::string fieldContext = std::string(context) + "." + std::string(name);
  if (it->is_object()) {
    for (const auto& [keyText, valueJson] : it->items()) {
      K key{};
      if constexpr (std::is_same_v<K, std::string>) {
        key = keyText;
      } else {
        const std::optional<Json> keyJson = ParseJson(keyText, fieldContext + " key");
        if (!keyJson || !ReadValue(*keyJson, key, fieldContext + " key")) continue;
      }
      V value{};
      if (ReadValue(valueJson, value, fieldContext + "." + keyText)) {
        out.insert_or_assign(std::move(key), std::move(value));
      }
    }
    return true;
  }
  if (it->is_array()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& entry = (*it)[i];
      const std::string entryContext = fieldContext + "[" + std::to_string(i) + "]";
      K key{};
      V value{};
      if (!entry.is_object() || !entry.contains("key") || !entry.contains("value")) {
        LogError(entryContext, ": expected {\"key\", \"value\"}");
        continue;
      }
      if (!ReadValue(entry["key"], key, entryContext + ".key") ||
          !ReadValue(entry["value"], value, entryContext + ".value")) {
        continue;
      }
      out.insert_or_assign(std::move(key), std::move(value));
    }
    return true;
  }
  json_detail::LogWrongType(fieldContext, "an object or a list of entries", *it);
  return false;
}

template <class K, class V, class C, class A>
void WriteDictionary(Json& object, std::string_view name, const std::map<K, V, C, A>& map) {
  if constexpr (std::is_same_v<K, std::string>) {
    Json entries = Json::object();
    for (const auto& [key, value] : map) WriteField(entries, key, value);
    object[std::string(name)] = std::move(entries);
  } else {
    Json entries = Json::array();
    for (const auto& [key, value] : map) {
      Json entry = Json::object();
      WriteField(entry, "key", key);
      WriteField(entry, "value", value);
      entries.push_back(std::move(entry));
    }
    object[std::string(name)] = std::move(entries);
  }
}

// Factories by type name for polymorphic lists: each element is {"type": "<name>", ...fields}.
// Unknown or missing types and throwing factories are logged and the element is skipped.
template <class Base>
class TypeRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Base>(const Json&)>;

  void Register(const std::string& typeName, Factory factory) {
    _factories[typeName] = std::move(factory);
  }
  // Registers a default-constructible Derived filled by its from_json.
  template <class Derived>
  void Register(const std::string& typeName) {
    Register(typeName, [](const Json& json) -> std::unique_ptr<Base> {
      auto value = std::make_unique<Derived>();
      from_json(json, *value);
      return value;
    });
  }
  bool Has(const std::string& typeName) const { return _factories.count(typeName) > 0; }

  std::unique_ptr<Base> Create(const Json& json, std::string_view context = "json") const {
    std::string typeName;
    if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
      LogError(context, ": expected an object with a \"type\" name");
      return nullptr;
    }
    typeName = json["type"].get<std::string>();
    const auto it = _factories.find(typeName);
    if (it == _factories.end()) {
      LogError(context, ": unknown type \"", typeName, "\"");
      return nullptr;
    }
    try {
      return it->second(json);
    } catch (const std::exception& e) {
      LogError(context, ": cannot read \"", typeName, "\": ", e.what());
      return nullptr;
    }
  }

  // The elements of list field `name` that could be built, in order.
  std::vector<std::unique_ptr<Base>> ReadList(const Json& object, std::string_view name,
                                              std::string_view context = "json") const {
    std::vector<std::unique_ptr<Base>> result;
    Json list;
    if (!ReadField(object, name, list, Json::array(), context)) return result;
    const std::string fieldContext = std::string(context) + "." + std::string(name);
    if (!list.is_array()) {
      json_detail::LogWrongType(fieldContext, "an array", list);
      return result;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      auto element = Create(list[i], fieldContext + "[" + std::to_string(i) + "]");
      if (element) result.push_back(std::move(element));
    }
    return result;
  }

 private:
  std::map<std::string, Factory> _factories;
};

// {"type": typeName, ...value's fields} for one element of a polymorphic list.
template <class T>
Json ToTypedJson(std::string_view typeName, const T& value) {
  Json json = Json::object();
  to_json(json, value);
  json["type"] = std::string(typeName);
  return json;
}

}  // namespace platform
