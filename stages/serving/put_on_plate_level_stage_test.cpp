/*
 * Plays the put-on-plate stage inside real levels built from code templates: as the last stage, as
 * the first, between two others, and skipped before its time is up. Each test adds templates and
 * recipe steps first, then calls BuildLevel, and only then fetches stages and starts the level.
 * The stage's default 3 s timer runs in game time, so the waits are chosen to fall just before or
 * after it.
 */
#include "stages/serving/put_on_plate_level_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/input_lock.h"
#include "stages/serving/serving_test_level.h"

namespace serving_test {
namespace {

using State = Level::State;

class PutOnPlateLevelStageTest : public ServingLevelTest {
 protected:
  // Needs the level, so call it after BuildLevel, and before StartLevel to record the whole run.
  void WatchLevel() {
    _watch = level->CurrentState().Subscribe([this](const State& s) { levelStates.push_back(s); });
  }
  // Counts entries in the record, so a state the level has already left still shows.
  int Seen(State s) const {
    return static_cast<int>(std::count(levelStates.begin(), levelStates.end(), s));
  }
  static bool Is(LevelStage* stage, LevelBehaviourState state) {
    return stage->CurrentState().Value() == state;
  }

  std::vector<State> levelStates;

 private:
  // Declared after levelStates and so destroyed first: the subscription ends before the vector it
  // writes to.
  platform::ScopedSubscription _watch;
};

TEST_F(PutOnPlateLevelStageTest, TipsThePreviousUtensilAndAsLastStageIsRatedThroughTheLevel) {
  AddScriptedTemplate(true);
  AddPutOnPlateTemplate();
  AddRecipeStage<ScriptedRecipeStage>();
  PutOnThePlate* step = AddRecipeStage<PutOnThePlate>();
  BuildLevel();
  WatchLevel();
  auto* cooking = StageOf<ScriptedStage>();
  auto* serving = StageOf<PutOnPlateLevelStage>();
  ASSERT_TRUE(cooking && serving);
  EXPECT_EQ(serving->RecipeStage(), step);
  // With no utensil of its own here, the stage offers the cooking stage no target, so it has to
  // fetch the pan itself.
  EXPECT_EQ(serving->TablewareContainer(), nullptr);
  auto* pan = static_cast<ScriptedUtensil*>(cooking->TablewareContainer());
  Rigidbody* a = MakeFood("a", pan->GetTransform().Position());
  Rigidbody* b = MakeFood("b", pan->GetTransform().Position());
  pan->PutCookedObjectsInside({a, b});

  level->StartLevel();
  level->StartNextStage();
  // The cooking stage had nobody to hand over to: it finished at once.
  EXPECT_TRUE(Is(cooking, LevelBehaviourState::Finished));
  EXPECT_EQ(pan->unloadCalls, 0);
  ASSERT_TRUE(RunUntilTrue([&] { return Is(serving, LevelBehaviourState::Started); }, 1.0f));

  // The stage carried the pan to the plate and tipped it there.
  ASSERT_TRUE(RunUntilTrue([&] { return pan->unloadCalls > 0; }, 1.0f));
  Plate* plate = serving->Plate();
  // The scripted pan raises the plate's trigger enter and its own exit for each body, which moves
  // both from one list to the other.
  EXPECT_EQ(plate->CookedObjects().size(), 2u);
  EXPECT_TRUE(pan->CookedObjects().empty());
  EXPECT_TRUE(Vector3::ApproxEqual(pan->unloadTransform.Get()->Position(),
                                   plate->UnloadContainerTransform()->Position()));
  MTweens::MTweenAnimation* animation = serving->putOnPlateAnimation.Get();
  EXPECT_EQ(animation->CurrentState(), MTweens::MTweenState::PlayedForward);

  // The pan took about 0.5 s to arrive, so this reaches roughly 2.5 s of the stage's 3 s; the wait
  // below covers the rest.
  RunFor(2.0f);
  EXPECT_EQ(Seen(State::LastStageFinishing), 0);
  ASSERT_TRUE(RunUntilTrue([&] { return level->CurrentState().Value() == State::Finish; }, 1.5f));
  EXPECT_EQ(Seen(State::LastStageFinishing), 1);
  EXPECT_TRUE(Is(serving, LevelBehaviourState::Finished));
  // Reported while the 10 s tipping animation still plays; the pan is not carried back.
  EXPECT_EQ(animation->CurrentState(), MTweens::MTweenState::PlayedForward);
  EXPECT_TRUE(Vector3::ApproxEqual(pan->unloadTransform.Get()->Position(),
                                   plate->UnloadContainerTransform()->Position()));
  EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(PutOnPlateLevelStageTest, RampIsTheSameForEveryCuttableAndEndsAtTheRangesMax) {
  auto* templ = AddPutOnPlateTemplate();
  // Set on the template before BuildLevel, from which the level gets its stages. The default 1000
  // would be too quick to catch the stage in Starting.
  templ->cameraTranslateSettings.velocity = 20.0f;  // about half a second to its view
  AddRecipeStage<PutOnThePlate>();
  BuildLevel();
  auto* serving = StageOf<PutOnPlateLevelStage>();
  Rigidbody* a = MakeFood("a", {0, 0, 0});
  Rigidbody* b = MakeFood("b", {1, 0, 0});
  // Different starts, both outside the range 1 to 5: equal values later show that the ramp ignores
  // what a body had.
  a->SetDrag(0.0f);
  b->SetDrag(9.0f);

  level->StartLevel();
  // Even as the first stage the camera glides.
  EXPECT_TRUE(Is(serving, LevelBehaviourState::Starting));
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(a->Drag(), b->Drag());
  EXPECT_FLOAT_EQ(a->AngularDrag(), b->AngularDrag());
  // Half of the 1 s ramp has passed, so the drag lies strictly between min and max.
  EXPECT_GT(a->Drag(), 1.0f);
  EXPECT_LT(a->Drag(), 5.0f);
  RunFor(0.6f);
  for (Rigidbody* body : {a, b}) {
    EXPECT_FLOAT_EQ(body->Drag(), 5.0f);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 6.0f);
  }
  // The ramp's end does not end the stage; its 3 s timer is still running.
  EXPECT_TRUE(Is(serving, LevelBehaviourState::Started));
}

TEST_F(PutOnPlateLevelStageTest, WithoutAPreviousUtensilItStillMovesOnThroughTheLevel) {
  AddScriptedTemplate(false);
  AddPutOnPlateTemplate();
  AddRecipeStage<ScriptedRecipeStage>();
  AddRecipeStage<PutOnThePlate>();
  AddRecipeStage<ScriptedRecipeStage>();
  BuildLevel();
  WatchLevel();
  // Picked by position, since StageOf returns the first match and two of these stages are
  // ScriptedStage.
  std::vector<LevelStage*> stages = level->CurrentLevelStages();
  ASSERT_EQ(stages.size(), 3u);
  auto* serving = StageOf<PutOnPlateLevelStage>();

  level->StartLevel();
  level->StartNextStage();
  ASSERT_TRUE(RunUntilTrue([&] { return Is(serving, LevelBehaviourState::Started); }, 1.0f));
  EXPECT_FALSE(serving->Plate()->IsMoving());
  // 3 s for the timer plus 0.2 s for the next stage's fast camera.
  ASSERT_TRUE(RunUntilTrue([&] { return Is(stages[2], LevelBehaviourState::Started); }, 3.2f));
  EXPECT_TRUE(Is(serving, LevelBehaviourState::Finished));
  EXPECT_EQ(level->CurrentRecipeStageIndex(), 3);
  EXPECT_EQ(Seen(State::LastStageFinishing), 0);
}

TEST_F(PutOnPlateLevelStageTest, TimerDoesNothingOnceAnotherStageIsCurrent) {
  AddPutOnPlateTemplate();
  AddScriptedTemplate(false);
  AddRecipeStage<PutOnThePlate>();
  AddRecipeStage<ScriptedRecipeStage>();
  BuildLevel();
  WatchLevel();
  auto* serving = StageOf<PutOnPlateLevelStage>();
  auto* next = StageOf<ScriptedStage>();
  level->StartLevel();
  ASSERT_TRUE(RunUntilTrue([&] { return Is(serving, LevelBehaviourState::Started); }, 1.0f));
  level->StartNextStage();  // the player presses next before the stage's time is up
  ASSERT_TRUE(RunUntilTrue([&] { return Is(next, LevelBehaviourState::Started); }, 1.0f));
  // Runs past the moment the old 3 s timer fires. Were it to advance the level, next, being the
  // last stage, would be finished and LastStageFinishing recorded.
  RunFor(3.5f);
  EXPECT_TRUE(Is(next, LevelBehaviourState::Started));
  EXPECT_EQ(Seen(State::LastStageFinishing), 0);
}

}  // namespace
}  // namespace serving_test
