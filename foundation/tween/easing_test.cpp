/*
 * Checks the easing equations against a table of known values, then at both ends of the range for
 * each type, and finally the error path, the mixed form and the blend. Apply turns a table row's
 * method into the matching Easing call, so one loop can cover all three methods.
 */
#include "foundation/tween/easing.h"

#include <gtest/gtest.h>

namespace MTweens {
namespace {

enum class Method { In, Out, InOut };

struct Case {
  EasingType type;
  Method method;
  double s;
  float expected;
};

// Values worked out by hand from the equations; the sine rows use single-precision pi.
const Case kCases[] = {
    {EasingType::Step, Method::In, 0.49, 0.0f},
    {EasingType::Step, Method::Out, 0.5, 1.0f},
    {EasingType::Step, Method::InOut, 0.75, 1.0f},
    {EasingType::Linear, Method::In, 0.3, 0.3f},
    {EasingType::Linear, Method::Out, 0.3, 0.3f},
    {EasingType::Linear, Method::InOut, 1.2, 1.2f},
    {EasingType::Sine, Method::In, 0.0, 0.0f},
    {EasingType::Sine, Method::In, 0.5, 0.29289323f},
    {EasingType::Sine, Method::Out, 0.5, 0.70710677f},
    {EasingType::Sine, Method::InOut, 0.5, 0.5f},
    {EasingType::Sine, Method::InOut, 1.0, 1.0f},
    {EasingType::Quadratic, Method::In, 0.5, 0.25f},
    {EasingType::Quadratic, Method::Out, 0.5, 0.75f},
    {EasingType::Quadratic, Method::InOut, 0.25, 0.125f},
    {EasingType::Quadratic, Method::InOut, 0.75, 0.875f},
    {EasingType::Cubic, Method::In, 0.5, 0.125f},
    {EasingType::Cubic, Method::Out, 0.5, 0.875f},
    {EasingType::Cubic, Method::InOut, 0.75, 0.9375f},
    {EasingType::Quartic, Method::In, 0.5, 0.0625f},
    {EasingType::Quartic, Method::Out, 0.5, 0.9375f},
    {EasingType::Quartic, Method::InOut, 0.25, 0.03125f},
    {EasingType::Quintic, Method::In, 0.5, 0.03125f},
    {EasingType::Quintic, Method::Out, 0.5, 0.96875f},
    {EasingType::Quintic, Method::InOut, 0.75, 0.984375f},
    {EasingType::Quintic, Method::InOut, 1.0, 1.0f},
};

// Reaches only the one-type overload of EaseInOut; the two-type form has its own test.
float Apply(Method method, double s, EasingType type) {
  switch (method) {
    case Method::In:
      return Easing::EaseIn(s, type);
    case Method::Out:
      return Easing::EaseOut(s, type);
    case Method::InOut:
      return Easing::EaseInOut(s, type);
  }
  // Reached only with a value outside Method; -1 matches no expected result in the table.
  return -1.0f;
}

TEST(EasingTest, TableOfTypesAndMethods) {
  for (const Case& c : kCases) {
    // The tolerance is absolute because some expected values are 0, where a relative one would
    // allow no rounding error.
    EXPECT_NEAR(Apply(c.method, c.s, c.type), c.expected, 1e-6f)
        << "type " << static_cast<int>(c.type) << " method " << static_cast<int>(c.method) << " s "
        << c.s;
  }
}

TEST(EasingTest, EveryTypeStartsAtZeroAndEndsAtOne) {
  // The bounds are the first and last values of EasingType, Step and Quintic, so a type added to
  // the enum is covered only once the limit is raised.
  for (int t = 0; t <= 6; ++t) {
    const auto type = static_cast<EasingType>(t);
    for (Method m : {Method::In, Method::Out, Method::InOut}) {
      EXPECT_NEAR(Apply(m, 0.0, type), 0.0f, 1e-6f) << t;
      EXPECT_NEAR(Apply(m, 1.0, type), 1.0f, 1e-6f) << t;
    }
  }
}

TEST(EasingTest, UnknownTypeThrowsNotImplemented) {
  // 7 lies just past Quintic and -1 just below Step, so both fall outside the power range and
  // reach the default branch.
  const auto bad = static_cast<EasingType>(7);
  EXPECT_THROW(Easing::EaseIn(0.5, bad), NotImplementedError);
  EXPECT_THROW(Easing::EaseOut(0.5, bad), NotImplementedError);
  EXPECT_THROW(Easing::EaseInOut(0.5, static_cast<EasingType>(-1)), NotImplementedError);
}

TEST(EasingTest, MixedInOutPicksTypeByHalf) {
  // Below half the quadratic applies: 0.25 doubles to 0.5, squares to 0.25 and halves to 0.125.
  EXPECT_FLOAT_EQ(Easing::EaseInOut(0.25, EasingType::Quadratic, EasingType::Linear), 0.125f);
  EXPECT_FLOAT_EQ(Easing::EaseInOut(0.75, EasingType::Quadratic, EasingType::Linear), 0.75f);
}

TEST(EasingTest, AccelerationBlendsTowardEasedCurve) {
  EXPECT_FLOAT_EQ(Easing::Ease(0.5, 1.0f, EasingType::Quadratic), 0.25f);
  // The quadratic ease-out gives 0.75 at 0.5, and half of the 0.25 gain over linear leaves 0.625.
  EXPECT_FLOAT_EQ(Easing::Ease(0.5, -0.5f, EasingType::Quadratic), 0.625f);
  EXPECT_FLOAT_EQ(Easing::Ease(0.5, 0.0f, EasingType::Quadratic), 0.5f);
  EXPECT_FLOAT_EQ(Vennor::MathHelper::Lerp(2.0, 4.0, 0.25), 2.5f);
}

}  // namespace
}  // namespace MTweens
