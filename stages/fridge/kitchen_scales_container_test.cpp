/*
 * Exercises the ingredient counter, the scales' mass check and the dial by calling the trigger
 * handler and the models directly, rather than by moving bodies into each other. ScalesTest
 * prepares a container that is already interacting, and its subscription turns each event into a
 * tuple in seen, so a test can compare kinds, judgements, directions and order at once. Random
 * landing points are checked by their bounds over many draws, or by a tolerance for one draw. The
 * dial test runs a frame first, because the arrow moves by frame time.
 */
#include "stages/fridge/kitchen_scales_container.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "game/model/recipe.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/engine_fixture.h"
#include "stages/fridge/kitchen_scales.h"

namespace {

using platform::GameObject;
using platform::Vector3;
using Seen = std::tuple<IngredientType, IngredientEmotion, bool>;

class ScalesTest : public platform::EngineFixture {
 protected:
  ScalesTest() {
    GameObject* utensil = GameObject::Create("Utensil");
    scales = utensil->AddComponent<KitchenScalesContainer>();
    GameObject* t = GameObject::Create("Trigger", &utensil->GetTransform());
    t->AddComponent<platform::BoxCollider>()->SetIsTrigger(true);
    trigger = t->AddComponent<TriggerHandler>();
    // The trigger starts inactive, so finding it active later shows that StartInteract switched it
    // on.
    t->SetActive(false);
    // Tomato is listed twice with opposite flags, so a lookup that took the last entry would
    // report Bad instead of Good. Carrot is left out on purpose to reach NoMatter.
    recipe.ingredientInfos = {{IngredientType::Tomato, true},
                              {IngredientType::Onion, false},
                              {IngredientType::Tomato, false}};
    scales->SetRecipe(&recipe, trigger);
    scales->StartInteract();
    _seen = scales->IngredientEvent().Subscribe(
        [this](IngredientType k, IngredientEmotion e, bool in) { seen.emplace_back(k, e, in); });
  }
  // Builds a piece with a collider, a body and a Cuttable, and returns the collider because that
  // is what the contact handlers take.
  platform::Collider* Piece(IngredientType type) {
    GameObject* o = GameObject::Create("Piece");
    auto* box = o->AddComponent<platform::BoxCollider>();
    o->AddComponent<platform::Rigidbody>()->SetUseGravity(false);
    o->AddComponent<Cuttable>()->ingredientType = type;
    return box;
  }
  void In(platform::Collider* c) { trigger->OnContactEnter(c); }
  void Out(platform::Collider* c) { trigger->OnContactExit(c); }

  // The container is given this object's address, so it has to be a fixture member that outlives
  // the constructor.
  Recipe recipe;
  KitchenScalesContainer* scales = nullptr;
  TriggerHandler* trigger = nullptr;
  std::vector<Seen> seen;

 private:
  // Declared after seen, so it is destroyed first and the callback cannot outlive the vector it
  // writes to.
  platform::ScopedSubscription _seen;
};

TEST_F(ScalesTest, FirstArrivalAndLastDepartureOfAKindAreReportedWithTheRecipesJudgement) {
  EXPECT_TRUE(trigger->GetGameObject().ActiveSelf());
  platform::Collider* a = Piece(IngredientType::Tomato);
  platform::Collider* b = Piece(IngredientType::Tomato);
  platform::Collider* onion = Piece(IngredientType::Onion);
  platform::Collider* carrot = Piece(IngredientType::Carrot);
  In(a);
  In(b);
  In(a);  // a second enter before leaving counts once
  In(onion);
  In(carrot);
  // The repeated enter of a must not have been stored twice: the exits of a and b have to bring
  // the tomato count from two to zero.
  Out(a);  // one tomato still inside: nothing
  EXPECT_EQ(scales->GetIngredientTypes(),
            (std::vector<IngredientType>{IngredientType::Tomato, IngredientType::Onion,
                                         IngredientType::Carrot}));
  Out(b);
  Out(onion);
  Out(carrot);
  Out(carrot);  // not inside any more
  // Nine contact calls before the last carrot exit collapse to six events, an arrival and a
  // departure for each of three kinds. The judgement is the same in both directions.
  const std::vector<Seen> expected = {
      {IngredientType::Tomato, IngredientEmotion::Good, true},  // its first entry decides
      {IngredientType::Onion, IngredientEmotion::Bad, true},
      {IngredientType::Carrot, IngredientEmotion::NoMatter, true},
      {IngredientType::Tomato, IngredientEmotion::Good, false},
      {IngredientType::Onion, IngredientEmotion::Bad, false},
      {IngredientType::Carrot, IngredientEmotion::NoMatter, false},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(scales->GetIngredientTypes().empty());
}

TEST_F(ScalesTest, BodiesWithoutACuttableAreIgnoredAndStopInteractEndsCounting) {
  GameObject* plain = GameObject::Create("Plain");
  auto* box = plain->AddComponent<platform::BoxCollider>();
  plain->AddComponent<platform::Rigidbody>();
  In(box);
  GameObject* loose = GameObject::Create("NoBody");
  In(loose->AddComponent<platform::BoxCollider>());
  // Checked before StopInteract, while the subscription is still live: neither a body without a
  // Cuttable nor a collider with no body raised an event.
  EXPECT_TRUE(seen.empty());
  scales->StopInteract();
  EXPECT_FALSE(trigger->GetGameObject().ActiveSelf());
  // The handler is called directly, so this enter is delivered even though the trigger object is
  // now inactive.
  In(Piece(IngredientType::Tomato));
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(scales->IngredientEvent().Count(), 0);
}

TEST_F(ScalesTest, LandingOffsetsKeepTheIngredientInsideTheArea) {
  struct Case {
    float area, ingredient, bound;
  };
  // With area 1.0 and ingredient 0.3 the offset stays within 1.0 - 0.3 = 0.7. With area 0.2 the
  // ingredient is larger than the area, so the full 0.2 is used instead of a negative range.
  for (const Case& c : {Case{1.0f, 0.3f, 0.7f}, Case{0.2f, 0.3f, 0.2f}}) {
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 400; ++i) {
      const float v = KitchenScalesContainer::CalculateAreaAxisValue(c.area, c.ingredient);
      low = std::min(low, v);
      high = std::max(high, v);
    }
    EXPECT_GE(low, -c.bound);
    EXPECT_LE(high, c.bound);
    // A uniform draw falls in the outer tenth at one end with probability 0.1, so 400 draws all
    // missing it has a chance of about 0.9^400, far below one in a billion.
    EXPECT_LT(low, -0.8f * c.bound);  // the whole range is used
    EXPECT_GT(high, 0.8f * c.bound);
  }
}

TEST_F(ScalesTest, LandingPointKeepsThePivotOffsetOfTheCollider) {
  scales->GetTransform().SetPosition({10, 0, 0});
  scales->ingredientsTargetAreaBounds = {{0, 1, 0}, {0.1f, 0.1f, 0.1f}};
  GameObject* o = GameObject::Create("Offset");
  auto* box = o->AddComponent<platform::BoxCollider>();
  box->SetSize({0.1f, 0.1f, 0.1f});
  box->SetCenter({0, 0.5f, 0});
  auto* cuttable = o->AddComponent<Cuttable>();
  const Vector3 p = scales->GetIngredientTargetPosition(cuttable);
  // The collider's half size is 0.05 and the area's is 0.1, which leaves a random offset of at
  // most 0.05; the 0.06 tolerance covers it. For y, the area height 1 less the centre offset 0.5
  // gives 0.5.
  EXPECT_NEAR(p.x, 10.0f, 0.06f);
  EXPECT_NEAR(p.y, 0.5f, 0.06f);  // the collider's centre lands at the area's height
}

TEST(KitchenScalesTest, ReachedWhileTheClampedMassLiesInTheTargetRange) {
  struct Case {
    float mass;
    bool reached;
  };
  KitchenScales scalesModel;
  scalesModel.Initialize({1.0f, 5.0f}, {1.0f, 2.0f});
  std::vector<bool> changes;
  auto sub = scalesModel.OnTargetMassReachChanged.Subscribe([&](bool r) { changes.push_back(r); });
  // Mass 0 is clamped to 1, which lies in the target 1..2, and 2.0 shows that the upper end is
  // included. Mass 9 is clamped to 5 and is still outside.
  for (const Case& c : {Case{0.0f, true},  // below the scale's range counts as its minimum
                        Case{2.0f, true}, Case{2.5f, false}, Case{9.0f, false}, Case{1.5f, true}}) {
    scalesModel.UpdateMass(c.mass);
    EXPECT_EQ(scalesModel.IsTargetMassReached(), c.reached) << c.mass;
  }
  // Five updates give three reports, because 2.0 and 9.0 leave the state as the update before them
  // did.
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

class WeightIndicatorTest : public platform::EngineFixture {};

TEST_F(WeightIndicatorTest, TheBandMarksTheTargetAndTheArrowFollowsTheMassAtItsSpeed) {
  GameObject* dial = GameObject::Create("Dial");
  auto* indicator = dial->AddComponent<KitchenScalesWeightIndicator>();
  GameObject* arrow = GameObject::Create("Arrow", &dial->GetTransform());
  GameObject* band = GameObject::Create("Band", &dial->GetTransform());
  auto mesh = platform::Mesh::Create("Band");
  mesh->SetVertices({{-1.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.1f}});  // 2 units wide
  mesh->RecalculateBounds();
  auto* filter = band->AddComponent<platform::MeshFilter>();
  filter->SetSharedMesh(mesh);
  indicator->arrowTransform = &arrow->GetTransform();
  indicator->targetMassIndicator = filter;
  indicator->arrowPositionByXRange = {-1.0f, 1.0f};
  indicator->movementAreaBorders = {-2.0f, 2.0f};
  indicator->arrowMovementSpeed = 6.0f;  // 0.1 per 1/60 s frame
  arrow->GetTransform().SetLocalPosition({0.5f, 0, 0});
  // Total 0..10, target 4..6: the band sits in the middle, a fifth of the area wide.
  indicator->Initialize({0.0f, 10.0f}, {4.0f, 6.0f});
  EXPECT_FLOAT_EQ(band->GetTransform().LocalPosition().x, 0.0f);
  // The target covers (6 - 4) / 10 = 0.2 of an area 4 units wide, so the band must be 0.8 wide;
  // divided by the mesh's own width of 2, the scale is 0.4.
  EXPECT_FLOAT_EQ(band->GetTransform().LocalScale().x, 4.0f * 0.2f / 2.0f);
  // Initialize sends the arrow from 0.5 to the low end of its range, whatever position it had.
  EXPECT_FLOAT_EQ(arrow->GetTransform().LocalPosition().x, -1.0f);
  RunFrames(1);  // a frame's time to move by
  indicator->ProcessMass(10.0f);
  EXPECT_NEAR(arrow->GetTransform().LocalPosition().x, -0.9f, 1e-4f);
  // No frame runs between these calls, so each one reuses the same frame time and moves 0.1.
  // Thirty steps could cover 3 units where 1.9 remain, which tests the stop at the goal.
  for (int i = 0; i < 30; ++i) indicator->ProcessMass(10.0f);
  EXPECT_FLOAT_EQ(arrow->GetTransform().LocalPosition().x, 1.0f);  // never past the goal
}

}  // namespace
