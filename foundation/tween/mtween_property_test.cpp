/*
 * Checks what the property tweens write to their targets. A curve that peaks at 1.2 drives each
 * kind to a point where clamped and open interpolation give different results, so one table can
 * cover both. Separate tests check that shader tweens leave a renderer's other property values
 * alone and that the two rotation types take different ways round.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/tween/mtween_color.h"
#include "foundation/tween/mtween_transform.h"
#include "platform/math/animation_curve.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace MTweens {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector3;

// Rises to 1.2 at half time and settles at 1: tests clamping and overshoot.
platform::AnimationCurve Overshoot() {
  return platform::AnimationCurve({platform::Keyframe(0.0f, 0.0f), platform::Keyframe(0.5f, 1.2f),
                                   platform::Keyframe(1.0f, 1.0f)});
}

class MTweenPropertyTest : public platform::EngineFixture {
 protected:
  // Applies the overshoot curve's peak (factor 1.2) to `tween`.
  static void ApplyPeak(MTween& tween) {
    // The caller sets target and end values first and leaves the duration at 1 s, so that time 0.5
    // falls on the curve's middle key.
    tween.easingMethod = EasingMethod::Curve;
    tween.currentCurve = Overshoot();
    // Puts the clock at 0, so that 0.5 counts as a later time and is applied.
    tween.SetBeginState();
    tween.SetTime(0.5f);
  }
};

TEST_F(MTweenPropertyTest, EachKindWritesItsTargetClampedOrOpen) {
  struct Case {
    std::string kind;
    // Builds the tween on `object`, applies the peak and returns the written value.
    std::function<float(GameObject&)> run;
    float expected;
  };
  const Case cases[] = {
      {"position (open)",
       [](GameObject& o) {
         auto* t = o.AddComponent<MTweenPosition>();
         t->target = &o.GetTransform();
         // Open interpolation goes past the end: 10 * 1.2 = 12.
         t->endPosition = Vector3(10.0f, 0.0f, 0.0f);
         ApplyPeak(*t);
         return o.GetTransform().LocalPosition().x;
       },
       12.0f},
      {"world position",
       [](GameObject& o) {
         auto* t = o.AddComponent<MTweenUIPosition>();
         t->target = o.AddComponent<platform::RectTransform>();
         t->space = Space::World;
         // Also open, but read back in world space: 5 * 1.2 = 6.
         t->endPosition = Vector3(0.0f, 5.0f, 0.0f);
         ApplyPeak(*t);
         return o.GetTransform().Position().y;
       },
       6.0f},
      {"scale (open)",
       [](GameObject& o) {
         auto* t = o.AddComponent<MTweenScale>();
         t->target = &o.GetTransform();
         t->startScale = Vector3(1.0f, 1.0f, 1.0f);
         // The overshoot applies to the distance from the start: 1 + (2 - 1) * 1.2 = 2.2.
         t->endScale = Vector3(2.0f, 2.0f, 2.0f);
         ApplyPeak(*t);
         return o.GetTransform().LocalScale().z;
       },
       2.2f},
      {"ui scale (open)",
       [](GameObject& o) {
         auto* t = o.AddComponent<MTweenUIScale>();
         t->target = o.AddComponent<platform::RectTransform>();
         t->endScale = Vector3(1.0f, 1.0f, 1.0f);
         ApplyPeak(*t);
         return o.GetTransform().LocalScale().x;
       },
       1.2f},
      {"alpha (clamped)",
       [](GameObject& o) {
         auto* group = o.AddComponent<platform::CanvasGroup>();
         auto* t = o.AddComponent<MTweenCanvasGroup>();
         t->target = group;
         t->startAlpha = 0.0f;
         // Without clamping this would come out as 0.5 * 1.2 = 0.6 instead of 0.5.
         t->endAlpha = 0.5f;
         ApplyPeak(*t);
         return group->Alpha();
       },
       0.5f},
      {"ui colour (clamped)",
       [](GameObject& o) {
         auto* graphic = o.AddComponent<platform::Image>();
         auto* t = o.AddComponent<MTweenUIColor>();
         t->target = graphic;
         t->startColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
         t->endColor = Color(0.5f, 0.0f, 0.0f, 1.0f);
         ApplyPeak(*t);
         // Color() reads the graphic itself, so this checks the written value and not a field of
         // the tween.
         return t->Color().r;
       },
       0.5f},
      {"material colour (clamped)",
       [](GameObject& o) {
         auto* t = o.AddComponent<MTweenMaterialColor>();
         t->material = platform::Material::Create("Liquid");
         t->propertyName = "_TintColor";
         t->endColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
         ApplyPeak(*t);
         return t->material->GetColor("_TintColor").g;
       },
       1.0f},
      {"shader float (clamped)",
       [](GameObject& o) {
         auto* renderer = o.AddComponent<platform::MeshRenderer>();
         auto* t = o.AddComponent<MTweenShaderFloat>();
         t->renderers.push_back(renderer);
         t->propertyName = "_FillAmount";
         t->startParam = 2.0f;
         // Without clamping the result would be 2 + 2 * 1.2 = 4.4.
         t->endParam = 4.0f;
         ApplyPeak(*t);
         platform::MaterialPropertyBlock block;
         // The tween writes to the renderer's property block, so the value has to be read from
         // there.
         renderer->GetPropertyBlock(block);
         return block.GetFloat("_FillAmount");
       },
       4.0f},
  };
  for (const Case& c : cases) {
    // A new object for each case keeps one tween's writes from showing up in another's result.
    GameObject* object = GameObject::Create(c.kind);
    EXPECT_NEAR(c.run(*object), c.expected, 1e-4f) << c.kind;
  }
}

TEST_F(MTweenPropertyTest, ShaderTweensSetEveryRendererAndKeepOtherValues) {
  GameObject* object = GameObject::Create("liquid");
  auto* a = object->AddComponent<platform::MeshRenderer>();
  auto* b = GameObject::Create("other")->AddComponent<platform::MeshRenderer>();
  platform::MaterialPropertyBlock own;
  // A value set before the tween runs; it must survive the tween's write to the same block.
  own.SetFloat("_WobbleX", 0.3f);
  b->SetPropertyBlock(own);
  auto* tween = object->AddComponent<MTweenShaderColor>();
  tween->propertyName = "_TintColor";
  tween->endColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
  tween->SetTime(0.5f);  // nothing to write to: no renderers yet
  EXPECT_FALSE(a->HasPropertyBlock());
  tween->renderers = {a, b};
  // Later than the 0.5 already applied and beyond the 1 s duration, so the tween ends and writes
  // the full end colour.
  tween->SetTime(1.5f);
  platform::MaterialPropertyBlock read;
  a->GetPropertyBlock(read);
  EXPECT_FLOAT_EQ(read.GetColor("_TintColor").g, 1.0f);
  // Both renderers' values pass through the tween's single block, so b's value must not turn up on
  // a.
  EXPECT_FALSE(read.HasFloat(platform::Shader::PropertyToID("_WobbleX")));
  b->GetPropertyBlock(read);
  EXPECT_FLOAT_EQ(read.GetColor("_TintColor").g, 1.0f);
  // Kept because ForEachBlock reads the renderer's block before setting its own property.
  EXPECT_FLOAT_EQ(read.GetFloat("_WobbleX"), 0.3f);
}

TEST_F(MTweenPropertyTest, EulerRotationTurnsTheLongWayRound) {
  GameObject* object = GameObject::Create("dial");
  auto* tween = object->AddComponent<MTweenRotation>();
  tween->target = &object->GetTransform();
  tween->startRotation = Vector3(0.0f, 30.0f, 0.0f);
  tween->endRotation = Vector3(0.0f, 330.0f, 0.0f);
  // Halfway between the plain angles 30 and 330 is 180; the short way would pass through 0
  // instead.
  tween->SetTime(0.5f);
  EXPECT_TRUE(platform::Quaternion::ApproxEqual(object->GetTransform().LocalRotation(),
                                                platform::Quaternion::Euler(0.0f, 180.0f, 0.0f)));

  tween->rotationType = MTweenRotation::RotationType::Default;
  // An earlier time than 0.5, so it is applied as a backward step. The short way from 30 to 330 is
  // 60 degrees down through 0, and a quarter of it gives about 15.
  tween->SetTime(0.25f);
  const float y = object->GetTransform().LocalEulerAngles().y;
  EXPECT_TRUE(y > 330.0f || y < 30.0f) << y;  // the short way, through 0
}

}  // namespace
}  // namespace MTweens
