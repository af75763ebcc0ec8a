/*
 * Checks how a level is built from a recipe and stage templates, how it moves through its stages,
 * and when it empties the cuttable registry. The LevelTest cases build a level and read back its
 * stages, state, result or log, or call LevelManager on its own. The LevelFlowTest cases start
 * from a ready two-stage level whose stages neither start nor finish by themselves, so a test
 * calls CompleteStart and CompleteFinish and can look at the level between the steps. Order
 * matters there: StartLevel comes first, and a stage must complete its start before StartNextStage
 * can finish it.
 */
#include "game/level.h"

#include <gtest/gtest.h>

#include "game/kitchen_test_support.h"
#include "game/level_manager.h"
#include "game/live_cuttables.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"

namespace {

using kitchen_test::TestStage;
using Type = LevelStageType;

class LevelTest : public kitchen_test::KitchenFixture {
 protected:
  // Being a fixture member, the capture is in place before the test body runs, so messages logged
  // while a level is built are counted too.
  platform::LogCapture _log;
};

// The widths of the built stages add up to 30, so the first stage sits at -30 and each next one
// starts where the one before ends: -30 + 10 = -20, then -10. The fridge step takes up no room.
// The second plate template is 99 wide, so choosing it by mistake would shift the whole row.
TEST_F(LevelTest, StagesLieSideBySideAlongNegativeXAndSkipKindsWithoutTemplate) {
  TestStage* board = MakeStageTemplate("board", Type::CuttingBoardStage, 10.0f);
  TestStage* pan = MakeStageTemplate("pan", Type::FryingPanStage, 10.0f);
  TestStage* plate = MakeStageTemplate("plate", Type::PlateStage, 10.0f);
  TestStage* secondPlate = MakeStageTemplate("plate2", Type::PlateStage, 99.0f);
  auto recipe =
      MakeRecipe({Type::CuttingBoardStage, Type::Fridge, Type::FryingPanStage, Type::PlateStage});
  Level* level = BuildLevel({board, pan, plate, secondPlate}, recipe.get());
  ASSERT_NE(level, nullptr);
  // The level is moved only after the build. The checks below read local positions, so the
  // expected values hold wherever the level stands.
  level->GetTransform().SetPosition({100.0f, 0.0f, 0.0f});

  const std::vector<LevelStage*> stages = level->CurrentLevelStages();
  // This must be an ASSERT, because the loop and the Stage calls below index three entries.
  ASSERT_EQ(stages.size(), 3u) << "the fridge step has no template";
  const float expectedX[] = {-30.0f, -20.0f, -10.0f};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(stages[i]->GetTransform().LocalPosition().x, expectedX[i]);
    EXPECT_EQ(stages[i]->GetTransform().Parent(), &level->GetTransform());
  }
  // Stage and recipe indices part ways after the skipped fridge: the middle stage is number 1 in
  // the level but was built for recipe step 2.
  auto* first = Stage(level, 0);
  auto* middle = Stage(level, 1);
  auto* last = Stage(level, 2);
  EXPECT_EQ(first->StageType(), Type::CuttingBoardStage);
  EXPECT_EQ(last->width, 10.0f) << "the first template of a kind is used";
  // Each stage keeps the recipe step it was built for, and its neighbours.
  EXPECT_EQ(middle->keptRecipeStage, recipe->stages[2].get());
  EXPECT_EQ(first->initPrev, nullptr);
  EXPECT_EQ(first->initNext, middle);
  EXPECT_EQ(middle->initPrev, first);
  EXPECT_EQ(last->initNext, nullptr);
  EXPECT_NE(first->customizedWith, 0u) << "every stage is customised";
  EXPECT_EQ(first->CachedLevel(), level);
  EXPECT_EQ(level->CurrentState().Value(), Level::State::Initialized);
}

// Different widths show whose width moves the row on. The total is 4 + 6 = 10, so the first stage
// is at -10 and the second at -10 + 4 = -6; stepping by the second stage's own width would give
// -4.
TEST_F(LevelTest, UnevenWidthsAccumulate) {
  TestStage* a = MakeStageTemplate("a", Type::CutObjects, 4.0f);
  TestStage* b = MakeStageTemplate("b", Type::Bowl, 6.0f);
  auto recipe = MakeRecipe({Type::CutObjects, Type::Bowl});
  Level* level = BuildLevel({a, b}, recipe.get());
  EXPECT_FLOAT_EQ(Stage(level, 0)->GetTransform().LocalPosition().x, -10.0f);
  EXPECT_FLOAT_EQ(Stage(level, 1)->GetTransform().LocalPosition().x, -6.0f);
}

// With no templates the index is -1. With three, level 7 gives 1 and level -1 gives 2, although
// the C++ remainder of -1 by 3 is -1. Level -3 must give 0: adding 3 to every negative remainder
// check without care would yield 3, one past the end.
TEST_F(LevelTest, TemplateIndexIsANonNegativeRemainder) {
  LevelManager manager;
  EXPECT_EQ(manager.TemplateIndex(3), -1);
  manager.levels = {"L0", "L1", "L2"};
  const struct {
    int level;
    int index;
  } cases[] = {{0, 0}, {2, 2}, {3, 0}, {7, 1}, {-1, 2}, {-3, 0}};
  for (const auto& c : cases) EXPECT_EQ(manager.TemplateIndex(c.level), c.index) << c.level;
}

// Level 7 with three templates gives index 1, so the callback must receive a level named exactly
// "L1", placed at the scene root.
TEST_F(LevelTest, TryBuildLevelUsesTheTemplateOfTheLevelNumber) {
  for (const char* name : {"L0", "L1", "L2"}) MakeLevelTemplate(name, {});
  LevelManager manager;
  manager.levels = {"L0", "L1", "L2"};
  Level* built = nullptr;
  EXPECT_TRUE(manager.TryBuildLevel({7, nullptr}, [&](Level* l) { built = l; }));
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->GetGameObject().Name(), "L1");
  EXPECT_EQ(built->GetTransform().Parent(), nullptr);
}

// Two ways to fail are covered: an empty template list, and a listed name for which no template
// was made. Both return false without running the callback, so a caller can't rely on the callback
// to learn of a failure.
TEST_F(LevelTest, TryBuildLevelFailsClearly) {
  LevelManager manager;
  int calls = 0;
  EXPECT_FALSE(manager.TryBuildLevel({0, nullptr}, [&](Level*) { ++calls; }));
  EXPECT_TRUE(_log.Contains("no level templates"));
  manager.levels = {"missing"};
  EXPECT_FALSE(manager.TryBuildLevel({0, nullptr}, [&](Level*) { ++calls; }));
  EXPECT_EQ(calls, 0);
}

// Entries that are empty or not strings are dropped one by one and the rest keep their order. When
// "levels" is not an array the call returns false and the names read before are gone, as the empty
// list from ToJson shows.
TEST_F(LevelTest, LevelManagerReadsTemplateNames) {
  LevelManager manager;
  EXPECT_TRUE(manager.FromJson(nlohmann::json::parse(R"({"levels":["A","",3,"B"]})")));
  EXPECT_EQ(manager.levels, (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(manager.FromJson(nlohmann::json::parse(R"({"levels":"A"})")));
  EXPECT_EQ(manager.ToJson().dump(), R"({"levels":[]})");
}

// The recipe asks only for a fridge and the only template is a plate, so nothing can be built. The
// level still exists, logs the error exactly once, and can be started without a first stage.
TEST_F(LevelTest, NoBuildableStageIsAContentError) {
  auto recipe = MakeRecipe({Type::Fridge});
  Level* level = BuildLevel({MakeStageTemplate("plate", Type::PlateStage)}, recipe.get());
  EXPECT_TRUE(level->CurrentLevelStages().empty());
  EXPECT_EQ(_log.Count(platform::LogLevel::kError, "no stage this level can build"), 1);
  level->StartLevel();
  EXPECT_EQ(level->CurrentState().Value(), Level::State::GamePlay);
}

// Holds a level of two stages that stop at each step until the test completes it. The auto flags
// are cleared on the templates before BuildLevel, since the built stages take their settings from
// them.
class LevelFlowTest : public LevelTest {
 protected:
  void SetUp() override {
    TestStage* board = MakeStageTemplate("board", Type::CuttingBoardStage);
    TestStage* plate = MakeStageTemplate("plate", Type::PlateStage);
    board->autoStart = board->autoFinish = false;
    plate->autoStart = plate->autoFinish = false;
    _recipe = MakeRecipe({Type::CuttingBoardStage, Type::PlateStage});
    _level = BuildLevel({board, plate}, _recipe.get());
    _first = Stage(_level, 0);
    _second = Stage(_level, 1);
    // The level is already Initialized here, and subscribing delivers the current value at once.
    // That is why the recorded lists in the tests begin with Initialized.
    _sub =
        _level->CurrentState().Subscribe([this](const Level::State& s) { _states.push_back(s); });
  }
  void TearDown() override {
    // Disposed before the base teardown, so no state change during the cleanup reaches the
    // callback, which writes to this fixture.
    _sub.Dispose();
    LevelTest::TearDown();
  }

  // Owned by the fixture because BuildLevel gets a raw pointer and the stages keep pointers into
  // the recipe, which must therefore outlive their use.
  std::unique_ptr<Recipe> _recipe;
  Level* _level = nullptr;
  TestStage* _first = nullptr;
  TestStage* _second = nullptr;
  std::vector<Level::State> _states;
  platform::Subscription _sub;
};

TEST_F(LevelFlowTest, StartLevelEntersGamePlayBeforeTheFirstStageStarts) {
  Level::State stateInHook = Level::State::None;
  LevelStage* currentInHook = nullptr;
  // The values are recorded inside the hook because the order can't be told once StartLevel has
  // returned: by then both would be set either way.
  _first->onStartHook = [&] {
    stateInHook = _level->CurrentState().Value();
    currentInHook = _level->CurrentLevelStage().Value().Get();
  };
  _level->StartLevel();
  EXPECT_EQ(stateInHook, Level::State::GamePlay);
  EXPECT_EQ(currentInHook, _first) << "published before the stage starts";
  EXPECT_EQ(_first->PrevStage(), nullptr);
  EXPECT_EQ(_first->NextStage(), _second);
  EXPECT_EQ(_level->CurrentRecipeStageIndex(), 0) << "grows only when the start completes";
  _first->CompleteStart();
  EXPECT_EQ(_level->CurrentRecipeStageIndex(), 1);
}

// One accepted StartNextStage covers two steps: it finishes the current stage, and the completed
// finish then starts the next one without another call. Calls made while a stage is still starting
// or finishing are dropped, not queued, so finishCalls stays at 0 and then at 1. The recipe index
// counts completed starts and ends at 2.
TEST_F(LevelFlowTest, StartNextStageIsIgnoredWhileStartingOrFinishing) {
  _level->StartLevel();
  _level->StartNextStage();  // first stage still starting
  EXPECT_EQ(_first->finishCalls, 0);
  _first->CompleteStart();

  _level->StartNextStage();  // finishes the first, then starts the second
  EXPECT_EQ(_first->finishCalls, 1);
  _level->StartNextStage();  // first stage finishing
  EXPECT_EQ(_first->finishCalls, 1);
  EXPECT_EQ(_second->startCalls, 0) << "the next stage waits for the finish";
  _first->CompleteFinish();
  EXPECT_EQ(_second->startCalls, 1);
  EXPECT_EQ(_second->PrevStage(), _first);
  EXPECT_EQ(_level->CurrentLevelStage().Value().Get(), _second);
  _second->CompleteStart();
  EXPECT_EQ(_level->CurrentRecipeStageIndex(), 2);
}

TEST_F(LevelFlowTest, FinishingTheLastStageRatesOnceThenFinishes) {
  std::vector<LevelStage*> started;
  std::vector<LevelStage*> finished;
  auto s1 = Level::OnLevelStageStarted().Subscribe([&](LevelStage* s) { started.push_back(s); });
  auto s2 = Level::OnLevelStageFinished().Subscribe([&](LevelStage* s) { finished.push_back(s); });

  _level->StartLevel();
  _first->CompleteStart();
  _level->StartNextStage();
  _first->CompleteFinish();
  _second->CompleteStart();
  EXPECT_EQ(_level->CurrentState().Value(), Level::State::GamePlay);

  _level->StartNextStage();  // past the last stage: finishes it
  EXPECT_EQ(_level->CurrentState().Value(), Level::State::LastStageFinishing);
  // A repeated call during LastStageFinishing must not finish the stage a second time.
  _level->StartNextStage();
  EXPECT_EQ(_second->finishCalls, 1);
  _second->CompleteFinish();
  EXPECT_EQ(_level->CurrentState().Value(), Level::State::Finish);
  // Comparing the whole history also catches a state that is entered twice, which a look at the
  // final state would miss.
  EXPECT_EQ(_states,
            (std::vector<Level::State>{Level::State::Initialized, Level::State::GamePlay,
                                       Level::State::LastStageFinishing, Level::State::Finish}));
  EXPECT_EQ(started, (std::vector<LevelStage*>{_first, _second}));
  EXPECT_EQ(finished, (std::vector<LevelStage*>{_first, _second}));
  // These events are static and outlast the test, while the callbacks hold references to local
  // vectors, so both subscriptions must end before the return.
  s1.Dispose();
  s2.Dispose();
}

// The second stage is set to Finished without StartNextStage being called for it. The level must
// still pass through LastStageFinishing before Finish, each exactly once.
TEST_F(LevelFlowTest, LastStageReachingFinishedDirectlyStillRatesOnce) {
  _level->StartLevel();
  _first->CompleteStart();
  _level->StartNextStage();
  _first->CompleteFinish();
  _second->CompleteStart();
  // A kind that reports Finished on its own, without the Finishing step.
  _second->CurrentState().SetValue(LevelBehaviourState::Finished);
  EXPECT_EQ(_states,
            (std::vector<Level::State>{Level::State::Initialized, Level::State::GamePlay,
                                       Level::State::LastStageFinishing, Level::State::Finish}));
}

TEST_F(LevelTest, LevelResultIsClamped) {
  Level* level = platform::GameObject::Create("level")->AddComponent<Level>();
  EXPECT_FLOAT_EQ(level->LevelResult(), 1.0f);
  const struct {
    float set;
    float read;
  } cases[] = {{1.3f, 1.0f}, {-0.2f, 0.0f}, {0.55f, 0.55f}};
  for (const auto& c : cases) {
    level->SetLevelResult(c.set);
    EXPECT_FLOAT_EQ(level->LevelResult(), c.read);
  }
}

// Adding the component initializes the registry at once, before any frame runs. The clear is
// counted after Destroy and one further frame.
TEST_F(LevelTest, CreationAndRemovalEmptyTheCuttableRegistry) {
  int initialized = 0;
  int cleared = 0;
  LiveCuttables::SetBackend({[&] { ++initialized; }, [&] { ++cleared; }, nullptr});
  platform::GameObject* o = platform::GameObject::Create("level");
  o->AddComponent<Level>();
  EXPECT_EQ(initialized, 1);
  platform::Destroy(o);
  RunFrames(1);
  EXPECT_EQ(cleared, 1);
  // The installed callbacks refer to local counters, so the backend must be detached before they
  // go out of scope.
  LiveCuttables::SetBackend({});
}

// Covers a change of level in which the new one is created before the old one goes. Removing the
// old level must leave the count at 0, or it would wipe what the new level has registered;
// removing the new one brings it to 1.
TEST_F(LevelTest, RemovingTheOldLevelKeepsTheRegistryTheNewLevelFilled) {
  int cleared = 0;
  LiveCuttables::SetBackend({[] {}, [&] { ++cleared; }, nullptr});
  platform::GameObject* oldLevel = platform::GameObject::Create("old level");
  oldLevel->AddComponent<Level>();
  platform::GameObject* newLevel = platform::GameObject::Create("new level");
  newLevel->AddComponent<Level>();
  platform::Destroy(oldLevel);
  RunFrames(1);
  EXPECT_EQ(cleared, 0);
  platform::Destroy(newLevel);
  RunFrames(1);
  EXPECT_EQ(cleared, 1);
  LiveCuttables::SetBackend({});
}

}  // namespace
