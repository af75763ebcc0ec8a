// Tunable ranges: a minimum and a maximum to draw a random value from or interpolate.
//
// Interpolation clamps t to [0, 1]; Random includes both ends except MinMaxInt, whose
// max is excluded. No record checks that min <= max.
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/util/vector2_int.h"
#include "platform/math/animation_curve.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

struct MinMaxFloat {
  float min = 0.0f;
  float max = 0.0f;

  constexpr MinMaxFloat() = default;
  constexpr MinMaxFloat(float min_, float max_) : min(min_), max(max_) {}

  float Lerp(float t) const;
  float Random() const;
  bool ContainsValue(float v) const { return min <= v && v <= max; }
  float Clamp(float v) const;
};

struct MinMaxInt {
  int min = 0;
  int max = 0;

  constexpr MinMaxInt() = default;
  constexpr MinMaxInt(int min_, int max_) : min(min_), max(max_) {}

  // The float interpolation truncated toward zero.
  int Lerp(float t) const;
  // Uniform in [min, max); min when min == max.
  int Random() const;
};

struct MinMaxFloatCurveValue {
  float min = 0.0f;
  float max = 0.0f;
  platform::AnimationCurve curve = platform::AnimationCurve::DefaultEaseInOut();

  MinMaxFloatCurveValue() = default;
  MinMaxFloatCurveValue(float min_, float max_, platform::AnimationCurve curve_)
      : min(min_), max(max_), curve(std::move(curve_)) {}

  // Interpolates at curve(t); the curve's value is clamped, t itself is not.
  float Lerp(float t) const;
};

struct MinMaxIntCurveValue {
  int min = 0;
  int max = 0;
  int roundValue = 0;
  platform::AnimationCurve curve = platform::AnimationCurve::DefaultEaseInOut();

  MinMaxIntCurveValue() = default;
  MinMaxIntCurveValue(int min_, int max_, int roundValue_, platform::AnimationCurve curve_)
      : min(min_), max(max_), roundValue(roundValue_), curve(std::move(curve_)) {}

  // floor of the interpolation at curve(t), rounded toward zero to a multiple of roundValue.
  int Lerp(float t) const;
};

struct MinMaxVector2 {
  platform::Vector2 min;
  platform::Vector2 max;

  constexpr MinMaxVector2() = default;
  constexpr MinMaxVector2(platform::Vector2 min_, platform::Vector2 max_) : min(min_), max(max_) {}

  platform::Vector2 Lerp(float t) const { return platform::Vector2::Lerp(min, max, t); }
};

struct MinMaxVector2Int {
  Vector2Int min;
  Vector2Int max;

  constexpr MinMaxVector2Int() = default;
  constexpr MinMaxVector2Int(Vector2Int min_, Vector2Int max_) : min(min_), max(max_) {}
};

struct MinMaxVector3 {
  platform::Vector3 min;
  platform::Vector3 max;

  constexpr MinMaxVector3() = default;
  constexpr MinMaxVector3(platform::Vector3 min_, platform::Vector3 max_) : min(min_), max(max_) {}

  platform::Vector3 Lerp(float t) const { return platform::Vector3::Lerp(min, max, t); }
};

struct MinMaxColor {
  platform::Color min;
  platform::Color max;

  constexpr MinMaxColor() = default;
  constexpr MinMaxColor(platform::Color min_, platform::Color max_) : min(min_), max(max_) {}

  platform::Color Lerp(float t) const { return platform::Color::Lerp(min, max, t); }
};

struct MinMaxColor32 {
  platform::Color32 min;
  platform::Color32 max;

  constexpr MinMaxColor32() = default;
  constexpr MinMaxColor32(platform::Color32 min_, platform::Color32 max_) : min(min_), max(max_) {}

  platform::Color32 Lerp(float t) const { return platform::Color32::Lerp(min, max, t); }
};
