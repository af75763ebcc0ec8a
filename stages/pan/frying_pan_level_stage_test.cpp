/*
 * Plays whole levels made of a pan stage followed by a plate stage, and checks how the pan stage
 * chooses its strategy, moves its progress, charges penalties and passes its food on. The fixture
 * adds stage templates and recipe steps, builds the level and then runs frames until the stage is
 * Started. From there the tests act through the pan controller's pointer calls, the trigger
 * handlers' contact calls or the level's StartNextStage, and wait on conditions with a time limit.
 * A grill stage at the end reuses the same rig and helpers.
 */
#include "stages/pan/frying_pan_level_stage.h"

#include <gtest/gtest.h>

#include "game/application_manager.h"
#include "stages/pan/pan_controller_strategies.h"
#include "stages/pan/pan_test_rig.h"
#include "stages/serving/serving_test_level.h"

namespace {

using platform::Rigidbody;
using serving_test::ServingLevelTest;

class FryingPanStageTest : public ServingLevelTest {
 protected:
  // gtest builds a new fixture for each test, so the ApplicationManager is there before a test
  // adds its first template or builds a level.
  FryingPanStageTest() {
    platform::GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
  }

  // The stage: a rig (pan with a detect trigger and a tip), a hob, a waypoint and three bars.
  FryingPanLevelStage* AddFryingPanTemplate(bool curved) {
    // This is the template, to be filled in before BuildLevel. The tests get the stage that runs
    // in the level from StageOf afterwards, not from the pointer returned here.
    auto* stage = NewStageTemplate<FryingPanLevelStage>("FryingPan");
    platform::GameObject* root = &stage->GetGameObject();
    pan_test::Rig rig = pan_test::BuildRig(root);
    FillUtensil(rig.pan, "Pan");
    AddTip(rig.pan);
    stage->panController = rig.controller;
    stage->SetTablewareContainer(rig.pan);
    stage->panTransform = Child(root, "PanHome", {});
    stage->finalPanTransform = Child(root, "Hob", {0, 0.5f, 0});
    stage->additionalTranslateTransform = Child(root, "Via", {0, 3, 0});
    // Both moves are kept at 0.2 s so that the transitions fit well inside the 3 s waits of the
    // tests.
    stage->translateSettingsToFinalPanTransform.duration = 0.2f;
    stage->translateSettings.duration = 0.2f;
    stage->useBezier = curved;
    // Must stay above 0 for the hand-over test, which tells the straight path from the curved one
    // by this delay.
    stage->finishStageDelay = 0.5f;
    platform::GameObject* bars = platform::GameObject::Create("Bars", &root->GetTransform());
    stage->ingameProgressBar = bars->AddComponent<IngameProgressBar>();
    stage->ingameMultiProgressBar = bars->AddComponent<IngameMultiProgressBar>();
    stage->panControllerStrategy5ProgressBar =
        bars->AddComponent<PanControllerStrategy5ProgressBar>();
    return stage;
  }

  // A 0.2 s tip whose end ends the pan's unloading.
  static void AddTip(Pan* pan) {
    auto* tip = pan->GetGameObject().AddComponent<MTweens::MTweenPosition>();
    tip->duration = 0.2f;
    auto* unload = pan->GetGameObject().AddComponent<MTweens::MTweenAnimation>();
    unload->AddTween(tip, 0.0f);
    pan->unloadAnimation = unload;
    // The same tween sits in the unload animation and in eventTween, so both refer to one 0.2 s
    // motion. Two separate tweens could end at different times.
    pan->eventTween = tip;
  }

  // Fills in the data of each strategy whatever the flags say, so the flags alone decide which one
  // runs. A test that sets two flags therefore finds usable presets for both. Without a flag the
  // stage takes strategy 1; pairs leads to 3, multi to 4 and heat to 5.
  FryingPanRecipeStage* Step(bool pairs, bool multi, bool heat) {
    auto* step = AddRecipeStage<FryingPanRecipeStage>();
    step->misconductPenalty = 0.2f;
    step->useQuickTimeEventsPairs = pairs;
    step->useMultiReleaseInTimeEventPairs = multi;
    step->useNewQTE = heat;
    // The delays 1, 2 and 1 sum to 4, which is what the progress values 0.25 and 0.75 in the
    // strategy 1 test are worked out from.
    step->quickTimeEvents.quickTimeEventsPresets = {{{{QuickTimeEventType::Tap, 1.0f, 1.0f},
                                                      {QuickTimeEventType::Tap, 2.0f, 1.0f},
                                                      {QuickTimeEventType::Tap, 1.0f, 1.0f}}}};
    QuickTimeEventsPairDesc pair;
    pair.quickTimeEvent = {QuickTimeEventType::Tap, 0.1f, 1.0f};
    step->quickTimeEventsPairs.quickTimeEventsPairsPresets = {{{pair}}};
    MultiReleaseInTimeEventDesc windows;
    windows.generalDuration = 10.0f;
    // A straight line from 0 to 1 makes relative progress follow time evenly: 0.1 stands for 1 s
    // of the 10 s general duration.
    windows.timerCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    windows.events = {{2.0f, 1.0f, {}}, {6.0f, 1.0f, {}}};
    step->multiReleaseInTimeEvents.multiReleaseInTimeEventsPresets = {windows};
    PanControllerStrategy5TimerDesc heatDesc;
    heatDesc.correctConditionDuration = 5.0f;  // holding on runs past the zone
    step->panControllerStrategy5TimerDescs = {heatDesc};
    return step;
  }

  // The order counts: templates and recipe steps have to be in place before BuildLevel, and the
  // steps are added in playing order, pan before plate. The wait for Started gives up after 3 s
  // without failing the test, so a test that wants a clear message asserts the state itself, as
  // the strategy table does.
  FryingPanLevelStage* Start(bool pairs, bool multi, bool heat, bool curved = false) {
    AddFryingPanTemplate(curved);
    AddPlateTemplate<PlateLevelStage>();
    Step(pairs, multi, heat);
    AddRecipeStage<PlateRecipeStage>();
    BuildLevel();
    auto* stage = StageOf<FryingPanLevelStage>();
    level->StartLevel();
    RunUntilTrue([&] { return stage->CurrentState().Value() == LevelBehaviourState::Started; },
                 3.0f);
    return stage;
  }

  PanController* Controller(FryingPanLevelStage* stage) { return stage->PanController(); }
};

// The tuple holds the three flags in the order of Step (pairs, multi, heat), then the expected
// strategy number and whether the heat bar should be on screen.
class FryingPanStrategyChoiceTest
    : public FryingPanStageTest,
      public ::testing::WithParamInterface<std::tuple<bool, bool, bool, int, bool>> {};

TEST_P(FryingPanStrategyChoiceTest, FirstMatchingFlagWins) {
  const auto [pairs, multi, heat, strategy, heatBarShown] = GetParam();
  FryingPanLevelStage* stage = Start(pairs, multi, heat);
  ASSERT_EQ(stage->CurrentState().Value(), LevelBehaviourState::Started);
  EXPECT_EQ(stage->ChosenStrategy(), strategy);
  // With heat set next to pairs or multi, strategy 5 has already been prepared when another one
  // takes over. The bar must then be hidden, so this also checks that nothing of the replaced
  // strategy stays visible.
  EXPECT_EQ(stage->panControllerStrategy5ProgressBar.Get()->IsShown(), heatBarShown);
  EXPECT_EQ(Controller(stage)->CurrentPan()->CurrentState(), PanState::Grill);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, FryingPanStrategyChoiceTest,
    ::testing::Values(std::make_tuple(false, false, false, 1, false),
                      std::make_tuple(true, false, false, 3, false),
                      std::make_tuple(false, true, false, 4, false),
                      std::make_tuple(false, false, true, 5, true),
                      // strategy 5 is prepared at Initialize, then replaced at the start
                      std::make_tuple(true, false, true, 3, false),
                      std::make_tuple(false, true, true, 4, false)));

// Progress is the delay time passed divided by the sum of the delays. The first event comes after
// 1 of 4, which gives 0.25, and the second after 1 + 2 of 4, which gives 0.75.
TEST_F(FryingPanStageTest, StrategyOneMovesTheProgressDuringTheDelays) {
  FryingPanLevelStage* stage = Start(false, false, false);
  auto* one = Controller(stage)->GetComponent<PanControllerStrategy1>();
  ASSERT_TRUE(RunUntilTrue([&] { return one->CurrentQuickTimeEvent() != nullptr; }, 3.0f));
  EXPECT_NEAR(stage->StageProgress().Value(), 0.25f, 0.02f) << "delays 1, 2, 1";
  one->CurrentQuickTimeEvent()->CompleteEvent();
  // Relies on CompleteEvent having cleared the current event. If the first one were still set, the
  // wait would return at once with the progress still near 0.25.
  ASSERT_TRUE(RunUntilTrue([&] { return one->CurrentQuickTimeEvent() != nullptr; }, 5.0f));
  EXPECT_NEAR(stage->StageProgress().Value(), 0.75f, 0.02f);
  EXPECT_FLOAT_EQ(level->LevelResult(), 1.0f) << "strategy 1 costs nothing";
}

TEST_F(FryingPanStageTest, StrategyFourCostsThePenaltyPerFailAndMissClampedAtZero) {
  FryingPanLevelStage* stage = Start(false, true, false);
  auto* four = Controller(stage)->GetComponent<PanControllerStrategy4>();
  // Starting at 0.7 keeps the sum above zero: 0.7 - 3 x 0.2 = 0.1. From a lower start the clamp at
  // 0 could hide an extra penalty.
  level->SetLevelResult(0.7f);
  // A wrong tap at 0.1, then both windows go by: three penalties of 0.2.
  ASSERT_TRUE(RunUntilTrue(
      [&] { return four->CurrentMultiReleaseInTimeEvent()->RelativeProgress().Value() > 0.1f; }));
  // Progress just above 0.1 is about 1 s into the run, ahead of the first window's delay of 2 s,
  // so this press counts as a fail.
  Controller(stage)->PointerDown({0, 0, 0});
  // No further press follows, so both windows are missed. The limit of 15 s leaves room for the
  // full 10 s run, and a null event shows that no window is left.
  RunUntilTrue([&] { return four->CurrentReleaseInTimeEvent().Value() == nullptr; }, 15.0f);
  EXPECT_NEAR(level->LevelResult(), 0.1f, 1e-5f);
  // The completion moves the level on; the plate stage runs next.
  EXPECT_TRUE(
      RunUntilTrue([&] { return stage->CurrentState().Value() != LevelBehaviourState::Started; }));
}

TEST_F(FryingPanStageTest, StrategyFiveCostsThePenaltyOnceWhenItEndsIncorrectly) {
  FryingPanLevelStage* stage = Start(false, false, true);
  // One penalty of 0.2 would take 0.1 down to -0.1, so the result has to stop at 0.
  level->SetLevelResult(0.1f);
  Controller(stage)->PointerDown({0, 0, 0});  // held until the heat has been too high too long
  auto* five = Controller(stage)->GetComponent<PanControllerStrategy5>();
  ASSERT_TRUE(RunUntilTrue([&] { return five->Timer()->IsCompleted(); }, 20.0f));
  EXPECT_EQ(five->Timer()->CurrentCompleteState().Value(),
            PanControllerStrategy5Timer::CompleteState::IncorrectComplete);
  EXPECT_FLOAT_EQ(level->LevelResult(), 0.0f) << "clamped at 0";
}

// The parameter is passed on as useBezier: false for the straight hand-over, true for the curved
// one.
class FryingPanHandOverTest : public FryingPanStageTest,
                              public ::testing::WithParamInterface<bool> {};

// Foods a and b start in the pan and are moved to the plate by hand-made contact calls. The third,
// late, is put in by the state watcher at the very moment the stage becomes Finished, which makes
// it the one food that travels with the pan.
TEST_P(FryingPanHandOverTest, CallbackTimingAndFoodStillInThePanIsFrozen) {
  const bool curved = GetParam();
  FryingPanLevelStage* stage = Start(true, false, false, curved);
  Pan* pan = Controller(stage)->CurrentPan();
  Rigidbody* a = MakeFood("a", pan->GetTransform().Position());
  Rigidbody* b = MakeFood("b", pan->GetTransform().Position());
  Rigidbody* late = MakeFood("late", pan->GetTransform().Position());
  pan->PutCookedObjectsInside({a, b});
  // Food that lands back in the pan as the stage finishes rides away in it.
  auto watch = stage->CurrentState().Subscribe([&](const LevelBehaviourState& s) {
    if (s == LevelBehaviourState::Finished) pan->PutCookedObjectsInside({late});
  });
  auto* plating = StageOf<PlateLevelStage>();
  level->StartNextStage();  // the next button
  ASSERT_TRUE(RunUntilTrue(
      [&] {
        // The pan's detect trigger being active is the sign that pouring has begun. The contact
        // calls below have to wait for it.
        TriggerHandler* detect = pan->DetectObjectsTriggerHandler();
        return detect && detect->GetGameObject().ActiveSelf();
      },
      3.0f))
      << "the pan tips into the plate";
  TriggerHandler* receiving = plating->TablewareContainer()->DetectObjectsTriggerHandler();
  // Stands in for the fall: each food enters the plate's trigger before it leaves the pan's, so it
  // is never outside both. Once b has left, neither food is in the pan and the hand-over can end.
  for (Rigidbody* body : {a, b}) {
    auto* collider = body->GetGameObject().GetComponent<platform::BoxCollider>();
    receiving->OnContactEnter(collider);
    pan->DetectObjectsTriggerHandler()->OnContactExit(collider);
  }
  // No frame has run since the last contact exit, so Finished at this point means that the state
  // changed inside that call. The straight path still has its 0.5 s delay ahead.
  EXPECT_EQ(stage->CurrentState().Value() == LevelBehaviourState::Finished, curved)
      << "the curved hand-over calls back at once, the straight one after finishStageDelay";
  ASSERT_TRUE(RunUntilTrue(
      [&] { return stage->CurrentState().Value() == LevelBehaviourState::Finished; }, 2.0f));
  // late went in during the Finished notification itself, so the stage gets two frames to deal
  // with it before the check.
  RunFrames(2);
  EXPECT_TRUE(late->IsKinematic()) << "what is in the pan does not fall off on the way";
  // Freezing must reach only what is in the pan; food already poured out has to stay movable on
  // the plate.
  EXPECT_FALSE(a->IsKinematic());
  // The watcher captures the locals pan and late by reference, so it is dropped before they go out
  // of scope.
  watch.Dispose();
}

INSTANTIATE_TEST_SUITE_P(Paths, FryingPanHandOverTest, ::testing::Values(false, true));

}  // namespace

namespace {

class GrillStageTest : public FryingPanStageTest {};

TEST_F(GrillStageTest, BringsThePanInGrillsUntilNextAndHandsTheFoodOn) {
  auto* grillStage = NewStageTemplate<GrillObjectsLevelStage>("GrillStage");
  platform::GameObject* root = &grillStage->GetGameObject();
  pan_test::Rig rig = pan_test::BuildRig(root);
  FillUtensil(rig.pan, "GrillPan");
  AddTip(rig.pan);
  grillStage->panController = rig.controller;
  grillStage->transitionTransforms = {Child(root, "Via", {0, 2, 0}),
                                      Child(root, "Fire", {0, 0.5f, 0})};
  grillStage->translateSettings.duration = 0.2f;
  AddPlateTemplate<PlateLevelStage>();
  AddRecipeStage<GrillRecipeStage>();
  // The plate step gives the grill stage a stage to hand over to when StartNextStage is called.
  AddRecipeStage<PlateRecipeStage>();
  BuildLevel();
  auto* stage = StageOf<GrillObjectsLevelStage>();
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(stage->TablewareContainer(), nullptr) << "its utensil is the rig's pan";
  level->StartLevel();
  ASSERT_TRUE(RunUntilTrue(
      [&] { return stage->CurrentState().Value() == LevelBehaviourState::Started; }, 3.0f));
  Pan* pan = stage->PanController()->CurrentPan();
  EXPECT_EQ(pan->CurrentState(), PanState::Grill);
  EXPECT_TRUE(pan->IsInteracting());
  EXPECT_TRUE(pan->grill.Get()->IsOn());
  RunFor(3.0f);
  EXPECT_EQ(stage->CurrentState().Value(), LevelBehaviourState::Started) << "no end of its own";
  level->StartNextStage();
  // Checked without running a frame: StartNextStage itself must switch the grill and the
  // interaction off, before the pan starts to travel.
  EXPECT_FALSE(pan->grill.Get()->IsOn());
  EXPECT_FALSE(pan->IsInteracting());
  // With nothing in the pan the hand-over ends at once when the pan has arrived.
  EXPECT_TRUE(RunUntilTrue(
      [&] { return stage->CurrentState().Value() == LevelBehaviourState::Finished; }, 3.0f));
}

}  // namespace
