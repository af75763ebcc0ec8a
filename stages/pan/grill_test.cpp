/*
 * Tests the grill switch and the browning it sets off, in two ways. The first fixture reports
 * contacts by calling the trigger handler directly, which leaves physics out and gives exact entry
 * times. The second places food inside a real trigger box and lets the physics find it. Browning
 * is read from the Grillable and, in the first fixture, also from the renderer's property block,
 * which shows whether the value reaches the picture.
 */
#include "stages/pan/grill.h"

#include <gtest/gtest.h>

#include "cutting/cuttable.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "stages/pan/grillable.h"

namespace {

class GrillTest : public platform::EngineFixture {
 protected:
  void SetUp() override {
    platform::GameObject* g = platform::GameObject::Create("grill");
    platform::GameObject* hot = platform::GameObject::Create("hot", &g->GetTransform());
    auto* box = hot->AddComponent<platform::BoxCollider>();
    box->SetIsTrigger(true);
    trigger = hot->AddComponent<TriggerHandler>();
    // Kept inactive while the Grill is added, so that its OnCreate runs only after grillTrigger is
    // set. Otherwise it would find no trigger and add no listeners.
    g->SetActive(false);
    grill = g->AddComponent<Grill>();
    grill->grillTrigger = trigger;
    g->SetActive(true);
  }

  // Food with a collider, a cuttable and a material that has (or lacks) "_GrillPower".
  platform::Collider* Food(bool browns = true, float power = 0.0f) {
    // With browns false the material never gets the property, which is how the tests make food
    // that cannot brown.
    platform::GameObject* o = platform::GameObject::Create("food");
    auto material = platform::Material::Create("Standard");
    if (browns) material->SetFloat("_GrillPower", power);
    o->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
    o->AddComponent<Cuttable>();
    return o->AddComponent<platform::BoxCollider>();
  }

  // Goes past both physics and the switch: the tests that use it never call StartGrill, and the
  // food still counts as having entered.
  void Enter(platform::Collider* c) { trigger->OnContactEnter(c); }
  void Exit(platform::Collider* c) { trigger->OnContactExit(c); }
  static Grillable* Of(platform::Collider* c) {
    return c->GetGameObject().GetComponent<Grillable>();
  }
  // Reads the override on this one renderer, not the shared material, so it shows what the
  // browning wrote for this food alone.
  static float ShownPower(platform::Collider* c) {
    platform::MaterialPropertyBlock block;
    c->GetGameObject().GetComponent<platform::MeshRenderer>()->GetPropertyBlock(block);
    return block.GetFloat("_GrillPower");
  }

  Grill* grill = nullptr;
  TriggerHandler* trigger = nullptr;
};

TEST_F(GrillTest, SwitchesItsTriggerObject) {
  EXPECT_FALSE(grill->IsOn()) << "off at creation";
  grill->StartGrill();
  EXPECT_TRUE(trigger->GetGameObject().ActiveSelf());
  grill->StopGrill();
  EXPECT_FALSE(trigger->GetGameObject().ActiveSelf());
}

// Covers entry at different starting powers. Each row makes a new food, since a used one would
// keep its Grillable and the power reached.
TEST_F(GrillTest, RoutineTable) {
  struct Case {
    const char* why;
    float startPower;
    float seconds;
    float expected;
    float tolerance;
  };
  // The time needed shrinks with the power still missing: from 0 it is the full 5 s, from 0.5 it
  // is 0.5 x 5 = 2.5 s. At 1.25 s the curve is at its middle, so the power is 0.5 + 0.5 x 0.5 =
  // 0.75. Rows that check the end run 0.05 s longer, so that frame steps cannot fall just short of
  // it.
  const Case cases[] = {
      {"from 0: half way at 2.5 s", 0.0f, 2.5f, 0.5f, 0.02f},
      {"from 0: done at 5 s", 0.0f, 5.05f, 1.0f, 1e-6f},
      {"from 0.5: a quarter of the way at 1.25 s (the curve's middle)", 0.5f, 1.25f, 0.75f, 0.02f},
      {"from 0.5: done at 2.5 s", 0.5f, 2.55f, 1.0f, 1e-6f},
      {"at 1 it stays at 1", 1.0f, 0.5f, 1.0f, 1e-6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    platform::Collider* food = Food(true, c.startPower);
    Enter(food);
    ASSERT_NE(Of(food), nullptr);
    EXPECT_NEAR(Of(food)->CurrentGrillPower(), c.startPower, 0.01f) << "from the material";
    RunFor(c.seconds);
    EXPECT_NEAR(Of(food)->CurrentGrillPower(), c.expected, c.tolerance);
    EXPECT_NEAR(ShownPower(food), c.expected, c.tolerance);
    platform::Destroy(&food->GetGameObject());
  }
}

TEST_F(GrillTest, ReEntryContinuesSmoothlyFromTheCurrentPower) {
  platform::Collider* food = Food();
  Enter(food);
  RunFor(2.0f);
  Exit(food);
  const float left = Of(food)->CurrentGrillPower();
  EXPECT_GT(left, 0.2f);
  RunFor(1.0f);
  EXPECT_FLOAT_EQ(Of(food)->CurrentGrillPower(), left) << "the power stays off the grill";
  Enter(food);
  // No step jumps: the last change before 1 is small.
  float previous = Of(food)->CurrentGrillPower();
  EXPECT_NEAR(previous, left, 0.01f);
  float biggest = 0.0f;
  // The limit of 400 frames keeps the loop from hanging if the browning never ends; the check for
  // power 1 below then fails instead.
  for (int i = 0; i < 400 && Of(food)->IsGrilling(); ++i) {
    RunFrames(1);
    biggest = std::max(biggest, Of(food)->CurrentGrillPower() - previous);
    previous = Of(food)->CurrentGrillPower();
  }
  EXPECT_FLOAT_EQ(previous, 1.0f);
  // Bounds the largest rise in a single frame, so a snap to 1 at the end would be caught even
  // though the final value is right.
  EXPECT_LT(biggest, 0.02f);
}

// Food without the property still gets a Grillable, which records that it cannot brown. The second
// entry finds that component and adds no other.
TEST_F(GrillTest, FoodWithoutThePropertyIsRememberedAndNeverGrills) {
  platform::Collider* food = Food(false);
  Enter(food);
  Grillable* mark = Of(food);
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->CanGrill());
  EXPECT_FALSE(mark->IsGrilling());
  Enter(food);
  EXPECT_EQ(Of(food), mark) << "no second component";
  RunFor(1.0f);
  EXPECT_FLOAT_EQ(ShownPower(food), 0.0f);
}

// The Cuttable check comes before anything is added, so scenery that touches the trigger stays
// unchanged.
TEST_F(GrillTest, ObjectsWithoutACuttableAreIgnored) {
  platform::GameObject* o = platform::GameObject::Create("wall");
  auto* wall = o->AddComponent<platform::BoxCollider>();
  Enter(wall);
  EXPECT_EQ(o->GetComponent<Grillable>(), nullptr);
}

}  // namespace

namespace {

class GrillPhysicsTest : public platform::EngineFixture {};

TEST_F(GrillPhysicsTest, FoodInsideAGrillOnAKinematicPanBrowns) {
  platform::GameObject* pan = platform::GameObject::Create("pan");
  auto* body = pan->AddComponent<platform::Rigidbody>();
  body->SetIsKinematic(true);
  pan->AddComponent<platform::BoxCollider>()->SetSize({3, 0.1f, 3});
  platform::GameObject* g = platform::GameObject::Create("grill", &pan->GetTransform());
  platform::GameObject* hot = platform::GameObject::Create("hot", &g->GetTransform());
  hot->GetTransform().SetLocalPosition({0, 1, 0});
  auto* box = hot->AddComponent<platform::BoxCollider>();
  box->SetIsTrigger(true);
  // Centred at height 1 and 2 high, the hot zone reaches from 0 to 2. The food, 0.2 high at 0.5,
  // fills 0.4 to 0.6: well inside, and clear of the pan, whose top is at 0.05.
  box->SetSize({3, 2, 3});
  auto* trigger = hot->AddComponent<TriggerHandler>();
  hot->SetActive(false);
  g->SetActive(false);
  auto* grill = g->AddComponent<Grill>();
  grill->grillTrigger = trigger;
  g->SetActive(true);
  platform::GameObject* food = platform::GameObject::Create("food");
  food->GetTransform().SetPosition({0, 0.5f, 0});
  auto material = platform::Material::Create("Standard");
  material->SetFloat("_GrillPower", 0.0f);
  food->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
  food->AddComponent<Cuttable>();
  food->AddComponent<platform::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
  // Without gravity the food stays at its height, so the outcome does not depend on how it would
  // land.
  food->AddComponent<platform::Rigidbody>()->SetUseGravity(false);
  // The food is already in place for five frames while the trigger is off. Switching on must
  // therefore report food that was there before, not only food that moves in later.
  RunFrames(5);
  grill->StartGrill();
  RunFor(1.0f);
  Grillable* grillable = food->GetComponent<Grillable>();
  ASSERT_NE(grillable, nullptr) << "the trigger saw the food";
  EXPECT_GT(grillable->CurrentGrillPower(), 0.0f);
}

}  // namespace
