/*
 * Pins down the results of the CommonUtility helpers, above all at their edges: zero or negative
 * steps, parallel vectors, shared borders and targets that cannot be reached. The numeric and
 * geometric cases call static functions with literal values and need no scene. The last two tests
 * work on real game objects, so they run on the engine fixture.
 */
#include "foundation/util/common_utility.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/engine_fixture.h"

namespace {

using platform::Vector2;
using platform::Vector3;

TEST(CommonUtilityTest, RoundingTable) {
  struct Case {
    int value, coeff, down, up;
  };
  // Rounding down goes toward zero, and rounding up is that result plus one step: -7 with step 5
  // gives -5 and 0, and an exact 10 still goes up to 15. A zero or negative step returns the value
  // unchanged.
  const Case cases[] = {
      {7, 5, 5, 10}, {-7, 5, -5, 0}, {10, 5, 10, 15}, {7, 0, 7, 7}, {7, -1, 7, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(CommonUtility::RoundDown(c.value, c.coeff), c.down) << c.value << "," << c.coeff;
    EXPECT_EQ(CommonUtility::RoundUp(c.value, c.coeff), c.up) << c.value << "," << c.coeff;
  }
  EXPECT_FLOAT_EQ(CommonUtility::RoundDown(7.5f, 2.0f), 6.0f);
  EXPECT_FLOAT_EQ(CommonUtility::RoundUp(7.5f, 2.0f), 8.0f);
  EXPECT_FLOAT_EQ(CommonUtility::RoundDown(7.5f, 0.0f), 7.5f);
}

TEST(CommonUtilityTest, CapacityAndTimeTexts) {
  // Counts digits in the given base, so 12345 has 5 in base 10. Base 1 gives the value itself;
  // base 0 and negative values give 0.
  EXPECT_EQ(CommonUtility::GetCapacity(12345, 10), 5);
  EXPECT_EQ(CommonUtility::GetCapacity(12345, 0), 0);
  EXPECT_EQ(CommonUtility::GetCapacity(12345, 1), 12345);
  EXPECT_EQ(CommonUtility::GetCapacity(-3, 10), 0);
  // The fraction is dropped, and below one minute the minutes part is left out.
  EXPECT_EQ(CommonUtility::GetTimeString(65.7, true), "1:05");
  EXPECT_EQ(CommonUtility::GetTimeString(5.0, true), "05");
  // 3725 - 3600 = 125: whole hours are removed, but the minutes stay inside the seconds.
  EXPECT_EQ(CommonUtility::GetTimeString(3725.0, false), "125s");  // hours ignored
}

TEST(CommonUtilityTest, AnglesAndSectors) {
  EXPECT_FLOAT_EQ(CommonUtility::Angle(Vector2(1, 0), Vector2(0, 1)), 90.0f);
  EXPECT_FLOAT_EQ(CommonUtility::Angle(Vector2(0, 1), Vector2(1, 0)), -90.0f);
  EXPECT_EQ(CommonUtility::Angle(Vector2(1, 0), Vector2(2, 0)), 0.0f);
  // The Vector2 overload is signed, while this one gives the same clockwise quarter turn as 360 -
  // 90 = 270.
  EXPECT_NEAR(CommonUtility::Angle(Vector3(0, 1, 0), Vector3(1, 0, 0)), 270.0f, 1e-3f);
  EXPECT_NEAR(CommonUtility::AngleAbs(Vector2(1, 0), Vector2(-1, 0)), 180.0f, 1e-3f);
  EXPECT_EQ(CommonUtility::AngleAbs(Vector2(3, 0), Vector2(2, 0)), 0.0f);  // no NaN at dot 1

  const Vector3 forward(0, 0, 1);
  EXPECT_TRUE(CommonUtility::IsPointInsideSector3D({0, 0, 2}, {}, forward, 90, 3, 1));
  EXPECT_FALSE(CommonUtility::IsPointInsideSector3D({0, 0, 0.5f}, {}, forward, 90, 3, 1));
  // The distance, about 2.06, lies between the radii 1 and 3, but the point is about 76 degrees
  // off forward. The 90 degrees are the full opening, 45 to each side.
  EXPECT_FALSE(CommonUtility::IsPointInsideSector3D({2, 0, 0.5f}, {}, forward, 90, 3, 1));
  // A point exactly on the outer radius counts as outside.
  EXPECT_FALSE(CommonUtility::IsPointInsideSector3D({0, 0, 3}, {}, forward, 90, 3, 1));
}

TEST(CommonUtilityTest, TrianglesSegmentsAndAreas) {
  const Vector2 a(0, 0), b(2, 0), c(0, 2);
  EXPECT_TRUE(CommonUtility::IsPointInsideTriangle(a, b, c, {0.5f, 0.5f}));
  EXPECT_TRUE(CommonUtility::IsPointInsideTriangle(a, b, c, {1, 0}));  // edge included
  EXPECT_FALSE(CommonUtility::IsPointInsideTriangle(a, b, c, {2, 2}));
  EXPECT_FLOAT_EQ(CommonUtility::PolyArea({a, b, c}), 2.0f);

  Vector2 hit;
  EXPECT_TRUE(
      CommonUtility::IntersectionLineSegmentAndLineSegment({0, 0}, {2, 2}, {0, 2}, {2, 0}, hit));
  EXPECT_TRUE(Vector2::ApproxEqual(hit, {1, 1}));
  // Parallel segments have no crossing point.
  EXPECT_FALSE(
      CommonUtility::IntersectionLineSegmentAndLineSegment({0, 0}, {1, 0}, {0, 1}, {1, 1}, hit));
  // Seen along the line from its first point to its second, 1 is the left side and 2 the right.
  EXPECT_EQ(CommonUtility::GetSideOfLine({{0, 0}, {1, 0}}, {0.5f, -1}), 2);
  EXPECT_EQ(CommonUtility::GetSideOfLine({{0, 0}, {1, 0}}, {0.5f, 1}), 1);

  Vector3 tuv;
  EXPECT_TRUE(CommonUtility::IntersectLineTriangle(tuv, {0.2f, 0.2f, -1}, {0.2f, 0.2f, 1},
                                                   {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  // x holds the fraction along the segment: z runs from -1 to 1 and meets the triangle at 0,
  // halfway.
  EXPECT_NEAR(tuv.x, 0.5f, 1e-5f);
  // This segment ends at z = -0.5, before the triangle's plane, so the test is not for an endless
  // line.
  EXPECT_FALSE(CommonUtility::IntersectLineTriangle(tuv, {0.2f, 0.2f, -1}, {0.2f, 0.2f, -0.5f},
                                                    {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
}

TEST(CommonUtilityTest, BallisticsHitTheTarget) {
  Vector3 velocity;
  const Vector3 from(0, 0, 0), to(10, 0, 0);
  ASSERT_TRUE(CommonUtility::TryCalculateParabolaFromAngle(from, to, 45, 9.81f, velocity));
  // Flat ground at 45 degrees: range v² / g.
  EXPECT_NEAR(velocity.SqrMagnitude() / 9.81f, 10.0f, 1e-3f);
  EXPECT_FALSE(CommonUtility::TryCalculateParabolaFromAngle(from, from, 45, 9.81f, velocity));
  // A failed call also resets the output to zero instead of leaving the earlier velocity in it.
  EXPECT_EQ(velocity, Vector3());
  const float time =
      CommonUtility::CalculateParabolaFlightTime(from, to, velocity.Magnitude(), 45, 9.81f);
  EXPECT_NEAR(time, 2.0f * velocity.y / 9.81f, 1e-3f);
  EXPECT_FALSE(CommonUtility::GetSolutions(1, 0, 1).has_value());
  const auto roots = CommonUtility::GetSolutions(1, -3, 2);
  ASSERT_TRUE(roots.has_value());
  // The larger root of x² - 3x + 2 comes first, so callers can rely on the order.
  EXPECT_FLOAT_EQ((*roots)[0], 2.0f);
  EXPECT_FLOAT_EQ((*roots)[1], 1.0f);
}

class CommonUtilitySceneTest : public platform::EngineFixture {};

struct ActivationCounter : platform::Component {
  PLATFORM_COMPONENT(ActivationCounter)
 public:
  void OnActivate() override { ++activations; }
  void OnDeactivate() override { ++deactivations; }
  int activations = 0;
  int deactivations = 0;
};

TEST_F(CommonUtilitySceneTest, SetObjectActiveRunsNoStepsWhenNothingChanges) {
  platform::GameObject* object = platform::GameObject::Create("item");
  auto* counter = object->AddComponent<ActivationCounter>();
  // Adding the component to an active object already runs OnActivate once, so the count starts at
  // 1.
  ASSERT_EQ(counter->activations, 1);
  CommonUtility::SetObjectActive(object, true);
  EXPECT_EQ(counter->activations, 1);
  CommonUtility::SetObjectActive(object, false);
  CommonUtility::SetObjectActive(object, false);
  EXPECT_EQ(counter->deactivations, 1);
  CommonUtility::SetObjectActive(nullptr, true);  // ignored
}

TEST_F(CommonUtilitySceneTest, DestroyAllChildrenDestroysEveryChild) {
  platform::GameObject* parent = platform::GameObject::Create("parent");
  for (int i = 0; i < 3; ++i) platform::GameObject::Create("child", &parent->GetTransform());
  CommonUtility::DestroyAllChildren(&parent->GetTransform());
  // The count is read after a full frame, so the check does not require the children to vanish
  // during the call.
  RunFrames(1);
  EXPECT_EQ(parent->GetTransform().ChildCount(), 0u);
}

}  // namespace
