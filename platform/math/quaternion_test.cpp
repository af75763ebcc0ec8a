/*
 * Checks the rotation conventions, the conversions and the interpolations of the quaternion type.
 * Rotations are compared with ApproxEqual or by turning a vector, because q and -q differ in every
 * component yet rotate alike. Exact comparison is kept for the fallbacks that must return Identity
 * itself. Many expectations are built from Euler, so the first two tests, which tie Euler to known
 * directions and to AngleAxis, support the later ones.
 */
#include "platform/math/quaternion.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(QuaternionTest, EulerTurnsFollowTheLeftHandRule) {
  struct Case {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
  };
  const Case cases[] = {
      {{0, 90, 0}, Vector3::Forward, Vector3::Right},
      {{90, 0, 0}, Vector3::Forward, Vector3::Down},
      {{0, 0, 90}, Vector3::Right, Vector3::Up},
      {{0, -90, 0}, Vector3::Forward, Vector3::Left},
  };
  for (const Case& c : cases) {
    // A failure inside ExpectNear reports the helper's own line, so the trace names the angles
    // that failed.
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
  }
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  const Quaternion q = Quaternion::Euler(30, 40, 50);
  const Quaternion manual = Quaternion::AngleAxis(40, Vector3::Up) *
                            Quaternion::AngleAxis(30, Vector3::Right) *
                            Quaternion::AngleAxis(50, Vector3::Forward);
  EXPECT_TRUE(Quaternion::ApproxEqual(q, manual));
  const Vector3 v{0.3f, -0.7f, 0.2f};
  // Applying the three turns one at a time also checks that the quaternion product and the vector
  // product agree on order.
  ExpectNear(q * v, Quaternion::AngleAxis(40, Vector3::Up) *
                        (Quaternion::AngleAxis(30, Vector3::Right) *
                         (Quaternion::AngleAxis(50, Vector3::Forward) * v)));
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {300, 45, 170}, {80, 359, 1}, {0, 180, 0}};
  for (const Vector3& e : cases) {
    const Quaternion q = Quaternion::Euler(e);
    const Vector3 back = q.EulerAngles();
    // Compares rotations, not angles, because several triples can describe one rotation.
    // EulerAngles reads x back only within 90 degrees of level, so (100, 0, 0) would return as
    // (80, 180, 180).
    EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Euler(back), q))
        << e.x << "," << e.y << "," << e.z;
    // The range is half open: a tiny negative angle must wrap to 0, not to 360.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  ExpectNear(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f);
  // Gimbal lock still gives an equivalent rotation.
  const Quaternion locked = Quaternion::Euler(90, 30, 20);
  // The angles themselves differ from the input, since z is returned as 0 and its turn is folded
  // into y.
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Euler(locked.EulerAngles()), locked));
}

TEST(QuaternionTest, LookRotationMatchesEuler) {
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::LookRotation(Vector3::Right),
                                      Quaternion::Euler(0, 90, 0)));
  // The default up is parallel to Down, so another is passed. Cross(Forward, Down) is Right, which
  // matches a pure turn about x.
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::LookRotation(Vector3::Down, Vector3::Forward),
                                      Quaternion::Euler(90, 0, 0)));
  const Vector3 dir = Vector3(1, -2, 3).Normalized();
  const Quaternion q = Quaternion::LookRotation(dir, Vector3::Up);
  ExpectNear(q * Vector3::Forward, dir);
  EXPECT_NEAR(Vector3::Dot(q * Vector3::Right, Vector3::Up), 0.0f, 1e-5f);  // no roll
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero), Quaternion::Identity);
  // Up and forward coincide, so the roll is left to the function and only the forward direction is
  // checked.
  ExpectNear(Quaternion::LookRotation(Vector3::Up, Vector3::Up) * Vector3::Forward, Vector3::Up);
}

TEST(QuaternionTest, FromToAndAngleAxis) {
  // The two middle pairs are opposite directions, which need a half turn. Forward finds its axis
  // from Right, while Right itself needs the second choice, Up.
  const std::pair<Vector3, Vector3> cases[] = {{Vector3::Right, Vector3::Up},
                                               {Vector3::Forward, Vector3::Back},
                                               {Vector3::Right, Vector3::Left},
                                               {{1, 2, 3}, {-3, 0.5f, 2}}};
  for (const auto& [from, to] : cases) {
    ExpectNear(Quaternion::FromToRotation(from, to) * from.Normalized(), to.Normalized());
  }
  float angle = 0;
  Vector3 axis;
  // The axis has length 2, so this also covers its normalisation. 70 is below 180 and therefore
  // comes back with the same sign of axis.
  Quaternion::AngleAxis(70, {0, 2, 0}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 70.0f, 1e-3f);
  ExpectNear(axis, Vector3::Up);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, Quaternion::Euler(0, 70, 0)), 70.0f, 1e-3f);
}

TEST(QuaternionTest, SlerpEndpointsAndNormalisation) {
  const Quaternion a = Quaternion::Euler(10, 20, 30);
  const Quaternion b = Quaternion::Euler(-40, 100, 5);
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Slerp(a, b, 0.0f), a));
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Slerp(a, b, 1.0f), b));
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Slerp(a, b, 2.0f), b));  // clamped
  // 1.5 is clamped to 1 by the plain forms and runs past b in the unclamped ones; the length must
  // stay 1 either way.
  for (float t : {0.1f, 0.5f, 0.9f, 1.5f}) {
    for (const Quaternion& q : {Quaternion::Slerp(a, b, t), Quaternion::SlerpUnclamped(a, b, t),
                                Quaternion::Lerp(a, b, t), Quaternion::LerpUnclamped(a, b, t)}) {
      EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f) << t;
    }
  }
  const Quaternion half =
      Quaternion::Slerp(Quaternion::Identity, Quaternion::Euler(0, 90, 0), 0.5f);
  // Angle reads differences under about 0.16 degrees as 0, so the check is no finer than that
  // despite its tolerance.
  EXPECT_NEAR(Quaternion::Angle(half, Quaternion::Euler(0, 45, 0)), 0.0f, 1e-2f);
  // Shortest path: -b is the same rotation as b.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  // The dot products of a with b and with negB have opposite signs, so one of these calls must
  // flip its input. Without the flip it would go the long way round and give another midpoint.
  EXPECT_TRUE(
      Quaternion::ApproxEqual(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Slerp(a, b, 0.5f)));
}

TEST(QuaternionTest, RotateTowardsStopsAtTarget) {
  const Quaternion target = Quaternion::Euler(0, 90, 0);
  // The target is 90 degrees away, so t = 30 / 90 and the step covers a third of the arc.
  const Quaternion step = Quaternion::RotateTowards(Quaternion::Identity, target, 30.0f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, step), 30.0f, 1e-2f);
  // About 60 degrees remain, so 500 would give t above 8; the cap at 1 prevents overshoot.
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::RotateTowards(step, target, 500.0f), target));
}

TEST(QuaternionTest, InverseUndoesRotation) {
  const Quaternion q = Quaternion::Euler(15, -70, 33);
  const Vector3 v{1, 2, 3};
  // Inverse only negates x, y and z, which undoes a rotation only for unit quaternions; Euler
  // supplies one.
  ExpectNear(Quaternion::Inverse(q) * (q * v), v);
  EXPECT_TRUE(Quaternion::ApproxEqual(q * Quaternion::Inverse(q), Quaternion::Identity));
  EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::Identity);
}

}  // namespace
}  // namespace platform
