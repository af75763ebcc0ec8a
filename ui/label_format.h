// Fills "{0}" in a label format ("+{0}", "{0}%") with a whole number in plain decimal.
#pragma once

#include <string>

inline std::string FormatLabel(const std::string& format, int value) {
  std::string out = format;
  const std::string number = std::to_string(value);
  for (std::size_t at = out.find("{0}"); at != std::string::npos;
       at = out.find("{0}", at + number.size())) {
    out.replace(at, 3, number);
  }
  return out;
}
