// Integer arithmetic that stops at the ends of the type instead of overflowing.
//
// For counters read from stored or remote data, which may hold any value: a coin balance at the
// int maximum stays there rather than wrapping to a negative number.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

// `value` clamped into the range of int.
constexpr int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

constexpr int SaturatingAdd(int a, int b) {
  return ClampToInt(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
}

constexpr int SaturatingSub(int a, int b) {
  return ClampToInt(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b));
}

}  // namespace platform
