// Colours: `Color` with float channels (usually 0..1) and `Color32` with 8-bit channels.
//
// Color32 from Color clamps each channel to [0, 1] and rounds to the nearest of 0..255;
// Color from Color32 divides by 255. Arithmetic on Color is channel-wise and unclamped.
#pragma once

#include <cstdint>

#include "platform/math/mathf.h"
#include "platform/math/vector4.h"

namespace platform {

// Color names this type in a constructor declaration before its definition. An incomplete type is
// enough there; the body lives in color.cpp.
struct Color32;

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  // A default colour is opaque black, not transparent.
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  Color(Color32 c);  // NOLINT: implicit like the 8-bit form it widens

  // Only declared here because Color is still incomplete inside its own body; the constexpr
  // definitions follow both structs.
  static const Color White, Black, Red, Green, Blue, Yellow, Cyan, Magenta, Gray, Grey, Clear;

  // There is no range check: an index other than 0, 1 or 2 selects alpha, including negative ones.
  constexpr float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
  constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
  // The weights add up to 1, so white gives 1 and a grey gives its own level, up to rounding.
  // Alpha is ignored.
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // Alpha takes no part: (0.2, 0.7, 0.5, 1) gives 0.7.
  constexpr float MaxColorComponent() const { return r > g ? (r > b ? r : b) : (g > b ? g : b); }
  constexpr Vector4 ToVector4() const { return {r, g, b, a}; }

  // A t outside [0, 1] extrapolates, so channels can leave the usual range: from 0 to 1 at t = 2
  // gives 2. Alpha is blended like the other channels.
  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static constexpr Color Lerp(Color x, Color y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }
  static bool ApproxEqual(Color x, Color y) {
    return Vector4::ApproxEqual(x.ToVector4(), y.ToVector4());
  }

  friend constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
  }
  friend constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
  }
  // Alpha is multiplied too, so tinting with a half-transparent colour also halves the alpha.
  friend constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  // Scaling includes alpha: opaque white * 0.5 is half-transparent grey. To dim a colour only,
  // restore alpha afterwards.
  friend constexpr Color operator*(Color x, float d) {
    return {x.r * d, x.g * d, x.b * d, x.a * d};
  }
  friend constexpr Color operator*(float d, Color x) { return x * d; }
  friend constexpr Color operator/(Color x, float d) {
    return {x.r / d, x.g / d, x.b / d, x.a / d};
  }
  // Exact comparison; use ApproxEqual for computed colours.
  friend constexpr bool operator==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
};

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}
  Color32(Color c);  // NOLINT: implicit, clamps and rounds

  static Color32 Lerp(Color32 x, Color32 y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }
  // Results are limited to 0..255 even when t lies outside [0, 1], since a byte cannot hold the
  // overshoot.
  static Color32 LerpUnclamped(Color32 x, Color32 y, float t);

  friend constexpr bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
};

inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f, 1.0f};
// Green is 235/255 and blue 4/255, so this is not equal to Red + Green.
inline constexpr Color Color::Yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::Cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::Grey{0.5f, 0.5f, 0.5f, 1.0f};
// Differs from Black only in its alpha of 0.
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace platform
