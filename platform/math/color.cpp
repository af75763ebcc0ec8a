/*
 * Converts between float and 8-bit colours and blends 8-bit ones.
 */
#include "platform/math/color.h"

#include <cmath>

namespace platform {
namespace {

std::uint8_t ToByte(float channel) {
  if (!(channel >= 0.0f)) return 0;  // negative or NaN
  // Halves round up: 0.5 * 255 = 127.5 becomes 128.
  return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

Color::Color(Color32 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::LerpUnclamped(Color32 x, Color32 y, float t) {
  auto channel = [t](std::uint8_t from, std::uint8_t to) {
    const float v = from + (to - from) * t;
    // The negated test also catches NaN, which Clamp would let through to the cast.
    if (!(v >= 0.0f)) return std::uint8_t{0};
    // The cast truncates, unlike ToByte: halfway from 0 to 255 is 127.
    return static_cast<std::uint8_t>(Mathf::Clamp(v, 0.0f, 255.0f));
  };
  return {channel(x.r, y.r), channel(x.g, y.g), channel(x.b, y.b), channel(x.a, y.a)};
}

}  // namespace platform
