/*
 * Plays whole levels built from templates and recipe steps and checks the plate stages by what can
 * be seen from outside: where the food is, which states the level passes and whether the plate
 * moves. Templates and steps are added before BuildLevel, and the stages are looked up after it.
 * Several time windows lie around the default stage duration of 3 seconds, so that both an early
 * and a late timer fail.
 */
#include "stages/serving/plate_level_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/input_lock.h"
#include "stages/serving/serving_test_level.h"

namespace serving_test {
namespace {

using State = Level::State;

class PlateLevelStageTest : public ServingLevelTest {
 protected:
  // Records every level state the restaurant would see.
  void WatchLevel() {
    _watch = level->CurrentState().Subscribe([this](const State& s) { levelStates.push_back(s); });
  }
  // Counting the visits, rather than looking at the last state, also reveals a state that was
  // entered twice.
  int Seen(State s) const {
    return static_cast<int>(std::count(levelStates.begin(), levelStates.end(), s));
  }

  std::vector<State> levelStates;

 private:
  // Declared after levelStates, so it is destroyed first and no late state change can write to a
  // vector that is gone.
  platform::ScopedSubscription _watch;
};

TEST_F(PlateLevelStageTest, ReceivesTheFoodAndAsLastStageEndsTheLevelThreeSecondsLater) {
  AddScriptedTemplate(true);
  AddPlateTemplate<PlateLevelStage>();
  // The order of the recipe steps is the order of play: the scripted stage cooks first, and the
  // plate stage comes last.
  AddRecipeStage<ScriptedRecipeStage>();
  AddRecipeStage<PlateRecipeStage>();
  BuildLevel();
  WatchLevel();
  auto* cooking = StageOf<ScriptedStage>();
  auto* plating = StageOf<PlateLevelStage>();
  ASSERT_TRUE(cooking && plating);
  Plate* plate = plating->Plate();
  EXPECT_EQ(plating->TablewareContainer(), plate);  // the stage's utensil is its plate
  ::TablewareContainer* pan = cooking->TablewareContainer();
  Rigidbody* a = MakeFood("a", pan->GetTransform().Position());
  Rigidbody* b = MakeFood("b", pan->GetTransform().Position());
  // The food has to be in the pan before the level starts, so that the cooking stage's finish has
  // something to hand over.
  pan->PutCookedObjectsInside({a, b});

  level->StartLevel();
  ASSERT_EQ(cooking->CurrentState().Value(), LevelBehaviourState::Started);
  // Stands for a listener left behind by the earlier stage; it must be gone once the plate stage
  // has started.
  DummyInteractable stray;
  player->AddListeners(std::vector<IInteractable*>{&stray});
  level->StartNextStage();
  // The limit of 2 seconds covers both the hand-over and the camera move, since the stage counts
  // as started only after the camera callback.
  ASSERT_TRUE(RunUntilTrue(
      [&] { return plating->CurrentState().Value() == LevelBehaviourState::Started; }, 2.0f));

  // The food is looked up with find because its order on the plate does not matter.
  const std::vector<Rigidbody*> held = plate->CookedObjects();
  EXPECT_EQ(held.size(), 2u);
  EXPECT_NE(std::find(held.begin(), held.end(), a), held.end());
  EXPECT_NE(std::find(held.begin(), held.end(), b), held.end());
  EXPECT_TRUE(pan->CookedObjects().empty());
  EXPECT_EQ(a->GetTransform().Parent(), plate->objectParentTransform.Get());
  EXPECT_TRUE(player->Interactables().empty());
  EXPECT_FALSE(InputLock::IsLocked());

  const Vector3 platePosition = plate->GetTransform().Position();
  // At 2.9 seconds the 3-second timer must not have fired yet; the wait of 0.3 below then allows
  // it until 3.2.
  RunFor(2.9f);
  EXPECT_EQ(Seen(State::LastStageFinishing), 0);
  ASSERT_TRUE(RunUntilTrue([&] { return level->CurrentState().Value() == State::Finish; }, 0.3f));
  EXPECT_EQ(Seen(State::LastStageFinishing), 1);
  EXPECT_EQ(Seen(State::Finish), 1);
  EXPECT_EQ(plating->CurrentState().Value(), LevelBehaviourState::Finished);
  // Its finish came back at once: the plate never left.
  EXPECT_FALSE(plate->IsMoving());
  EXPECT_TRUE(Vector3::ApproxEqual(plate->GetTransform().Position(), platePosition));
  EXPECT_FLOAT_EQ(level->LevelResult(), 1.0f);  // no penalty
  EXPECT_FALSE(InputLock::IsLocked());
}

// The parameter is the useBezier flag, so the same checks run for the straight and the curved
// path.
class PlateHandOverTest : public PlateLevelStageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlateHandOverTest, HandsOnToTheNextUtensilThenReturnsHome) {
  const bool useBezier = GetParam();
  auto* plateTemplate = AddPlateTemplate<PlateLevelStage>();
  // Set on the template before BuildLevel, so that the stage made from it carries the flag.
  plateTemplate->useBezier = useBezier;
  AddScriptedTemplate(true);
  AddRecipeStage<PlateRecipeStage>();
  AddRecipeStage<ScriptedRecipeStage>();
  BuildLevel();
  auto* plating = StageOf<PlateLevelStage>();
  auto* next = StageOf<ScriptedStage>();
  Plate* plate = plating->Plate();
  const Vector3 home = plate->GetTransform().Position();
  // OnCreate has moved the home transform to the plate, so both positions agree before anything
  // moves.
  EXPECT_TRUE(Vector3::ApproxEqual(plating->plateTransform.Get()->Position(), home));

  level->StartLevel();
  EXPECT_EQ(plating->CurrentState().Value(), LevelBehaviourState::Started);  // camera snapped
  RunFor(2.9f);
  EXPECT_EQ(plating->CurrentState().Value(), LevelBehaviourState::Started);
  ASSERT_TRUE(RunUntilTrue(
      [&] { return plating->CurrentState().Value() == LevelBehaviourState::Finishing; }, 0.3f));

  // The height is sampled after each frame, because the curve's peak lies in the middle of the
  // move and cannot be read from the end position.
  float highest = plate->GetTransform().Position().y;
  // A negative value means that unloading has not been seen yet, so only the first frame in that
  // state is recorded.
  float unloadingAt = -1.0f;
  float elapsed = 0.0f;
  // The loop ends when the next stage leaves None. The 5-second limit turns a hand-over that never
  // ends into a failed assertion below, not an endless loop.
  while (next->CurrentState().Value() == LevelBehaviourState::None && elapsed < 5.0f) {
    RunFrames(1);
    elapsed += FRAME;
    highest = std::max(highest, plate->GetTransform().Position().y);
    if (unloadingAt < 0.0f &&
        plate->CurrentContainerState() == TablewareContainerState::Unloading) {
      unloadingAt = elapsed;
    }
  }
  ASSERT_NE(next->CurrentState().Value(), LevelBehaviourState::None);
  EXPECT_EQ(plating->CurrentState().Value(), LevelBehaviourState::Finished);
  // The hand-over waited for the plate's unload animation (0.5 s) after the 0.5 s move.
  ASSERT_GT(unloadingAt, 0.0f);
  // The bound is a little under 0.5 because both moments are only seen at frame ends: unloading
  // seen at 0.52 and the next stage at 1.0 give 0.48, which still passes.
  EXPECT_GE(elapsed - unloadingAt, 0.45f);
  // The anchor landed on the next utensil's unload place; the curve climbs past the way-point side.
  if (useBezier) {
    EXPECT_GT(highest, 2.0f);
  } else {
    // The small margin allows for float rounding in a straight move that should not rise above 1.
    EXPECT_LE(highest, 1.0f + 1e-3f);
  }

  // The next stage begins while the plate may still be on its way back, so the return is waited
  // for separately.
  ASSERT_TRUE(RunUntilTrue([&] { return !plate->IsMoving(); }, 2.0f));
  EXPECT_TRUE(Vector3::ApproxEqual(plate->GetTransform().Position(), home));
  EXPECT_EQ(level->CurrentState().Value(), State::GamePlay);
}

INSTANTIATE_TEST_SUITE_P(StraightAndCurved, PlateHandOverTest, ::testing::Bool());

TEST_F(PlateLevelStageTest, NextStageWithoutUtensilFinishesAtOnceAndThePlateStays) {
  AddPlateTemplate<PlateLevelStage>();
  // The false argument makes a stage without a utensil, which leaves the finish with no receiver.
  AddScriptedTemplate(false);
  AddRecipeStage<PlateRecipeStage>();
  AddRecipeStage<ScriptedRecipeStage>();
  BuildLevel();
  auto* plating = StageOf<PlateLevelStage>();
  auto* next = StageOf<ScriptedStage>();
  level->StartLevel();
  const Vector3 platePosition = plating->Plate()->GetTransform().Position();

  // No frame runs between this call and the checks below, so they prove that the finish calls back
  // within the call itself.
  level->StartNextStage();  // the player presses next
  EXPECT_EQ(plating->CurrentState().Value(), LevelBehaviourState::Finished);
  EXPECT_NE(next->CurrentState().Value(), LevelBehaviourState::None);
  EXPECT_FALSE(plating->Plate()->IsMoving());
  ASSERT_TRUE(RunUntilTrue(
      [&] { return next->CurrentState().Value() == LevelBehaviourState::Started; }, 1.0f));
  EXPECT_TRUE(Vector3::ApproxEqual(plating->Plate()->GetTransform().Position(), platePosition));
}

TEST_F(PlateLevelStageTest, TimerDoesNothingOnceAnotherStageIsCurrent) {
  AddPlateTemplate<PlateLevelStage>();
  AddScriptedTemplate(false);
  AddRecipeStage<PlateRecipeStage>();
  AddRecipeStage<ScriptedRecipeStage>();
  BuildLevel();
  WatchLevel();
  auto* next = StageOf<ScriptedStage>();
  level->StartLevel();
  // The plate stage is left while its timer is still pending, and that timer is what this test is
  // about.
  level->StartNextStage();
  ASSERT_TRUE(RunUntilTrue(
      [&] { return next->CurrentState().Value() == LevelBehaviourState::Started; }, 1.0f));

  // The scripted stage is the last one, so a timer that ignored the current stage would push the
  // level into LastStageFinishing.
  RunFor(3.5f);  // past the plate's timer: it must not finish the last stage
  EXPECT_EQ(next->CurrentState().Value(), LevelBehaviourState::Started);
  EXPECT_EQ(Seen(State::LastStageFinishing), 0);
}

// The three plate kinds play alike; each returns its own kind and recipe step.
template <class Kinds>
class PlateKindTest : public PlateLevelStageTest {};

// Bundles a stage class, its recipe step and the expected kind, so that a typed test can take all
// three from one type parameter.
template <class StageT, class StepT, LevelStageType TYPE>
struct PlateKind {
  using Stage = StageT;
  using Step = StepT;
  static constexpr LevelStageType STAGE_TYPE = TYPE;
};

using PlateKinds =
    ::testing::Types<PlateKind<PlateLevelStage, PlateRecipeStage, LevelStageType::PlateStage>,
                     PlateKind<PiePlateLevelStage, PiePlateRecipeStage, LevelStageType::PiePlate>,
                     PlateKind<BowlLevelStage, BowlRecipeStage, LevelStageType::Bowl>>;
TYPED_TEST_SUITE(PlateKindTest, PlateKinds);

// Members are reached through "this->" because the base class depends on the template parameter,
// and the compiler would not look them up there otherwise.
TYPED_TEST(PlateKindTest, PlaysAsTheOnlyStageWithoutInputOrPenalty) {
  using Stage = typename TypeParam::Stage;
  using Step = typename TypeParam::Step;
  this->template AddPlateTemplate<Stage>();
  Step* step = this->template AddRecipeStage<Step>();
  EXPECT_EQ(step->CurrentLevelStageType(), TypeParam::STAGE_TYPE);
  this->BuildLevel();
  this->WatchLevel();
  auto* stage = this->template StageOf<Stage>();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->StageType(), TypeParam::STAGE_TYPE);
  // Shows that Initialize kept the very step object the test added, not just one of the same kind.
  EXPECT_EQ(stage->RecipeStage(), step);

  this->level->StartLevel();
  // As the first stage it starts with no frame run, so the whole wait below is display time.
  EXPECT_EQ(stage->CurrentState().Value(), LevelBehaviourState::Started);
  EXPECT_TRUE(this->player->Interactables().empty());
  EXPECT_TRUE(this->player->JoystickInteractables().empty());
  // The limit of 3.2 seconds is the default duration of 3 plus some room for frame steps, so a
  // plate kind with a longer default would fail here.
  ASSERT_TRUE(this->RunUntilTrue(
      [&] { return this->level->CurrentState().Value() == State::Finish; }, 3.2f));
  EXPECT_EQ(this->Seen(State::LastStageFinishing), 1);
  EXPECT_FLOAT_EQ(this->level->LevelResult(), 1.0f);
}

}  // namespace
}  // namespace serving_test
