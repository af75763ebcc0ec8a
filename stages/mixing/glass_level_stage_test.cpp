/*
 * Plays whole levels built from a glass stage, alone or followed by a scripted stage, and checks
 * when the stage ends, where the glass goes and which callbacks arrive. Each test adds templates
 * and recipe steps first, then calls BuildLevel, and only then fetches the built stages with
 * StageOf. Time passes through RunFor and RunUntilTrue, whose limits sit just beyond the durations
 * set in the templates.
 */
#include "stages/mixing/glass_level_stage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/input_lock.h"
#include "stages/serving/serving_test_level.h"

namespace serving_test {
namespace {

class GlassStageTest : public ServingLevelTest {
 protected:
  // Builds a stage with a glass, a liquid, a home and a waypoint. With false, the animation gets a
  // separate 0.4 s tween while eventTween stays outside it, which is the set-up UnloadCanFinish
  // must reject.
  GlassLevelStage* AddGlassTemplate(bool eventTweenInAnimation = true) {
    auto* stage = NewStageTemplate<GlassLevelStage>("GlassStage");
    GameObject* root = &stage->GetGameObject();
    GameObject* o = GameObject::Create("Glass", &root->GetTransform());
    auto* glass = o->AddComponent<Glass>();
    FillUtensil(glass, "Glass");
    auto* tween = o->AddComponent<MTweens::MTweenPosition>();
    tween->duration = 0.5f;
    auto* animation = o->AddComponent<MTweens::MTweenAnimation>();
    if (eventTweenInAnimation) {
      animation->AddTween(tween, 0.0f);
    } else {
      auto* other = o->AddComponent<MTweens::MTweenPosition>();
      other->duration = 0.4f;
      animation->AddTween(other, 0.0f);
    }
    glass->unloadAnimation = animation;
    glass->eventTween = tween;
    GameObject* liquid = GameObject::Create("Liquid", &o->GetTransform());
    glass->liquidController = liquid->AddComponent<LiquidController>();
    stage->glass = glass;
    stage->glassTransform = Child(root, "GlassHome", {});
    stage->additionalTranslateTransform = Child(root, "GlassWaypoint", {0, 8, 0});
    stage->translateSettings.duration = 0.5f;
    return stage;
  }
  GlassRecipeStage* AddGlassStep() { return AddRecipeStage<GlassRecipeStage>(); }
};

TEST_F(GlassStageTest, ShowsTheDrinkForItsDurationThenEndsTheLevelWithoutPenalty) {
  AddGlassTemplate();
  GlassRecipeStage* step = AddGlassStep();
  BuildLevel();
  auto* stage = StageOf<GlassLevelStage>();
  EXPECT_EQ(stage->RecipeStage(), step);
  EXPECT_EQ(stage->TablewareContainer(), stage->Glass());
  EXPECT_EQ(stage->Glass()->LiquidController(), stage->Glass()->liquidController.Get());
  // A leftover listener from before the start, there to show that starting the stage clears the
  // player's interactables.
  DummyInteractable stray;
  player->AddListeners(std::vector<IInteractable*>{&stray});
  const Vector3 home = stage->Glass()->GetTransform().Position();
  level->StartLevel();
  EXPECT_EQ(stage->CurrentState().Value(), LevelBehaviourState::Started);  // no previous stage
  EXPECT_TRUE(player->Interactables().empty());
  EXPECT_EQ(stage->Glass()->CurrentContainerState(), TablewareContainerState::Default);
  // The template keeps the default levelStageDuration of 3 s, so at 2.9 s the level must still be
  // playing; the next 0.3 s covers the timer's end.
  RunFor(2.9f);
  EXPECT_EQ(level->CurrentState().Value(), Level::State::GamePlay);
  ASSERT_TRUE(
      RunUntilTrue([&] { return level->CurrentState().Value() == Level::State::Finish; }, 0.3f));
  EXPECT_FLOAT_EQ(level->LevelResult(), 1.0f);
  EXPECT_FALSE(stage->Glass()->IsMoving());  // no next stage: the glass stays
  EXPECT_TRUE(Vector3::ApproxEqual(stage->Glass()->GetTransform().Position(), home));
}

// The parameter is useBezier: false for the straight trip, true for the curved one.
class GlassTripTest : public GlassStageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GlassTripTest, HandsOnToTheNextUtensilThenReturnsHome) {
  auto* templ = AddGlassTemplate();
  templ->useBezier = GetParam();
  AddScriptedTemplate(true);
  AddGlassStep();
  AddRecipeStage<ScriptedRecipeStage>();
  BuildLevel();
  auto* stage = StageOf<GlassLevelStage>();
  auto* next = StageOf<ScriptedStage>();
  Glass* glass = stage->Glass();
  const Vector3 home = glass->GetTransform().Position();
  level->StartLevel();
  ASSERT_TRUE(RunUntilTrue(
      [&] { return stage->CurrentState().Value() == LevelBehaviourState::Finishing; }, 3.5f));
  // The waypoint sits at height 8. The curved trip is pulled toward it and must rise above 2,
  // while the straight trip must stay at or below 1, so the peak height tells the two apart.
  float highest = 0.0f;
  ASSERT_TRUE(RunUntilTrue(
      [&] {
        highest = std::max(highest, glass->GetTransform().Position().y);
        return next->CurrentState().Value() != LevelBehaviourState::None;
      },
      3.0f));
  EXPECT_EQ(stage->CurrentState().Value(), LevelBehaviourState::Finished);
  if (GetParam()) {
    EXPECT_GT(highest, 2.0f);
  } else {
    EXPECT_LE(highest, 1.0f + 1e-3f);
  }
  // The next stage starts before the glass is back, so the way home gets its own wait.
  ASSERT_TRUE(RunUntilTrue([&] { return !glass->IsMoving(); }, 2.0f));
  EXPECT_TRUE(Vector3::ApproxEqual(glass->GetTransform().Position(), home));
}

INSTANTIATE_TEST_SUITE_P(StraightAndCurved, GlassTripTest, ::testing::Bool());

TEST_F(GlassStageTest, ANextStageWithoutUtensilFinishesAtOnceAndItsTimerNoLongerActs) {
  AddGlassTemplate();
  AddScriptedTemplate(false);
  AddGlassStep();
  AddRecipeStage<ScriptedRecipeStage>();
  BuildLevel();
  auto* stage = StageOf<GlassLevelStage>();
  auto* next = StageOf<ScriptedStage>();
  level->StartLevel();
  // Leaving early keeps the 3 s timer pending while another stage is current, the case
  // OnStageTimer has to ignore.
  level->StartNextStage();  // before the glass's own timer
  EXPECT_EQ(stage->CurrentState().Value(), LevelBehaviourState::Finished);
  EXPECT_FALSE(stage->Glass()->IsMoving());
  ASSERT_TRUE(RunUntilTrue(
      [&] { return next->CurrentState().Value() == LevelBehaviourState::Started; }, 1.0f));
  RunFor(3.5f);  // past the glass's timer: it must not finish the next stage
  EXPECT_EQ(next->CurrentState().Value(), LevelBehaviourState::Started);
  EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(GlassStageTest, AnUnloadWhoseEndTweenIsNotInItsAnimationIsReportedAndStillEnds) {
  AddGlassTemplate(false);
  AddGlassStep();
  BuildLevel();
  Glass* glass = StageOf<GlassLevelStage>()->Glass();
  EXPECT_FALSE(glass->UnloadCanFinish());
  int done = 0;
  // The target is null because just the end of the unload matters here. The animation lasts 0.4 s,
  // so 0.6 s is enough for it to end, and the counter also catches a callback that comes twice.
  glass->UnloadCookedObjects(nullptr, [&] { ++done; });
  RunFor(0.6f);
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace serving_test
