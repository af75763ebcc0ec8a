#include "stages/fridge/ingredients_spawn_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/pool/pool_manager.h"
#include "stages/fridge/fridge_test_level.h"

namespace fridge_test {
namespace {

using T = FridgeContainerType;

class SpawnTest : public FridgeLevelTest {
 protected:
  // Tomatoes (masses as given) in cell (0, 0), oranges (2 and 3) in cell (1, 0); the recipe
  // wants tomatoes plus `extra`.
  void Build(std::vector<float> tomatoes = {1.0f, 1.0f}, float extra = 0.0f) {
    AddContainerTemplate({T::Tomato_1x1, IngredientType::Tomato, 1, 1, tomatoes});
    AddContainerTemplate({T::Orange_1x1, IngredientType::Orange, 1, 1, {2.0f, 3.0f}});
    AddFridgeTemplate(T::None);
    AddScalesStageTemplate();
    AddFridgeStep({{T::Tomato_1x1, 0, 0}, {T::Orange_1x1, 1, 0}});
    AddRecipeStage<ScriptedRecipeStage>();
    Judge(IngredientType::Tomato, true);
    recipe.additionalRequiredMass = extra;
    BuildLevel();
    level->StartLevel();
    RunFrames(2);
    ASSERT_EQ(FridgeStage()->CurrentState().Value(), LevelBehaviourState::Started);
    _starts = IngredientsSpawnController::OnIngredientStartSpawn().Subscribe([this] { ++starts; });
    _reached = Spawner()->OnTargetMassReached().Subscribe([this] { ++reached; });
  }
  FridgeContainer* Tomatoes() const { return Containers()[0]; }
  FridgeContainer* Oranges() const { return Containers()[1]; }
  Cuttable* Ingredient(FridgeContainer* c, int i) const {
    return c->CuttableDatas()[static_cast<std::size_t>(i)].ingredient.Get();
  }
  bool Landed(const Cuttable* c) const {
    const std::vector<Cuttable*> landed = Spawner()->SpawnedIngredients();
    return std::find(landed.begin(), landed.end(), c) != landed.end();
  }
  void Land() { RunFor(0.6f); }  // past one flight

  int starts = 0;
  int reached = 0;

 private:
  platform::ScopedSubscription _starts;
  platform::ScopedSubscription _reached;
};

TEST_F(SpawnTest, AContainerTapSendsItsFirstAvailableIngredientOntoTheScales) {
  Build();
  Cuttable* first = Ingredient(Tomatoes(), 0);
  TapContainer(Tomatoes());
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(Spawner()->SpawningIngredientsTotalMass(), 1.0f);
  EXPECT_FALSE(Tomatoes()->CuttableDatas()[0].isAvailable);
  EXPECT_EQ(first->GetTransform().Parent(), &level->GetTransform());
  EXPECT_FALSE(first->GetComponent<platform::Collider>()->Enabled());  // no contacts in flight
  ASSERT_TRUE(RunUntilTrue([&] { return Landed(first); }, 1.0f));
  EXPECT_TRUE(Landed(first));
  EXPECT_FLOAT_EQ(Spawner()->CurrentIngredientsTotalMass().Value(), 1.0f);
  EXPECT_FLOAT_EQ(Spawner()->SpawningIngredientsTotalMass(), 0.0f);
  EXPECT_FLOAT_EQ(Spawner()->MassFactor().Value(), 0.5f);
  EXPECT_TRUE(first->GetComponent<platform::Collider>()->Enabled());
  EXPECT_FALSE(first->GetComponent<Rigidbody>()->IsKinematic());
  EXPECT_TRUE(Vector3::ApproxEqual(first->GetTransform().LocalScale(), {2.0f, 2.0f, 2.0f}));
  // It landed inside the scales' box (1 unit wide around the utensil, pivot kept).
  const Vector3 scales = FridgeStage()->KitchenScalesContainer()->GetTransform().Position();
  const Vector3 d = first->GetTransform().Position() - scales;
  EXPECT_LE(std::fabs(d.x), 0.5f);
  EXPECT_LE(std::fabs(d.z), 0.5f);
}

TEST_F(SpawnTest, TapRoutingByWhatTheRayHit) {
  Build({1.0f, 1.0f, 1.0f, 1.0f});
  Cuttable* second = Ingredient(Tomatoes(), 1);
  // An ingredient still in the fridge sends that very one, not the first available.
  Tap(second);
  EXPECT_TRUE(Tomatoes()->CuttableDatas()[0].isAvailable);
  EXPECT_FALSE(Tomatoes()->CuttableDatas()[1].isAvailable);
  // A tap on an ingredient in flight does nothing.
  Tap(second);
  EXPECT_EQ(starts, 1);
  // The utensil with nothing landed does nothing.
  TapUtensil(StageOf<ScriptedStage>()->TablewareContainer());
  Land();
  EXPECT_TRUE(Landed(second));

  Cuttable* first = Ingredient(Tomatoes(), 0);
  TapContainer(Tomatoes());
  Land();
  ASSERT_TRUE(Landed(first));
  // The utensil sends back the last landed one.
  TapUtensil(StageOf<ScriptedStage>()->TablewareContainer());
  EXPECT_FALSE(Landed(first));
  EXPECT_TRUE(Landed(second));
  EXPECT_FLOAT_EQ(Spawner()->CurrentIngredientsTotalMass().Value(), 1.0f);  // at once
  EXPECT_FLOAT_EQ(Spawner()->MassFactor().Value(), 0.25f);
  // A landed ingredient that is tapped goes back itself.
  Tap(second);
  EXPECT_FALSE(Landed(second));
  RunFor(0.5f);  // shrink and grow back
  EXPECT_EQ(first->GetTransform().Parent(), &Tomatoes()->GetTransform());
  EXPECT_TRUE(Tomatoes()->CuttableDatas()[0].isAvailable);
  EXPECT_TRUE(Vector3::ApproxEqual(first->GetTransform().LocalPosition(), {0.0f, 0.3f, 0.0f}));
  EXPECT_TRUE(Vector3::ApproxEqual(first->GetTransform().LocalScale(), Vector3::One));
  EXPECT_TRUE(first->GetComponent<Rigidbody>()->IsKinematic());  // stays put in the fridge
}

TEST_F(SpawnTest, AnEmptiedContainerSendsNothing) {
  Build({1.0f}, 5.0f);
  TapContainer(Tomatoes());
  TapContainer(Tomatoes());
  EXPECT_EQ(starts, 1);
}

TEST_F(SpawnTest, TheCrossingTapStillFliesAndTheTargetIsReachedOnceAfterLanding) {
  Build({1.0f, 1.0f}, 1.5f);  // target 3.5
  TapContainer(Oranges());    // 2
  EXPECT_TRUE(Spawner()->CanSpawnIngredients());
  TapContainer(Oranges());  // 2 + 3 in flight: crosses the target
  EXPECT_EQ(starts, 2);
  EXPECT_FALSE(Spawner()->CanSpawnIngredients());
  TapContainer(Tomatoes());  // ignored from now on
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(reached, 0);  // nothing has landed yet
  Land();
  EXPECT_EQ(reached, 1);
  EXPECT_FLOAT_EQ(Spawner()->MassFactor().Value(), 1.0f);
  // The stage moves on ingredientsContainerTranslateDelay after that.
  ASSERT_TRUE(RunUntilTrue(
      [&] { return FridgeStage()->CurrentState().Value() == LevelBehaviourState::Finished; },
      1.0f));
  EXPECT_EQ(reached, 1);
}

TEST_F(SpawnTest, FloatSumsShortOfTheTargetByAHairStillReachIt) {
  // In floats these sum to 1.1500001 in this order and to 1.1499999 in reverse.
  Build({0.26f, 0.49f, 0.33f, 0.07f});
  for (int i = 3; i >= 0; --i) Tap(Ingredient(Tomatoes(), i));
  EXPECT_FALSE(Spawner()->CanSpawnIngredients());
  Land();
  EXPECT_EQ(reached, 1);
  EXPECT_FLOAT_EQ(Spawner()->MassFactor().Value(), 1.0f);
}

TEST_F(SpawnTest, AZeroTargetStopsTapsAtOnceAndCountsAMasslessLanding) {
  Build({0.0f, 0.0f});
  recipe.ingredientInfos.clear();
  // Rebuild the target as zero: nothing correct and no extra.
  Spawner()->Initialize(FridgeStage()->Fridge(), FridgeStage()->KitchenScalesContainer(),
                        &level->GetTransform(), 0.0f);
  EXPECT_FLOAT_EQ(Spawner()->MassFactor().Value(), 0.0f);  // nothing landed yet
  TapContainer(Tomatoes());
  EXPECT_FALSE(Spawner()->CanSpawnIngredients());
  TapContainer(Tomatoes());
  EXPECT_EQ(starts, 1);
  Land();
  EXPECT_FLOAT_EQ(Spawner()->MassFactor().Value(), 1.0f);
  EXPECT_EQ(reached, 1);
}

TEST_F(SpawnTest, ReSendingAnIngredientWhileItGrowsBackStopsItsReturn) {
  Build({1.0f, 1.0f}, 5.0f);
  Cuttable* first = Ingredient(Tomatoes(), 0);
  TapContainer(Tomatoes());
  Land();
  Tap(first);     // back to the fridge
  RunFor(0.25f);  // shrunk, now growing back under its container
  ASSERT_EQ(first->GetTransform().Parent(), &Tomatoes()->GetTransform());
  Tap(first);  // out again
  Land();
  ASSERT_TRUE(Landed(first));
  RunFor(0.3f);
  // The old return would have set the fridge scale (1) over the flight's target scale (2).
  EXPECT_TRUE(Vector3::ApproxEqual(first->GetTransform().LocalScale(), {2.0f, 2.0f, 2.0f}));
}

TEST_F(SpawnTest, ReturnEffectsGoBackToTheirPoolWhenDone) {
  auto effect = GameObject::CreateTemplate("ShrinkPuff");
  auto* particles = effect->AddComponent<platform::ParticleSystem>();
  particles->looping = false;
  particles->playOnAwake = false;
  particles->duration = 0.1f;
  particles->startLifetimeMin = particles->startLifetimeMax = 0.1f;
  Build({1.0f, 1.0f}, 5.0f);
  Spawner()->downscaleIngredientEffectTemplate = particles;
  Cuttable* first = Ingredient(Tomatoes(), 0);
  TapContainer(Tomatoes());
  Land();
  Tap(first);
  auto playing = [] {
    int n = 0;
    for (auto* p : GameObject::FindObjectsOfType<platform::ParticleSystem>()) {
      if (p->GetGameObject().ActiveInHierarchy()) ++n;
    }
    return n;
  };
  EXPECT_EQ(playing(), 1);
  RunFor(1.0f);
  EXPECT_EQ(playing(), 0);  // pushed back (idle items are inactive)
}

TEST(LandingSpinTest, TheLastFramesTurnGivesTheSpinTheShortWayRound) {
  using platform::Quaternion;
  constexpr float DT = 0.02f;
  const float tenDegrees = 10.0f * 3.1415927f / 180.0f / DT;
  struct Case {
    const char* why;
    Quaternion previous, current;
    float dt;
    Vector3 expected;
  };
  const Quaternion ten = Quaternion::AngleAxis(10.0f, Vector3::Up);
  const Case cases[] = {
      {"10 degrees about y", Quaternion::Identity, ten, DT, {0, tenDegrees, 0}},
      {"the same turn written as -q is still 10 degrees, not 350",
       Quaternion::Identity,
       Quaternion(-ten.x, -ten.y, -ten.z, -ten.w),
       DT,
       {0, tenDegrees, 0}},
      {"no turn", ten, ten, DT, Vector3::Zero},
      {"no time: no spin", Quaternion::Identity, ten, 0.0f, Vector3::Zero},
  };
  for (const Case& c : cases) {
    const Vector3 spin =
        IngredientsSpawnController::LandingAngularVelocity(c.previous, c.current, c.dt);
    EXPECT_NEAR(spin.x, c.expected.x, 0.05f) << c.why;
    EXPECT_NEAR(spin.y, c.expected.y, 0.05f) << c.why;
    EXPECT_NEAR(spin.z, c.expected.z, 0.05f) << c.why;
  }
}

TEST_F(SpawnTest, FlightsTakeTheCurveThroughBothHeights) {
  const std::vector<Vector3> points = IngredientsSpawnController::GetCurvePoints(
      {0, 0, 0}, {{3.0f, 0.25f}, {5.0f, 0.75f}}, {4, 1, 0});
  ASSERT_EQ(points.size(), 4u);
  EXPECT_TRUE(Vector3::ApproxEqual(points[1], {1.0f, 3.0f, 0.0f}));
  EXPECT_TRUE(Vector3::ApproxEqual(points[2], {3.0f, 5.0f, 0.0f}));
  EXPECT_TRUE(Vector3::ApproxEqual(points[3], {4.0f, 1.0f, 0.0f}));
}

}  // namespace
}  // namespace fridge_test
