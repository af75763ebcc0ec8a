/*
 * Implements the range types' interpolation, random draws and clamping. The integer versions
 * interpolate in float and convert through one saturating helper, so large bounds can lose
 * precision.
 */
#include "foundation/util/min_max.h"

#include <cmath>

#include "foundation/util/common_utility.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"

namespace {
// Keeps a float-to-int conversion defined for any input (NaN gives 0).
int ToIntTruncated(float value) {
  if (std::isnan(value)) return 0;
  // This is the largest float below 2^31; the next one up would no longer fit an int.
  if (value >= 2147483520.0f) return 2147483647;
  if (value <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(value);
}
}  // namespace

float MinMaxFloat::Lerp(float t) const { return platform::Mathf::Lerp(min, max, t); }

float MinMaxFloat::Random() const { return platform::Random::Range(min, max); }

float MinMaxFloat::Clamp(float v) const { return v < min ? min : (v > max ? max : v); }

int MinMaxInt::Lerp(float t) const {
  return ToIntTruncated(platform::Mathf::Lerp(static_cast<float>(min), static_cast<float>(max), t));
}

int MinMaxInt::Random() const { return platform::Random::Range(min, max); }

float MinMaxFloatCurveValue::Lerp(float t) const {
  return platform::Mathf::Lerp(min, max, curve.Evaluate(t));
}

int MinMaxIntCurveValue::Lerp(float t) const {
  const float value =
      platform::Mathf::Lerp(static_cast<float>(min), static_cast<float>(max), curve.Evaluate(t));
  // Floor comes first so that negative values go down before RoundDown applies the step. For 0 to
  // 1000 with step 50, a curve value of 0.37 gives 370, then 350.
  return CommonUtility::RoundDown(ToIntTruncated(std::floor(value)), roundValue);
}
