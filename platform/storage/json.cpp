/*
 * Parses JSON text, repairs or shortens text for output and words the log messages for mismatched
 * values. Both parse entry points share one helper, which measures nesting on the raw text before
 * nlohmann's recursive value code is involved, then turns parser exceptions into nullopt. The
 * functions keep no state between calls. The two wrong-type loggers are external because the
 * header's templates call them.
 */
#include "platform/storage/json.h"

namespace platform {

int JsonNestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // One byte is skipped after a backslash, so in "\\" the second backslash is consumed and the
      // next quote still closes the string.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > deepest) {
          deepest = depth;
          if (deepest > limit) return deepest;
        }
        break;
      case ']':
      case '}':
        // Clamping at zero stops stray closers from hiding later openers: "]][" counts as depth 1,
        // not -1.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return deepest;
}

namespace {

std::optional<Json> Parse(std::string_view text, std::string_view context, bool logInvalid) {
  if (JsonNestingDepth(text) > MAX_JSON_DEPTH) {
    LogError(context, ": invalid JSON (nested deeper than ", MAX_JSON_DEPTH, " levels; refused)");
    return std::nullopt;
  }
  // Json::exception derives from std::exception, so it has to be caught first; the second handler
  // takes failures such as std::bad_alloc.
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    if (logInvalid) LogError(context, ": invalid JSON (", TextPrefix(e.what(), 200), ")");
  } catch (const std::exception& e) {
    if (logInvalid) LogError(context, ": cannot parse JSON (", TextPrefix(e.what(), 200), ")");
  }
  return std::nullopt;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string_view context) {
  return Parse(text, context, true);
}

std::optional<Json> TryParseJson(std::string_view text, std::string_view context) {
  return Parse(text, context, false);
}

std::string ReplaceInvalidUtf8(std::string_view text, bool* replaced) {
  std::string out;
  out.reserve(text.size());
  bool any = false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size;) {
    const unsigned char c = bytes[i];
    std::size_t length = 0;
    // E0 and F0 raise the lower bound to refuse overlong forms, and F4 lowers the upper one to
    // stop at U+10FFFF. Stray continuation bytes, C0, C1 and F5 upwards match no branch and leave
    // length 0.
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    if (c < 0x80) {
      length = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    }
    // The length test comes first, so a sequence cut off by the end of the text fails before a
    // byte past it is read.
    bool ok = length > 0 && i + length <= size;
    for (std::size_t k = 1; ok && k < length; ++k) {
      const unsigned char next = bytes[i + k];
      ok = k == 1 ? next >= low && next <= high : (next & 0xC0) == 0x80;
    }
    if (ok) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += "\xEF\xBF\xBD";
      any = true;
      // Advancing by one byte rescans what follows: E2 41 gives U+FFFD and then "A".
      ++i;
    }
  }
  if (replaced) *replaced = any;
  return out;
}

std::string TextPrefix(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // text[cut] is the first byte dropped; it exists because the text is longer than maxBytes.
  std::size_t cut = maxBytes;
  // Back off continuation bytes so no character is split.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string ToJsonText(const Json& json, int indent) {
  // The replace handler matters: nlohmann's default one throws on invalid UTF-8.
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

void LogWrongField(std::string_view context, std::string_view name, std::string_view what,
                   const Json& json, LogLevel level) {
  std::string shown = ToJsonText(json);
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  Log(level, detail::Concat(context, ".", name, ": \"", name, "\" is not ", what, " (found ",
                            JsonKindName(json), " ", shown, "); keeping its default"));
}

}  // namespace json_detail

}  // namespace platform
