// Easing equations shared by both tween families.
//
// Input is a linear step s (normally 0..1), output the eased value. Arithmetic is
// double precision narrowed to float, with the few single-precision steps kept
// where the curves were tuned with them. An easing type outside the table throws
// NotImplementedError: it is a design-time mistake, not a run-time condition.
#pragma once

#include <stdexcept>
#include <string>

namespace MTweens {

enum class EasingType {
  Step = 0,
  Linear = 1,
  Sine = 2,
  Quadratic = 3,
  Cubic = 4,
  Quartic = 5,
  Quintic = 6
};

// Raised for operations or table entries that do not exist.
class NotImplementedError : public std::logic_error {
 public:
  explicit NotImplementedError(const std::string& what) : std::logic_error(what) {}
};

struct MathHelper {
  static constexpr double Pi = 3.1415927410125732;
  static constexpr double HalfPi = 1.5707963705062866;
  static float Lerp(double from, double to, double step) {
    return static_cast<float>((to - from) * step + from);
  }
};

struct Easing {
  static float EaseIn(double s, EasingType type);
  static float EaseOut(double s, EasingType type);
  static float EaseInOut(double s, EasingType type);
  // Eases in with easeInType below s = 0.5 and out with easeOutType from 0.5 on.
  static float EaseInOut(double s, EasingType easeInType, EasingType easeOutType);
  // Blends between linear and eased: acceleration > 0 eases in, < 0 eases out.
  static float Ease(double s, float acceleration, EasingType type);
};

}  // namespace MTweens

// The older tween family's name for the same equations.
namespace Vennor {
using MTweens::EasingType;
using Easing = MTweens::Easing;
using MathHelper = MTweens::MathHelper;
}  // namespace Vennor
