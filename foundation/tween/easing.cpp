/*
 * Computes eased values from a step that is not clamped, so inputs outside 0..1 extrapolate on all
 * types but Step. The power types share three formulas driven by an exponent, and the rest are
 * handled in each method's switch, where an unknown type ends in an exception.
 */
#include "foundation/tween/easing.h"

#include <cmath>
#include <cstdlib>

namespace MTweens {
namespace {

int PowerOf(EasingType type) { return static_cast<int>(type) - 1; }  // Quadratic 2 .. Quintic 5

bool IsPower(EasingType type) {
  return type >= EasingType::Quadratic && type <= EasingType::Quintic;
}

[[noreturn]] void Unknown(EasingType type) {
  throw NotImplementedError("Easing type " + std::to_string(static_cast<int>(type)) +
                            " is not implemented");
}

// Even powers lose the sign of the negative base s - 1, and this factor restores it. For p = 2 and
// s = 0.5, PowerOut gives -(0.25 - 1) = 0.75.
double Sign(int p) { return p % 2 == 0 ? -1.0 : 1.0; }

float PowerIn(double s, int p) { return static_cast<float>(std::pow(s, p)); }

float PowerOut(double s, int p) {
  const double sign = Sign(p);
  return static_cast<float>(sign * (std::pow(s - 1.0, p) + sign));
}

float PowerInOut(double s, int p) {
  // Each half runs over its own unit of u. For p = 3 and s = 0.75, u is 1.5 and the result 0.5 *
  // (-0.125 + 2) = 0.9375.
  const double u = s * 2.0;
  if (u < 1.0) return static_cast<float>(std::pow(u, p)) * 0.5f;
  const double sign = Sign(p);
  return static_cast<float>((sign * 0.5) * (std::pow(u - 2.0, p) + 2.0 * sign));
}

float StepOf(double s) { return s < 0.5 ? 0.0f : 1.0f; }

}  // namespace

float Easing::EaseIn(double s, EasingType type) {
  if (IsPower(type)) return PowerIn(s, PowerOf(type));
  switch (type) {
    case EasingType::Step:
      return StepOf(s);
    case EasingType::Linear:
      return static_cast<float>(s);
    case EasingType::Sine:
      return static_cast<float>(std::sin(s * MathHelper::HalfPi - MathHelper::HalfPi)) + 1.0f;
    default:
      Unknown(type);
  }
}

float Easing::EaseOut(double s, EasingType type) {
  if (IsPower(type)) return PowerOut(s, PowerOf(type));
  switch (type) {
    case EasingType::Step:
      return StepOf(s);
    case EasingType::Linear:
      return static_cast<float>(s);
    case EasingType::Sine:
      return static_cast<float>(std::sin(s * MathHelper::HalfPi));
    default:
      Unknown(type);
  }
}

float Easing::EaseInOut(double s, EasingType type) {
  if (IsPower(type)) return PowerInOut(s, PowerOf(type));
  switch (type) {
    case EasingType::Step:
      return StepOf(s);
    case EasingType::Linear:
      return static_cast<float>(s);
    case EasingType::Sine:
      return static_cast<float>(std::sin(s * MathHelper::Pi - MathHelper::HalfPi) + 1.0) * 0.5f;
    default:
      Unknown(type);
  }
}

float Easing::EaseInOut(double s, EasingType easeInType, EasingType easeOutType) {
  return EaseInOut(s, s >= 0.5 ? easeOutType : easeInType);
}

float Easing::Ease(double s, float acceleration, EasingType type) {
  // At zero acceleration this stays linear and type is never examined, so even an unknown one does
  // not throw.
  double eased = s;
  if (acceleration > 0.0f) {
    eased = EaseIn(s, type);
  } else if (acceleration < 0.0f) {
    eased = EaseOut(s, type);
  }
  return static_cast<float>(s + (eased - s) * std::abs(static_cast<double>(acceleration)));
}

}  // namespace MTweens
