// Floats in design and stored JSON: written by their shortest decimal text (0.1f is written
// 0.1, not 0.10000000149011612).
#pragma once

#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/storage/json.h"

namespace game_json {

inline platform::Json Float(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  if (result.ec != std::errc()) return static_cast<double>(value);
  const std::string text(buffer, result.ptr);
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace game_json
