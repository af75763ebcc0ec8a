/*
 * Runs the cutting-board stage inside a real level and checks its progress, penalty, input lock,
 * carry and hand-over, with two further tests for the equipped knife and the recipe step's JSON.
 * The fixture first registers templates, then lets a LevelManager build a level from them, drops
 * ingredients on the board and runs frames until the stage reports Started. From there most tests
 * raise the knife's cut event by hand, which makes the counts exact, and end the cut phase through
 * one of its two exits. What follows is read from the stage, the level result, the log and a
 * receiving utensil that holds back the hand-over's completion.
 */
#include "cutting/cutting_board_level_stage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cutting/cutting_board.h"
#include "cutting/cutting_board_recipe_stage.h"
#include "cutting/cutting_test_fixture.h"
#include "cutting/hand.h"
#include "cutting/objects_spawner.h"
#include "foundation/util/contact_handlers.h"
#include "game/camera_controller.h"
#include "game/input_lock.h"
#include "game/kitchen_test_support.h"
#include "game/level_manager.h"
#include "game/player_controller.h"
#include "game/resource_manager.h"
#include "game/restaurant.h"
#include "game/restaurant_ui_flow.h"
#include "platform/log/log.h"
#include "platform/scene/template_registry.h"
#include "shop/knife_shop_item.h"
#include "shop/shop_asset_json.h"

namespace {

using cutting_test::CuttingFixture;
using cutting_test::IngredientDesc;
using platform::Vector3;
using Phase = CuttingBoardLevelStage::CuttingBoardLevelStageState;

// Tests count this log line to check that ending the cut phase requests the advert exactly once,
// whether or not a next utensil exists.
constexpr const char* ADVERT = "ShowInterstitial  place:ad_interstitial_stage_complete";

// The receiving utensil: starts the sweep like the base one and lets the test end the hand-over.
class ReceivingUtensil : public TablewareContainer {
  PLATFORM_COMPONENT(ReceivingUtensil)

 public:
  // Declaring the copy constructor below suppresses the implicit default one, which AddComponent
  // needs.
  ReceivingUtensil() = default;
  ReceivingUtensil(const ReceivingUtensil&) = default;

  void UnloadCookedObjects(ITablewareContainer*, Callback) override {}
  // Keeps the completion callback instead of calling it, so the sweep stays open until a test
  // calls handOverDone. The callback remains stored after a call, which lets a test fire it twice
  // or too late.
  void PutObjectsFromTablewareContainer(ITablewareContainer* other, Callback done) override {
    ++handOvers;
    handOverDone = std::move(done);
    other->UnloadCookedObjects(this, nullptr);
  }

  int handOvers = 0;
  Callback handOverDone;
};

// Settings for one level build. With the defaults, two ingredients of 2 cuts each give a base of
// 4, and the thresholds 1, 2 and 3 stand at 4, 8 and 12 counted cuts.
struct BoardSetup {
  std::vector<float> thresholds = {1.0f, 2.0f, 3.0f};
  bool withNext = true;
  // Has an effect only when withNext is true, since the utensil sits on the next stage's template.
  bool nextHasUtensil = true;
  bool useBezier = false;
  int ingredients = 2;
  // Copied to each ingredient as its progressCutGrowCoefficient; 1 means every pass adds the same
  // amount.
  float growth = 1.0f;
};

// Fixture that owns the recipe and keeps raw pointers to the level parts under test. A test may
// call StartLevel several times; each call builds new templates and a new level, and overwrites
// _level, _stage and _board.
class CuttingBoardStageTest : public CuttingFixture {
 protected:
  CuttingBoardStageTest() {
    // The player and the camera rig are made outside the level, so levels built one after another
    // in a test share them.
    _player = platform::GameObject::Create("Player")->AddComponent<PlayerController>();
    _cameraRig = platform::GameObject::Create("CameraRig")->AddComponent<CameraController>();
  }

  void BuildTemplates(const BoardSetup& setup) {
    // The counter gives each build its own template names, so a second StartLevel in the same test
    // doesn't collide with the first one's registry entries.
    const std::string suffix = std::to_string(++_builds);
    auto stageRoot = platform::GameObject::CreateTemplate("CuttingBoardStage" + suffix);
    auto* stage = stageRoot->AddComponent<CuttingBoardLevelStage>();
    // Factors go in unfiltered, zero and negative ones too, because the stage itself checks them
    // at creation.
    for (float f : setup.thresholds) stage->cuttingProgressInfos.push_back({f});
    stage->useBezier = setup.useBezier;
    // Short times keep the carry within the tests' frame limits; the sweep delay of 1 s replaces
    // the default of 5.5 s, and the curved-carry test relies on it.
    stage->translateSettings.duration = 0.5f;
    stage->stopCleanDelay = 1.0f;
    stage->cameraTranslateSettings.velocity = 1000.0f;  // camera moves land within a frame
    stage->cameraTranslateSettings.angularVelocity = 100000.0f;
    auto child = [](platform::GameObject* parent, const char* name, const Vector3& at) {
      platform::GameObject* o = platform::GameObject::Create(name, &parent->GetTransform());
      o->GetTransform().SetLocalPosition(at);
      return o;
    };
    stage->finishKnifeTransform =
        &child(stageRoot.get(), "KnifeFinish", Vector3(0, 0.6f, 0))->GetTransform();
    stage->cleanBoardKnifeTransform =
        &child(stageRoot.get(), "KnifeClean", Vector3(0, 0.6f, -1))->GetTransform();
    stage->cuttingBoardTransformOnCut =
        &child(stageRoot.get(), "OnCut", Vector3::Zero)->GetTransform();
    stage->additionalTranslateTransform =
        &child(stageRoot.get(), "Via", Vector3(2, 2, 0))->GetTransform();

    platform::GameObject* boardObject = child(stageRoot.get(), "Board", Vector3::Zero);
    auto* board = boardObject->AddComponent<CuttingBoard>();
    board->defaultTransform = &boardObject->GetTransform();
    // The unload camera stands at (0, 5, -2) relative to this anchor: (0, 5, -3) minus (0, 0, -1).
    // The carry test derives the expected camera position from these two points, so change them
    // together.
    board->unloadTransform = &child(boardObject, "Unload", Vector3(0, 0, -1))->GetTransform();
    board->unloadCameraTransform =
        &child(boardObject, "UnloadCamera", Vector3(0, 5, -3))->GetTransform();
    platform::GameObject* detect = child(boardObject, "Detect", Vector3::Zero);
    auto* box = detect->AddComponent<platform::BoxCollider>();
    // A trigger reports overlaps without pushing the food. The box reaches 2 units to each side of
    // the board's centre, which takes in the ingredients at x -0.6 and 0.6.
    box->SetIsTrigger(true);
    box->SetSize(Vector3(4, 3, 4));
    board->detectObjectsTriggerHandler = detect->AddComponent<TriggerHandler>();
    detect->SetActive(false);
    board->triggerHandler =
        child(boardObject, "Own", Vector3::Zero)->AddComponent<TriggerHandler>();
    board->centerTransform = &child(boardObject, "Center", Vector3::Zero)->GetTransform();
    board->knifeTransform = &child(boardObject, "KnifeSlot", Vector3(0, 0.6f, -2))->GetTransform();
    platform::GameObject* knifeObject = child(boardObject, "Knife", Vector3(0, 0.6f, -2));
    board->knife = cutting_test::BuildKnife(knifeObject);
    // The stage refers to the board twice, as its cutting board and as its tableware container;
    // both must name the same object.
    stage->cuttingBoard = board;
    stage->SetTablewareContainer(board);
    // Kept as a raw pointer and used after the template has moved into the registry: tests
    // instantiate it directly or add to it before a level is built.
    _boardTemplate = stage;
    platform::TemplateRegistry::Add("CuttingBoardStage" + suffix, std::move(stageRoot));

    auto levelRoot = platform::GameObject::CreateTemplate("Level" + suffix);
    _levelTemplate = levelRoot->AddComponent<Level>();
    // The board goes in first and the plate second. Tests index CurrentLevelStages() by this
    // order, and the recipe steps in StartLevel are listed the same way.
    _levelTemplate->stageTemplates.emplace_back(stage);
    if (setup.withNext) {
      auto nextRoot = platform::GameObject::CreateTemplate("PlateStage" + suffix);
      auto* next = nextRoot->AddComponent<kitchen_test::TestStage>();
      next->type = LevelStageType::PlateStage;
      next->autoStart = false;
      if (setup.nextHasUtensil) {
        platform::GameObject* plate = child(nextRoot.get(), "Plate", Vector3::Zero);
        // The quarter turn makes the carry test notice if the camera ignores the receiver's
        // rotation; with no turn both results would look alike.
        plate->GetTransform().SetLocalRotation(platform::Quaternion::Euler(0, 90, 0));
        auto* utensil = plate->AddComponent<ReceivingUtensil>();
        utensil->unloadContainerTransform =
            &child(plate, "UnloadHere", Vector3(0, 1, 0))->GetTransform();
        next->SetTablewareContainer(utensil);
      }
      _levelTemplate->stageTemplates.emplace_back(next);
      platform::TemplateRegistry::Add("PlateStage" + suffix, std::move(nextRoot));
    }
    platform::TemplateRegistry::Add("Level" + suffix, std::move(levelRoot));
    _levelName = "Level" + suffix;
  }

  // A running level whose board holds `setup.ingredients` ingredients in the cut phase.
  void StartLevel(const BoardSetup& setup = {}) {
    BuildTemplates(setup);
    // The level receives this recipe as a raw pointer, so the fixture holds it while the level
    // runs.
    _recipe = std::make_unique<Recipe>();
    _recipe->recipeKey = "1";
    auto boardStep = std::make_unique<CuttingBoardRecipeStage>();
    _recipe->stages.push_back(std::move(boardStep));
    if (setup.withNext) {
      _recipe->stages.push_back(
          std::make_unique<kitchen_test::TestRecipeStage>(LevelStageType::PlateStage));
    }
    LevelManager manager;
    manager.levels = {_levelName};
    // The callback stores the level in _level, which is checked straight after, so it has to run
    // before TryBuildLevel returns. Fatal assertions return from the enclosing function, which is
    // why this helper must return void.
    ASSERT_TRUE(manager.TryBuildLevel({0, _recipe.get()}, [&](Level* l) { _level = l; }));
    ASSERT_NE(_level, nullptr);
    _level->InitializeLevel(_recipe.get(), _cameraRig, _player);
    _stage = static_cast<CuttingBoardLevelStage*>(_level->CurrentLevelStages()[0]);
    _board = _stage->CuttingBoard();
    for (int i = 0; i < setup.ingredients; ++i) {
      IngredientDesc desc;
      // Ingredients line up along x, 1.2 apart and 0.3 above the board: -0.6 for the first, 0.6
      // for the second.
      desc.position = _board->GetTransform().Position() + Vector3(-0.6f + 1.2f * i, 0.3f, 0);
      Cuttable* cuttable = MakeIngredient(desc);
      // Set before the level starts, so the value is in place when the board gathers its food.
      cuttable->progressCutGrowCoefficient = setup.growth;
      _ingredients.emplace_back(cuttable);
    }
    RunFrames(2);
    _level->StartLevel();
    // Started is reached only after the food has been gathered; returning earlier would let tests
    // raise cuts before the cut phase accepts them.
    ASSERT_TRUE(RunUntil(
        [this] { return _stage->CurrentState().Value() == LevelBehaviourState::Started; }, 300));
  }

  Knife* TheKnife() const { return _board->CurrentKnife(); }
  // Raises the knife's own event without moving the blade, so one call is exactly one pass.
  // Listing an ingredient several times stands for several pieces of it.
  void CutPass(const std::vector<Cuttable*>& pieces) {
    TheKnife()->OnCutObjectEvent().Raise(pieces);
  }
  Cuttable* Ingredient(int i) const { return _ingredients[static_cast<std::size_t>(i)].Get(); }

  PlayerController* _player = nullptr;
  CameraController* _cameraRig = nullptr;
  CuttingBoardLevelStage* _boardTemplate = nullptr;
  Level* _levelTemplate = nullptr;
  std::string _levelName;
  std::unique_ptr<Recipe> _recipe;
  Level* _level = nullptr;
  CuttingBoardLevelStage* _stage = nullptr;
  CuttingBoard* _board = nullptr;
  // StartLevel appends here and never clears, while Ingredient(i) counts from the front. A test
  // that starts a second level must clear the list first to reach the new food.
  std::vector<platform::Handle<Cuttable>> _ingredients;
  int _builds = 0;
};

TEST_F(CuttingBoardStageTest, StartGathersTheFoodAndHandsTheKnifeToThePlayer) {
  StartLevel();
  EXPECT_EQ(_stage->CurrentStageState().Value(), Phase::Cut);
  EXPECT_EQ(_board->CookedObjects().size(), 2u);
  EXPECT_FLOAT_EQ(_stage->NeedCutCount(), 12.0f);  // (2 + 2) x 3
  ASSERT_NE(TheKnife(), nullptr);
  EXPECT_EQ(TheKnife()->CurrentKnifeBehaviorType(), Knife::KnifeBehaviorType::Cut);
  // The same knife is offered both as the pointer target and as the joystick target during the cut
  // phase.
  ASSERT_EQ(_player->Interactables().size(), 1u);
  EXPECT_EQ(_player->Interactables()[0], static_cast<IInteractable*>(TheKnife()));
  EXPECT_EQ(_player->JoystickInteractables().size(), 1u);
  EXPECT_FALSE(InputLock::IsLocked());
  // Counting goes by ingredient id, so equal ids would make the two ingredients count as one.
  EXPECT_NE(Ingredient(0)->IngredientID(), Ingredient(1)->IngredientID());
  EXPECT_EQ(Ingredient(0)->GetTransform().Parent(), &_level->GetTransform());
}

TEST_F(CuttingBoardStageTest, ProgressCountsEachIngredientOncePerPass) {
  StartLevel();
  Cuttable* a = Ingredient(0);
  Cuttable* b = Ingredient(1);
  CutPass({a, b});  // two ingredients: two increments
  EXPECT_NEAR(_stage->StageProgress().Value(), 2.0f / 12.0f, 1e-5f);
  EXPECT_FALSE(_stage->IsMinCuttingProgressReached().Value());
  CutPass({a, a, a});  // three pieces of one ingredient: one increment
  EXPECT_NEAR(_stage->StageProgress().Value(), 3.0f / 12.0f, 1e-5f);
  CutPass({b});
  EXPECT_NEAR(_stage->StageProgress().Value(), 4.0f / 12.0f, 1e-5f);
  // The lowest threshold needs 1 x 4 = 4 counted cuts, and the fourth has just landed; reaching
  // the number exactly is enough.
  EXPECT_TRUE(_stage->IsMinCuttingProgressReached().Value());
}

// Both passes hit the same ingredient. Without growth they would add up to 2 of the 4 needed; only
// the coefficient of 2 lets them fill the progress and end the phase.
TEST_F(CuttingBoardStageTest, GrowthCompoundsPerIngredient) {
  BoardSetup setup;
  setup.growth = 2.0f;
  setup.thresholds = {1.0f};
  StartLevel(setup);  // needCutCount 4
  Cuttable* a = Ingredient(0);
  CutPass({a});  // 2
  CutPass({a});  // 4: the board is done
  EXPECT_FLOAT_EQ(_stage->StageProgress().Value(), 1.0f);
  EXPECT_EQ(_stage->CurrentStageState().Value(), Phase::CleanBoard);
  EXPECT_FALSE(_stage->IsMinCuttingProgressReached().Value());  // the finishing pass sets nothing
}

// The level result starts at 1 and loses 0.1 per threshold missed. Three passes give 6 cuts, which
// reach 4 but not 8 or 12, so 0.8 remains. Two passes land exactly on 4 and also miss two, while
// four passes land on 8 and miss one. The next-button case has only 2 cuts and would miss all
// three, yet keeps 1 and doesn't raise onCuttingComplete.
TEST_F(CuttingBoardStageTest, MissedThresholdsCostThePenaltyButNotOnTheNextButtonPath) {
  struct Case {
    const char* name;
    int passes;       // two-ingredient passes (2 of 12 each)
    bool nextButton;  // StartClearStage instead of FinishCutState
    float result;
    int completes;
  };
  const Case cases[] = {
      {"half: two missed", 3, false, 0.8f, 1},
      {"a third: two missed", 2, false, 0.8f, 1},
      {"two thirds: one missed", 4, false, 0.9f, 1},
      {"nothing: three missed", 0, false, 0.7f, 1},
      {"next button", 1, true, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartLevel();
    int completes = 0;
    _stage->OnCuttingComplete().Add([&completes] { ++completes; });
    for (int i = 0; i < c.passes; ++i) CutPass({Ingredient(0), Ingredient(1)});
    if (c.nextButton) {
      _stage->StartClearStage();
    } else {
      _stage->FinishCutState();
    }
    EXPECT_EQ(_stage->CurrentStageState().Value(), Phase::CleanBoard);
    EXPECT_NEAR(_level->LevelResult(), c.result, 1e-5f);
    EXPECT_EQ(completes, c.completes);
    // Once the phase is over nothing counts and nothing is subtracted again.
    const float progress = _stage->StageProgress().Value();
    // Tries a further cut and both exits after the phase has ended; each must be ignored in
    // CleanBoard, or the penalty would be taken twice.
    CutPass({Ingredient(0), Ingredient(1)});
    _stage->FinishCutState();
    _stage->StartClearStage();
    EXPECT_FLOAT_EQ(_stage->StageProgress().Value(), progress);
    EXPECT_NEAR(_level->LevelResult(), c.result, 1e-5f);
    platform::Destroy(&_level->GetGameObject());
    // The next case appends its own ingredients, and without this Ingredient(0) would still mean
    // one from the destroyed level.
    _ingredients.clear();
    RunFrames(1);
  }
}

// The cooking screen sees the board through the restaurant's view: it must report the phase, so
// its next button ends the cut phase (the carry to the next utensil) rather than skipping the
// stage.
TEST_F(CuttingBoardStageTest, TheRestaurantsViewReportsThePhaseAndEndsTheCutPhase) {
  StartLevel();
  Restaurant restaurant;  // not in the scene: the flow only reads the level given to it
  RestaurantUIFlow flow(restaurant);
  IUILevel* level = flow.ViewOf(_level);
  ASSERT_NE(level, nullptr);
  IUIStage* board = level->CurrentLevelStage();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->CuttingBoardPhase(), Phase::Cut);
  board->StartClearStage();
  EXPECT_EQ(board->CuttingBoardPhase(), Phase::CleanBoard);
  EXPECT_EQ(_level->CurrentLevelStage().Value().Get(), _stage);  // the board is carried first
  EXPECT_NEAR(_level->LevelResult(), 1.0f, 1e-5f);               // no star penalty on this path

  // Moves on without waiting for the hand-over, and the view must then follow the level to its new
  // current stage.
  level->StartNextStage();
  RunFor(1.0f);
  IUIStage* next = level->CurrentLevelStage();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->StageType(), LevelStageType::PlateStage);
  // Stages other than the cutting board report no phase at all, which is how a caller tells them
  // apart from a board in phase None.
  EXPECT_EQ(next->CuttingBoardPhase(), std::nullopt);
}

// With no ingredients the number of cuts needed is 0 and a ratio would have no meaning, so
// progress is set to 1 and the minimum counts as reached. Finishing then misses no threshold and
// the result stays at 1.
TEST_F(CuttingBoardStageTest, ABoardWithNothingToCutCountsAsFullyCut) {
  BoardSetup setup;
  setup.ingredients = 0;
  StartLevel(setup);
  EXPECT_FLOAT_EQ(_stage->StageProgress().Value(), 1.0f);
  EXPECT_TRUE(_stage->IsMinCuttingProgressReached().Value());
  _stage->FinishCutState();
  EXPECT_FLOAT_EQ(_level->LevelResult(), 1.0f);
}

TEST_F(CuttingBoardStageTest, BadThresholdsAreDroppedAndSorted) {
  // Capture has to begin before StartLevel, because the thresholds are checked while the stage is
  // being created.
  platform::LogCapture log;
  BoardSetup setup;
  setup.thresholds = {3.0f, 0.0f, 1.0f, -2.0f};
  StartLevel(setup);
  // Of 3, 0, 1 and -2, the entries 0 and -2 are dropped with one error each, leaving 1 and 3 in
  // ascending order.
  ASSERT_EQ(_stage->CuttingProgressInfos().size(), 2u);
  EXPECT_FLOAT_EQ(_stage->CuttingProgressInfos()[0].needCutCountFactor, 1.0f);
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "cutting threshold"), 2);

  setup.thresholds = {};
  StartLevel(setup);
  ASSERT_EQ(_stage->CuttingProgressInfos().size(), 1u);
  EXPECT_TRUE(log.Contains("no cutting thresholds"));
}

TEST_F(CuttingBoardStageTest, TheCarryEndsInTheSweepAndStartsTheNextStageOnce) {
  StartLevel();
  auto* next = static_cast<kitchen_test::TestStage*>(_level->CurrentLevelStages()[1]);
  auto* receiver = static_cast<ReceivingUtensil*>(next->TablewareContainer());
  // Created after the level has started, so the advert count covers only what finishing the phase
  // logs.
  platform::LogCapture log;
  _stage->FinishCutState();
  EXPECT_TRUE(InputLock::IsLocked());  // while the board is carried
  EXPECT_EQ(TheKnife()->CurrentKnifeBehaviorType(), Knife::KnifeBehaviorType::None);
  // The receiver is asked to take the food only once the board has arrived, so the first hand-over
  // marks the end of the carry; the input lock must be gone by then for the player to sweep.
  ASSERT_TRUE(RunUntil([&] { return receiver->handOvers > 0; }, 200));
  EXPECT_FALSE(InputLock::IsLocked());
  EXPECT_EQ(log.Count(platform::LogLevel::kInfo, ADVERT), 1);
  // The board's unload anchor sits on the receiver's unload-container transform.
  EXPECT_LT(Vector3::Distance(_board->unloadTransform->Position(),
                              receiver->UnloadContainerTransform()->Position()),
            1e-3f);
  // The sweep: the knife in Clean mode under the finger.
  EXPECT_EQ(TheKnife()->CurrentKnifeBehaviorType(), Knife::KnifeBehaviorType::Clean);
  ASSERT_EQ(_player->Interactables().size(), 1u);
  // During the sweep the joystick drives the MoverPosition on the knife's object.
  EXPECT_EQ(_player->JoystickInteractables()[0],
            static_cast<IJoystickInteractable*>(TheKnife()->GetComponent<MoverPosition>()));

  // The camera stands where the board's unload camera would if the board's unload anchor sat
  // on the receiver's unload point, turned with the receiver (a quarter turn here).
  const platform::Transform* target = receiver->UnloadContainerTransform();
  // The offset (0, 5, -2), turned a quarter about y, becomes (-2, 5, 0) from the receiver's unload
  // point.
  const Vector3 expected =
      target->Position() + target->Rotation() * (Vector3(0, 5, -3) - Vector3(0, 0, -1));
  EXPECT_LT(Vector3::Distance(_cameraRig->GetTransform().Position(), expected), 1e-3f);
  EXPECT_TRUE(
      platform::Quaternion::ApproxEqual(_cameraRig->GetTransform().Rotation(), target->Rotation()));

  receiver->handOverDone();
  // The second call repeats the completion on purpose: the next stage may start only once however
  // often it arrives.
  receiver->handOverDone();
  RunFor(1.0f);
  EXPECT_EQ(next->startCalls, 1);
  EXPECT_EQ(_level->CurrentLevelStage().Value().Get(), next);
}

// Here the receiver never reports completion during the sweep, so the stage's own timer has to
// start the next stage. The late completion afterwards meets the same start-once rule.
TEST_F(CuttingBoardStageTest, TheCurvedCarryEndsTheSweepByItselfAfterItsDelay) {
  BoardSetup setup;
  setup.useBezier = true;
  StartLevel(setup);
  auto* next = static_cast<kitchen_test::TestStage*>(_level->CurrentLevelStages()[1]);
  auto* receiver = static_cast<ReceivingUtensil*>(next->TablewareContainer());
  _stage->StartClearStage();
  ASSERT_TRUE(RunUntil([&] { return receiver->handOvers > 0; }, 200));
  EXPECT_EQ(next->startCalls, 0);
  RunFor(1.6f);  // stopCleanDelay 1 s, then the board's finish delay
  EXPECT_EQ(next->startCalls, 1);
  receiver->handOverDone();  // too late: nothing more
  RunFor(0.5f);
  EXPECT_EQ(next->startCalls, 1);
}

// There is nowhere to carry the board, so the level stays on this stage. The input lock must still
// be released, otherwise the player would be stuck.
TEST_F(CuttingBoardStageTest, WithoutANextUtensilTheBoardStaysInCleanBoard) {
  BoardSetup setup;
  setup.nextHasUtensil = false;
  StartLevel(setup);
  platform::LogCapture log;
  _stage->FinishCutState();
  RunFor(1.0f);
  EXPECT_EQ(log.Count(platform::LogLevel::kInfo, ADVERT), 1);
  EXPECT_EQ(_stage->CurrentStageState().Value(), Phase::CleanBoard);
  EXPECT_EQ(_level->CurrentLevelStage().Value().Get(), _stage);
  EXPECT_FALSE(InputLock::IsLocked());
}

// Takes the real path from a held pointer through the blade to the counter, where the other tests
// raise the event themselves. The blade meets one ingredient, so the first pass adds 1 of 12
// whatever number of pieces it makes.
TEST_F(CuttingBoardStageTest, HoldingTheKnifeCutsTheFoodAndFillsTheProgress) {
  StartLevel();
  Knife* knife = TheKnife();
  // Put the blade through the first ingredient.
  knife->cutter->GetTransform().SetPosition(Ingredient(0)->Center());
  knife->PointerDown(Vector3::Zero);
  ASSERT_TRUE(RunUntil([this] { return _stage->StageProgress().Value() > 0.0f; }, 120));
  EXPECT_NEAR(_stage->StageProgress().Value(), 1.0f / 12.0f, 1e-5f);
  knife->PointerUp(Vector3::Zero);
}

// Works on a single stage instance without a level: a knife item read from JSON names its knife
// and hand templates, and Customize clones both onto the board.
TEST_F(CuttingBoardStageTest, CustomizePutsTheEquippedKnifeAndItsHandOnTheBoard) {
  // The registered names must equal itemTemplate and handTemplate in the JSON below, as the item
  // refers to its templates by name.
  platform::TemplateRegistry::Register("ShopKnife", [] {
    auto root = platform::GameObject::CreateTemplate("ShopKnife");
    Knife* knife = cutting_test::BuildKnife(root.get());
    platform::GameObject* place = platform::GameObject::Create("HandPlace", &root->GetTransform());
    knife->handPlace = place->AddComponent<HandPlace>();
    return root;
  });
  platform::TemplateRegistry::Register("ShopHand", [] {
    auto root = platform::GameObject::CreateTemplate("ShopHand");
    root->AddComponent<Hand>();
    return root;
  });
  auto item = ShopAssetJson::ReadShopItem(shop_json::Json::parse(
      R"({"kind": "KnifeShopItem", "contentKey": "7", "itemTemplate": "ShopKnife",
          "handTemplate": "ShopHand"})"));
  ASSERT_NE(item, nullptr);
  BuildTemplates({});
  platform::GameObject* stageObject = platform::Instantiate(_boardTemplate->GetGameObject());
  auto* stage = stageObject->GetComponent<CuttingBoardLevelStage>();
  Knife* before = stage->CuttingBoard()->CurrentKnife();
  stage->Customize({item.get()});
  Knife* knife = stage->CuttingBoard()->CurrentKnife();
  ASSERT_NE(knife, nullptr);
  EXPECT_NE(knife, before);
  // rfind with position 0 tests for a prefix, so anything the clone's name carries after the
  // template's name is accepted.
  EXPECT_EQ(knife->GetGameObject().Name().rfind("ShopKnife", 0), 0u);
  EXPECT_EQ(knife->GetTransform().Parent(), &stage->CuttingBoard()->GetTransform());
  EXPECT_TRUE(Vector3::ApproxEqual(knife->GetTransform().Position(),
                                   stage->CuttingBoard()->knifeTransform->Position()));
  EXPECT_NE(knife->HandPlace()->GetGameObject().GetComponentInChildren<Hand>(), nullptr);
  // The new knife's movement limits must be tied to this board's centre; the template it was
  // cloned from knows nothing of the board.
  EXPECT_EQ(knife->GetComponent<Mover>()->RestrictiveArea().areaTransform.Get(),
            stage->CuttingBoard()->CenterTransform());
  EXPECT_TRUE(before->GetGameObject().ActiveSelf());  // the old knife stays where it is
}

TEST_F(CuttingBoardStageTest, SpawnStateDropsTheRecipeFoodUnderTheLevelWithTheInputLocked) {
  // Tells the resource manager how to read an ingredient type from a template; one without a
  // Cuttable yields None.
  ResourceManager::SetIngredientTypeReader([](const platform::GameObject& templ) {
    const Cuttable* cuttable = templ.GetComponent<Cuttable>();
    return cuttable ? cuttable->IngredientType() : IngredientType::None;
  });
  auto food = platform::GameObject::CreateTemplate("TomatoTemplate");
  food->AddComponent<platform::Rigidbody>();
  food->AddComponent<Cuttable>()->ingredientType = IngredientType::Tomato;
  platform::TemplateRegistry::Add("TomatoTemplate", std::move(food));
  ResourceManager::Instance()->ingredients = {"TomatoTemplate"};

  BoardSetup setup;
  setup.withNext = false;
  BuildTemplates(setup);
  // The spawner is added to the stage template after registration but before the level is built,
  // so the level's stage gets its own copy.
  platform::GameObject* area =
      platform::GameObject::Create("Spawner", &_boardTemplate->GetTransform());
  _boardTemplate->objectsSpawner = area->AddComponent<ObjectsSpawner>();
  _recipe = std::make_unique<Recipe>();
  auto boardStep = std::make_unique<CuttingBoardRecipeStage>();
  CuttingBoardRecipeStage::IngredientInfo info;
  info.ingredientType = IngredientType::Tomato;
  info.count = 2;
  info.cutCount = 3;
  boardStep->ingredientsInfos = {info};
  _recipe->stages.push_back(std::move(boardStep));
  LevelManager manager;
  manager.levels = {_levelName};
  ASSERT_TRUE(manager.TryBuildLevel({0, _recipe.get()}, [&](Level* l) { _level = l; }));
  _level->InitializeLevel(_recipe.get(), _cameraRig, _player);
  _stage = static_cast<CuttingBoardLevelStage*>(_level->CurrentLevelStages()[0]);
  ASSERT_NE(_stage->objectsSpawner.Get(), nullptr);
  // The instance's handle must point at the cloned spawner; had it not been remapped, it would
  // still refer to the one in the template.
  EXPECT_NE(_stage->objectsSpawner.Get(), _boardTemplate->objectsSpawner.Get());

  bool done = false;
  // Called directly on an initialized level that was never started, so only the spawning runs. It
  // is still going after 0.75 s and done by 1.25 s.
  _stage->StartSpawnState([&] { done = true; });
  EXPECT_TRUE(InputLock::IsLocked());
  RunFor(0.75f);
  EXPECT_FALSE(done);
  RunFor(0.5f);
  EXPECT_TRUE(done);
  EXPECT_FALSE(InputLock::IsLocked());
  const auto spawned = _level->GetGameObject().GetComponentsInChildren<Cuttable>(true);
  ASSERT_EQ(spawned.size(), 2u);
  for (const Cuttable* c : spawned) {
    EXPECT_EQ(c->GetTransform().Parent(), &_level->GetTransform());
    // The cut limit comes from the recipe's cutCount, since the food template sets none.
    EXPECT_EQ(c->MaxCuts(), 3);
  }
}

TEST(CuttingBoardRecipeStageTest, ReadsAndWritesItsIngredients) {
  // Must come before Create, which picks the class by the name in the JSON's type field.
  RegisterCuttingRecipeStages();
  const auto json = platform::Json::parse(R"({"type": "CuttingBoardRecipeStage",
      "misconductPenalty": 0.1, "ingredientsInfos": [
        {"ingredientType": 5, "count": 2, "cutCount": 3},
        {"ingredientType": 18, "cutCount": 1, "progressCutGrowCoefficient": 1.5}]})");
  auto stage = RecipeStage::Create(json, "test");
  auto* board = dynamic_cast<CuttingBoardRecipeStage*>(stage.get());
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->CurrentLevelStageType(), LevelStageType::CuttingBoardStage);
  ASSERT_EQ(board->IngredientsInfos().size(), 2u);
  EXPECT_EQ(board->IngredientsInfos()[0].ingredientType, IngredientType::Tomato);
  // The second entry leaves out count, which then defaults to 1: 2 x 3 + 1 x 1 = 7.
  EXPECT_EQ(board->CutCount(), 7);
  EXPECT_FLOAT_EQ(board->IngredientsInfos()[1].progressCutGrowCoefficient, 1.5f);
  // Written back with every field; read again it is the same stage.
  const platform::Json written = board->ToJson();
  EXPECT_EQ(written["ingredientsInfos"][1]["count"], 1);
  auto again = RecipeStage::Create(written, "test");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->ToJson(), written);
}

}  // namespace
