/*
 * Drives the fridge stage inside a whole level: a fridge step comes first, then a scripted stage
 * whose utensil may carry the scales. The fixture registers templates and recipe steps, builds the
 * level and looks up the live scripted stage. The tests then start the level, run frames, feed
 * pieces to the scales' trigger by hand and move on with StartNextStage. They judge the outcome by
 * stage states, the input lock, the camera position and the level result.
 */
#include "stages/fridge/fridge_level_stage.h"

#include <gtest/gtest.h>

#include <string>

#include "game/input_lock.h"
#include "stages/fridge/fridge_test_level.h"

namespace fridge_test {
namespace {

using T = FridgeContainerType;

class FridgeStageTest : public FridgeLevelTest {
 protected:
  // Tomatoes (correct) and oranges (forbidden); a miss costs 0.1, a forbidden kind 0.2.
  void Build(bool withScales = true) {
    // Two tomatoes in container 0 and one orange in container 1, so the valid arguments of
    // Ingredient are (0, 0), (0, 1) and (1, 0).
    AddContainerTemplate({T::Tomato_1x1, IngredientType::Tomato, 1, 1, {1.0f, 1.0f}});
    AddContainerTemplate({T::Orange_1x1, IngredientType::Orange, 1, 1, {1.0f}});
    // No template has the type None, so free cells stay empty and Containers() holds the two
    // recipe containers alone.
    AddFridgeTemplate(T::None);
    next = AddScalesStageTemplate(withScales);
    AddFridgeStep({{T::Tomato_1x1, 0, 0}, {T::Orange_1x1, 1, 0}});
    AddRecipeStage<ScriptedRecipeStage>();
    Judge(IngredientType::Tomato, true);
    Judge(IngredientType::Orange, false);
    recipe.correctIngredientMissPenalty = 0.1f;
    recipe.incorrectIngredientPenalty = 0.2f;
    BuildLevel();
    // Until here next points at the template. The lookup replaces it with the level's own stage,
    // so settings changed after Build reach the stage that runs.
    next = StageOf<ScriptedStage>();
  }
  // The scales' trigger sees a piece arrive.
  void Enter(Cuttable* piece) {
    // Calls the handler directly, so no flight or physics contact is needed. The spawner does not
    // learn of the piece, and its landed mass stays as it was.
    next->TablewareContainer()->DetectObjectsTriggerHandler()->OnContactEnter(
        piece->GetComponent<platform::Collider>());
  }
  // Neither index is checked. Containers count in placement order, ingredients in the order of the
  // template's masses.
  Cuttable* Ingredient(int container, int i) const {
    return Containers()[static_cast<std::size_t>(container)]
        ->CuttableDatas()[static_cast<std::size_t>(i)]
        .ingredient.Get();
  }

  ScriptedStage* next = nullptr;
};

TEST_F(FridgeStageTest, StartsWithoutCameraMoveAndCallsBackOnTheNextFrame) {
  Build();
  FridgeLevelStage* stage = FridgeStage();
  // A far-off position, so that a camera move by the fridge stage would show in the last check.
  camera->GetTransform().SetPosition({50, 50, 50});
  level->StartLevel();
  // Still Starting with the input locked: even without a glide, the start callback waits for the
  // next frame.
  EXPECT_EQ(stage->CurrentState().Value(), LevelBehaviourState::Starting);
  EXPECT_TRUE(InputLock::IsLocked());
  ASSERT_EQ(player->Interactables().size(), 1u);
  EXPECT_EQ(player->Interactables()[0], stage->IngredientsSpawnController());
  EXPECT_TRUE(stage->Fridge()->containersRoot.Get()->GetGameObject().ActiveSelf());
  // The next stage's trigger is already on during the fridge stage, because that is when pieces
  // land on its utensil.
  EXPECT_TRUE(
      next->TablewareContainer()->DetectObjectsTriggerHandler()->GetGameObject().ActiveSelf());
  RunFrames(1);
  EXPECT_EQ(stage->CurrentState().Value(), LevelBehaviourState::Started);
  EXPECT_FALSE(InputLock::IsLocked());
  EXPECT_TRUE(Vector3::ApproxEqual(camera->GetTransform().Position(), {50, 50, 50}));
}

struct PenaltyCase {
  const char* why;
  std::vector<std::pair<int, int>> onScales;  // (container, ingredient)
  float expectedResult;
};

class FridgePenaltyTest : public FridgeStageTest,
                          public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(FridgePenaltyTest, TheKindsOnTheScalesAtTheFinishDecideThePenalty) {
  const PenaltyCase& c = GetParam();
  Build();
  level->StartLevel();
  RunFrames(2);
  for (const auto& [container, i] : c.onScales) Enter(Ingredient(container, i));
  // Finishes the fridge stage within the call, so state and result can be read at once. The scales
  // are checked one frame later.
  level->StartNextStage();
  EXPECT_EQ(FridgeStage()->CurrentState().Value(), LevelBehaviourState::Finished);
  EXPECT_NEAR(level->LevelResult(), c.expectedResult, 1e-5f) << c.why;
  RunFrames(1);
  // The scales are gone and the trigger is off again.
  EXPECT_EQ(next->TablewareContainer()->GetGameObject().GetComponent<KitchenScalesContainer>(),
            nullptr);
  EXPECT_EQ(next->TablewareContainer()->CurrentContainerState(), TablewareContainerState::Loading);
}

// The result is 1 minus the penalties, counted by kind and not by piece. The orange alone costs
// 0.1 for the missed tomato and 0.2 for itself, which leaves 0.7.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FridgePenaltyTest,
    ::testing::Values(PenaltyCase{"the correct kind only", {{0, 0}, {0, 1}}, 1.0f},
                      PenaltyCase{"nothing: the tomato is missed", {}, 0.9f},
                      PenaltyCase{"tomato and the forbidden orange", {{0, 0}, {1, 0}}, 0.8f},
                      PenaltyCase{"the orange alone: missed and forbidden", {{1, 0}}, 0.7f}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(FridgeStageTest, TheNextStageReachesStartedAfterItsOwnCameraGlide) {
  Build();
  // A glide that takes a while: the fridge's own camera move must not cancel it.
  next->cameraTranslateSettings.velocity = 20.0f;
  next->defaultCameraTransform.Get()->SetPosition({30, 5, -5});
  level->StartLevel();
  RunFrames(2);
  // The recipe ribbon's view of the stage.
  int kinds = 0;
  float factor = -1.0f;
  platform::Subscription seenKinds =
      FridgeStage()->SubscribeIngredientEvent([&](IngredientType, IngredientEmotion e, bool in) {
        // Adds 1 only for an arrival judged Good; departures and other judgements add 0.
        kinds += in && e == IngredientEmotion::Good;
      });
  platform::Subscription seenFactor =
      FridgeStage()->SubscribeMassFactor([&](float f) { factor = f; });
  // The start value of -1 shows that subscribing delivers the current factor straight away, before
  // any change.
  EXPECT_FLOAT_EQ(factor, 0.0f);
  Enter(Ingredient(0, 0));
  EXPECT_EQ(kinds, 1);
  level->StartNextStage();
  EXPECT_EQ(next->CurrentState().Value(), LevelBehaviourState::Starting);
  ASSERT_TRUE(RunUntilTrue(
      [&] { return next->CurrentState().Value() == LevelBehaviourState::Started; }, 5.0f));
  EXPECT_TRUE(Vector3::ApproxEqual(camera->GetTransform().Position(), {30, 5, -5}));
  EXPECT_FALSE(InputLock::IsLocked());
  EXPECT_FALSE(FridgeStage()->Fridge()->containersRoot.Get()->GetGameObject().ActiveSelf());
}

TEST_F(FridgeStageTest, ATargetReachedOutsideItsTurnMovesNothing) {
  Build();
  level->StartLevel();
  RunFrames(2);
  level->StartNextStage();  // the player moved on before the mass was there
  ASSERT_TRUE(RunUntilTrue(
      [&] { return next->CurrentState().Value() == LevelBehaviourState::Started; }, 2.0f));
  // Raises the event by hand after the fridge stage has given up its turn. The second that follows
  // outlasts the template's 0.5 s translate delay, so a late move would show.
  FridgeStage()->IngredientsSpawnController()->OnTargetMassReached().Raise();
  RunFor(1.0f);
  EXPECT_EQ(next->CurrentState().Value(), LevelBehaviourState::Started);
}

TEST_F(FridgeStageTest, WithoutScalesTheStageStillRunsAndFinishes) {
  Build(false);
  EXPECT_EQ(FridgeStage()->KitchenScalesContainer(), nullptr);
  level->StartLevel();
  RunFrames(2);
  FridgeStage()->IngredientsSpawnController()->ProcessHit(
      Containers()[0]->GetGameObject().GetComponent<platform::Collider>());
  // Longer than the 0.5 s flight, so the tomato lands in the spawner although no scales are there
  // to count its kind.
  RunFor(0.6f);
  level->StartNextStage();
  EXPECT_EQ(FridgeStage()->CurrentState().Value(), LevelBehaviourState::Finished);
  EXPECT_FLOAT_EQ(level->LevelResult(), 1.0f);  // nothing counted, nothing taken
}

}  // namespace
}  // namespace fridge_test
