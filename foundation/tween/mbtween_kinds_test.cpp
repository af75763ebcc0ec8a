/*
 * Checks what the different tween kinds write to their targets, one simulated frame or one whole
 * run at a time. A table test pushes ten setups past factor 1 and separates the kinds that
 * overshoot from those that stop at the end value. The remaining tests cover sprite frames, Bezier
 * curves, the spline chain, and the shortcuts that start a run from the current state. Tweens that
 * must not play on creation are built through the fixture's Idle helper.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/tween/mbtween_bezier.h"
#include "foundation/tween/mbtween_shader.h"
#include "foundation/tween/mbtween_transform.h"
#include "foundation/tween/mbtween_ui.h"
#include "platform/log/log.h"
#include "platform/math/animation_curve.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

class MBTweenKindsTest : public platform::EngineFixture {
 protected:
  // An idle tween of kind T on a new object (its creation step starts nothing).
  template <class T>
  static T* Idle(GameObject*& object, const std::string& name) {
    // The new object is handed back through the reference so that a test can add the target
    // component to it. It stays inactive until the tween is disabled, because activation would
    // otherwise start a run.
    object = GameObject::Create(name);
    object->SetActive(false);
    T* tween = object->AddComponent<T>();
    tween->SetEnabled(false);
    object->SetActive(true);
    return tween;
  }

  // Starts a 1 s run through a curve that stays at 1.2, so every step overshoots.
  static void StartOvershooting(MBTweenBase& tween) {
    tween.easingMethod = EasingMethod::Curve;
    // A constant curve makes the result independent of the time passed: the factor is 1.2 on the
    // first frame as on the last.
    tween.curve = platform::AnimationCurve::Constant(0.0f, 1.0f, 1.2f);
    tween.SetEndState(0.0f, 1.0f);
  }
};

TEST_F(MBTweenKindsTest, OpenKindsOvershootAndClampedKindsStopAtTheEnd) {
  // make builds the object and its tween, read fetches the one value the tween should have
  // changed, and expected is that value at factor 1.2.
  struct Case {
    std::string kind;
    std::function<MBTweenBase*(GameObject*&)> make;
    std::function<float(GameObject&)> read;
    float expected;
  };
  const Case cases[] = {
      {"position",
       [](GameObject*& o) {
         auto* t = Idle<MBTweenPosition>(o, "position");
         t->target = &o->GetTransform();
         // Not clamped: 10 * 1.2 = 12.
         t->endPosition = Vector3(10.0f, 0.0f, 0.0f);
         return t;
       },
       [](GameObject& o) { return o.GetTransform().LocalPosition().x; }, 12.0f},
      {"scale",
       [](GameObject*& o) {
         auto* t = Idle<MBTweenScale>(o, "scale");
         t->target = &o->GetTransform();
         // The expected 1.2 is the end scale of 1 carried on by the factor from a start scale of
         // 0.
         t->endScale = Vector3(1.0f, 1.0f, 1.0f);
         return t;
       },
       [](GameObject& o) { return o.GetTransform().LocalScale().y; }, 1.2f},
      {"alpha",
       [](GameObject*& o) {
         auto* t = Idle<MBTweenCanvasGroup>(o, "alpha");
         t->target = o->AddComponent<platform::CanvasGroup>();
         // Not clamped: 0.5 * 1.2 = 0.6, which still lies within the range of an alpha value.
         t->endAlpha = 0.5f;
         return t;
       },
       [](GameObject& o) { return o.GetComponent<platform::CanvasGroup>()->Alpha(); }, 0.6f},
      {"rect position",
       [](GameObject*& o) {
         auto* t = Idle<MBTweenRectTransformPosition>(o, "rect");
         t->target = o->AddComponent<platform::RectTransform>();
         // Not clamped: 100 * 1.2 = 120.
         t->endPosition = Vector2(0.0f, 100.0f);
         return t;
       },
       [](GameObject& o) {
         return o.GetComponent<platform::RectTransform>()->AnchoredPosition().y;
       },
       120.0f},
      {"ui position",
       [](GameObject*& o) {
         auto* t = Idle<MBTweenUIPosition>(o, "ui");
         t->target = o->AddComponent<platform::RectTransform>();
         // Set as a three-part vector but read back as the anchored position, where 10 * 1.2 = 12.
         t->endPosition = Vector3(10.0f, 0.0f, 0.0f);
         return t;
       },
       [](GameObject& o) {
         return o.GetComponent<platform::RectTransform>()->AnchoredPosition().x;
       },
       12.0f},
      {"rect size",
       [](GameObject*& o) {
         auto* t = Idle<MBTweenRectTransformSize>(o, "size");
         t->target = o->AddComponent<platform::RectTransform>();
         // Clamped: without the limit the width would be 50 * 1.2 = 60.
         t->endSize = Vector2(50.0f, 0.0f);
         return t;
       },
       [](GameObject& o) { return o.GetComponent<platform::RectTransform>()->SizeDelta().x; },
       50.0f},
      {"fov",
       [](GameObject*& o) {
         auto* t = Idle<MBTweenFOV>(o, "fov");
         t->target = o->AddComponent<platform::Camera>();
         // The start value is not zero, so an overshoot would show as 40 + 20 * 1.2 = 64. The
         // expected 60 proves the clamp.
         t->startFOV = 40.0f;
         t->endFOV = 60.0f;
         return t;
       },
       [](GameObject& o) { return o.GetComponent<platform::Camera>()->FieldOfView(); }, 60.0f},
      {"colour",
       [](GameObject*& o) {
         auto* t = Idle<MBTweenColor>(o, "colour");
         t->uiGraphicElement = o->AddComponent<platform::Image>();
         // Clamped: the red channel would otherwise reach 1.2.
         t->endColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
         return t;
       },
       [](GameObject& o) { return o.GetComponent<MBTweenColor>()->Color().r; }, 1.0f},
      {"shader float",
       [](GameObject*& o) {
         auto* t = Idle<MBTweenShaderFloat>(o, "shader");
         t->renderers.push_back(o->AddComponent<platform::MeshRenderer>());
         // The value is read back from the renderer's property block under this same name, so the
         // two strings must match.
         t->propertyName = "_GrillPower";
         t->endParam = 1.0f;
         return t;
       },
       [](GameObject& o) {
         platform::MaterialPropertyBlock block;
         o.GetComponent<platform::MeshRenderer>()->GetPropertyBlock(block);
         return block.GetFloat("_GrillPower");
       },
       1.0f},
      {"renderer colour",
       [](GameObject*& o) {
         // Idle is not used here because the renderer and its material should be in place before
         // the creation step. The tween is given no target, so it has to find the renderer on its
         // own object.
         o = GameObject::Create("painted");
         o->SetActive(false);
         auto* renderer = o->AddComponent<platform::MeshRenderer>();
         renderer->SetSharedMaterial(platform::Material::Create("Standard"));
         auto* t = o->AddComponent<MBTweenColor>();
         t->SetEnabled(false);
         t->endColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
         o->SetActive(true);
         return t;
       },
       [](GameObject& o) {
         return o.GetComponent<platform::MeshRenderer>()->SharedMaterial()->GetColor("_Color").b;
       },
       1.0f},
  };
  for (const Case& c : cases) {
    GameObject* object = nullptr;
    MBTweenBase* tween = c.make(object);
    StartOvershooting(*tween);
    // One frame is enough, since there is no delay and the curve yields 1.2 at any point of the
    // run.
    RunFrames(1);
    // The kind is printed on failure, as all rows share this one line.
    EXPECT_NEAR(c.read(*object), c.expected, 1e-3f) << c.kind;
  }
}

TEST_F(MBTweenKindsTest, SpriteFramesFollowTheFactorAndStayInTheList) {
  GameObject* object = nullptr;
  auto* tween = Idle<MBTweenSpriteAnimation>(object, "sprites");
  auto* image = object->AddComponent<platform::Image>();
  tween->targetImage = image;
  for (const char* name : {"a", "b", "c", "d"}) {
    tween->sprites.push_back(platform::Sprite::Create(name, nullptr, {}));
  }
  auto shown = [image] { return image->GetSprite() ? image->GetSprite()->name : ""; };
  tween->SetEndStateImmediately();
  EXPECT_EQ(shown(), "a");  // f = 1 wraps to the first frame
  tween->SetBeginStateImmediately();
  EXPECT_EQ(shown(), "a");
  tween->easingMethod = EasingMethod::Curve;
  // A factor of -0.5 would lead to a negative index; the tween has to stay on the first frame
  // instead.
  tween->curve = platform::AnimationCurve::Constant(0.0f, 1.0f, -0.5f);
  tween->SetEndState(0.0f, 1.0f);
  RunFrames(1);
  EXPECT_EQ(tween->currentSpriteIndex, 0);
  // With four sprites, 0.6 * 4 = 2.4 is cut down to index 2, the third sprite.
  tween->curve = platform::AnimationCurve::Constant(0.0f, 1.0f, 0.6f);
  tween->SetEndState(0.0f, 1.0f);
  RunFrames(1);
  EXPECT_EQ(shown(), "c");
}

TEST_F(MBTweenKindsTest, BezierCurveFollowsThreeOrFourPointsAndWarnsOtherwise) {
  GameObject* object = GameObject::Create("ball");
  // Three points select the quadratic curve. It passes through its first and last points but is
  // only drawn toward the middle one, so the run must end at x = 2.
  auto* tween = MBTweenBezierCurve::Move(
      *object, {Vector3(0, 0, 0), Vector3(1, 2, 0), Vector3(2, 0, 0)}, 0.5f);
  ASSERT_TRUE(RunUntil([&] { return tween->IsInEndState(); }, 100));
  EXPECT_TRUE(Vector3::ApproxEqual(object->GetTransform().Position(), Vector3(2, 0, 0)));

  // Capturing starts after the valid run, so the count below covers the second run alone.
  platform::LogCapture log;
  // Two points are left, which is neither a quadratic nor a cubic curve.
  tween->bezierPoints.pop_back();
  tween->SetEndState(0.0f, 0.5f);
  // 0.6 s outlasts the 0.5 s run, so many updates fail on the point count and yet one warning is
  // logged.
  RunFor(0.6f);
  EXPECT_EQ(log.Count(platform::LogLevel::kWarning,
                      "MBTweenBezierCurve: bezier points count should be 3 or 4!"),
            1);
}

TEST_F(MBTweenKindsTest, SplineMoverWalksCurveByCurveAndCallsBack) {
  GameObject* path = GameObject::Create("path");
  auto* spline = path->AddComponent<BezierSpline>();
  // Seven points make two cubic curves that share the point at x = 3. Joint 0 is at x = 0, joint 1
  // at x = 3 and joint 2 at x = 6.
  spline->points = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0),
                    Vector3(4, 0, 0), Vector3(5, 0, 0), Vector3(6, 0, 0)};
  GameObject* rider = nullptr;
  auto* mover = Idle<MBTweenBezierSplineMover>(rider, "rider");
  mover->spline = spline;
  mover->target = &rider->GetTransform();
  // An easing other than None is chosen so that the test can see it being set aside and later
  // restored.
  mover->easingMethod = EasingMethod::EaseIn;
  mover->easingType = Vennor::EasingType::Quadratic;
  int finished = 0;
  // Each curve is 3 units long, so at 6 units a second it takes about 0.5 s and the whole trip
  // about 1 s.
  mover->MoveBetweenSplines(0, 2, 6.0f, [&] { ++finished; });
  EXPECT_EQ(mover->easingMethod, EasingMethod::None);
  ASSERT_TRUE(RunUntil([&] { return finished > 0; }, 200));
  EXPECT_NEAR(rider->GetTransform().Position().x, 6.0f, 1e-3f);
  // The easing is restored before the callback, so it is already back once finished has been
  // raised.
  EXPECT_EQ(mover->easingMethod, EasingMethod::EaseIn);

  // The way back plays curve 1 and then curve 0, both toward their begin, and ends at the first
  // point.
  mover->MoveBetweenSplines(2, 0, 6.0f, [&] { ++finished; });
  ASSERT_TRUE(RunUntil([&] { return finished > 1; }, 200));
  EXPECT_NEAR(rider->GetTransform().Position().x, 0.0f, 1e-3f);
}

TEST_F(MBTweenKindsTest, RotationShortcutsStartFromTheCurrentAngles) {
  GameObject* object = GameObject::Create("lid");
  object->GetTransform().SetLocalEulerAngles(Vector3(0, 90, 0));
  auto* tween = MBTweenRotation::RotateTo(object->GetTransform(), Vector3(0, 180, 0), 0.2f);
  // The start angle is taken from the transform when the shortcut is called, so the lid turns from
  // 90 to 180 instead of jumping to 0 first.
  EXPECT_FLOAT_EQ(tween->startRotation.y, 90.0f);
  ASSERT_TRUE(RunUntil([&] { return tween->IsInEndState(); }, 100));
  EXPECT_NEAR(object->GetTransform().LocalEulerAngles().y, 180.0f, 1e-2f);

  auto* scale = MBTweenScale::ScaleTo(object->GetTransform(), Vector3(2, 2, 2), 0.2f, 0.1f);
  ASSERT_TRUE(RunUntil([&] { return scale->IsInEndState(); }, 100));
  EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 2.0f);
}

TEST_F(MBTweenKindsTest, ScaleToFromItsOwnEndEventChainsTheNextRun) {
  GameObject* object = GameObject::Create("plate");
  auto* scale = MBTweenScale::ScaleTo(object->GetTransform(), Vector3(2, 2, 2), 0.1f);
  int chained = 0;
  scale->OnEndStateSet.Add([&] {
    // Replaces the event this listener is called from.
    MBTweenScale::ScaleTo(object->GetTransform(), Vector3(3, 3, 3), 0.1f);
    ++chained;
  });
  ASSERT_TRUE(RunUntil([&] { return chained == 1; }, 100));
  // The restart from inside the listener must survive the end of the first run. The tween is
  // enabled again by then, so this waits for the second arrival.
  ASSERT_TRUE(RunUntil([&] { return scale->IsInEndState(); }, 100));
  EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 3.0f);
  // The second ScaleTo dropped the listener, so the second arrival does not call it. Had it
  // stayed, the plate would keep restarting and the count would grow.
  EXPECT_EQ(chained, 1);
  EXPECT_TRUE(scale->OnEndStateSet.Empty());
}

}  // namespace
