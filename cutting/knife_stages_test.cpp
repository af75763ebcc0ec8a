// The free knife stages: cut-objects and clean-table.
#include <gtest/gtest.h>

#include "cutting/clean_table_with_knife_level_stage.h"
#include "cutting/cut_objects_recipe_stages.h"
#include "cutting/cut_with_knife_objects_level_stage.h"
#include "cutting/cutting_board.h"
#include "cutting/cutting_board_recipe_stage.h"
#include "cutting/cutting_test_fixture.h"
#include "foundation/util/contact_handlers.h"
#include "game/camera_controller.h"
#include "game/grill_pan_source.h"
#include "game/kitchen_test_support.h"
#include "game/level_manager.h"
#include "game/player_controller.h"
#include "platform/log/log.h"
#include "platform/scene/template_registry.h"

namespace {

using platform::GameObject;
using platform::Vector3;

// The position is local to the parent. A level may place its stage roots anywhere, so tests turn
// the same numbers into world positions with At().
GameObject* Child(GameObject* parent, const char* name, const Vector3& at) {
  GameObject* o = GameObject::Create(name, &parent->GetTransform());
  o->GetTransform().SetLocalPosition(at);
  return o;
}

// A grill stage as the clean-table stage sees it: a stage with a pan of its own.
class PanStage : public kitchen_test::TestStage, public IGrillPanSource {
  PLATFORM_COMPONENT(PanStage)

 public:
  PanStage() = default;
  PanStage(const PanStage&) = default;
  ::TablewareContainer* GrillPan() const override { return TablewareContainer(); }
  // Counts the calls, so the clean-table test can tell one hand-over of the pan from none or
  // several.
  void SetGrillPanLoading() override { ++loadingCalls; }
  int loadingCalls = 0;
};

// At 60 frames a second this velocity covers about 16 units a frame, so a camera move takes next
// to no test time.
void FastCamera(LevelStage* stage) {
  stage->cameraTranslateSettings.velocity = 1000.0f;
  stage->cameraTranslateSettings.angularVelocity = 100000.0f;
}

// Builds a level from stage kinds and runs it until its first stage has started. Stage(), At() and
// StageAs() read _level, so they are valid only after StartLevel(). The player and the camera rig
// are made once per test and outlive each level built in it.
class KnifeStagesTest : public cutting_test::CuttingFixture {
 protected:
  KnifeStagesTest() {
    _player = GameObject::Create("Player")->AddComponent<PlayerController>();
    _cameraRig = GameObject::Create("CameraRig")->AddComponent<CameraController>();
  }

  // Registers a level of the given stage kinds (CleanTable, CutObjects, Grill or PlateStage).
  void StartLevel(const std::vector<LevelStageType>& kinds) {
    // Levels and stages are registered as templates and instantiated by name. The pointers used
    // below belong to the templates, so tests must fetch the running stages through Stage() or
    // StageAs().
    auto levelRoot = GameObject::CreateTemplate("Level");
    auto* level = levelRoot->AddComponent<Level>();
    // The level gets a raw pointer to the recipe, so the fixture owns it. A second StartLevel()
    // frees the former recipe, and the former level must be destroyed before that.
    _recipe = std::make_unique<Recipe>();
    _recipe->recipeKey = "1";
    int index = 0;
    for (LevelStageType kind : kinds) {
      const std::string name = "Stage" + std::to_string(index++);
      auto root = GameObject::CreateTemplate(name);
      LevelStage* stage = nullptr;
      if (kind == LevelStageType::CutObjects) {
        auto* cut = root->AddComponent<CutWithKnifeObjectsLevelStage>();
        cut->startKnifeTransform =
            &Child(root.get(), "KnifeStart", Vector3(0, 3, -3))->GetTransform();
        cut->finishKnifeTransform =
            &Child(root.get(), "KnifeEnd", Vector3(0, 1, 0))->GetTransform();
        // The way from (0, 3, -3) to (0, 1, 0) is about 3.6 units, so the entrance lasts about
        // 0.18 seconds.
        cut->showKnifeMoveVelocity = 20.0f;
        cut->knife = cutting_test::BuildKnife(Child(root.get(), "Knife", Vector3(0, 3, -3)));
        stage = cut;
        // Each branch adds one recipe step for the one stage template it builds, so step i and
        // stage i stay paired.
        _recipe->stages.push_back(std::make_unique<CutObjectsRecipeStage>());
      } else if (kind == LevelStageType::CleanTable) {
        auto* clean = root->AddComponent<CleanTableWithKnifeLevelStage>();
        GameObject* boardObject = Child(root.get(), "Board", Vector3::Zero);
        auto* board = boardObject->AddComponent<CuttingBoard>();
        board->triggerHandler =
            Child(boardObject, "Own", Vector3::Zero)->AddComponent<TriggerHandler>();
        clean->cuttingBoard = board;
        clean->knife = cutting_test::BuildKnife(Child(root.get(), "Knife", Vector3(0, 1, 0)));
        // A pan travels by the first transform to the second. Both are children of this stage, so
        // the path lies in its frame and not in that of the stage owning the pan.
        clean->transitionTransforms = {
            &Child(root.get(), "PanVia", Vector3(2, 3, 0))->GetTransform(),
            &Child(root.get(), "PanEnd", Vector3(4, 1, 0))->GetTransform()};
        // Even two legs of this length take 0.4 seconds, which fits into the 0.5 seconds the
        // clean-table test waits.
        clean->translateSettings.duration = 0.2f;
        clean->objectsDrag = 3.0f;
        stage = clean;
        _recipe->stages.push_back(std::make_unique<FillPanRecipeStage>());
      } else {
        // Only the Grill kind gets a stage that is also an IGrillPanSource. PlateStage gets the
        // plain test stage, which has a utensil too but must keep it in place.
        auto* test = kind == LevelStageType::Grill ? root->AddComponent<PanStage>()
                                                   : root->AddComponent<kitchen_test::TestStage>();
        test->type = kind;
        GameObject* utensil = Child(root.get(), "Pan", Vector3(10, 0, 0));
        test->SetTablewareContainer(utensil->AddComponent<kitchen_test::TestUtensil>());
        stage = test;
        _recipe->stages.push_back(std::make_unique<kitchen_test::TestRecipeStage>(kind));
      }
      FastCamera(stage);
      level->stageTemplates.emplace_back(stage);
      // This gives the template root away, so it comes after the last use of root.
      platform::TemplateRegistry::Add(name, std::move(root));
    }
    platform::TemplateRegistry::Add("Level", std::move(levelRoot));
    LevelManager manager;
    manager.levels = {"Level"};
    // ASSERT_TRUE needs a function returning void, which is why the level is kept in a member and
    // not returned.
    ASSERT_TRUE(manager.TryBuildLevel({0, _recipe.get()}, [&](Level* l) { _level = l; }));
    _level->InitializeLevel(_recipe.get(), _cameraRig, _player);
    RunFrames(1);
    _level->StartLevel();
    ASSERT_TRUE(RunUntil(
        [this] { return Stage(0)->CurrentState().Value() == LevelBehaviourState::Started; }));
  }

  LevelStage* Stage(int i) const {
    return _level->CurrentLevelStages()[static_cast<std::size_t>(i)];
  }
  // A point given in stage i's frame (the level lays its stages side by side).
  Vector3 At(int i, const Vector3& local) const {
    return Stage(i)->GetTransform().TransformPoint(local);
  }
  template <class T>
  T* StageAs(int i) const {
    // Null if stage i is of another kind.
    return dynamic_cast<T*>(Stage(i));
  }

  PlayerController* _player = nullptr;
  CameraController* _cameraRig = nullptr;
  std::unique_ptr<Recipe> _recipe;
  Level* _level = nullptr;
};

// Raises the knife's cut event directly, so no blade, ingredient or timer takes part. The recipe
// step keeps its default cut count, which the expected progress shows to be 100: 99 events give
// 0.99 and one more gives 1.
TEST_F(KnifeStagesTest, CutObjectsCountsCutEventsToCompletionThroughTheLevel) {
  StartLevel({LevelStageType::CutObjects});
  auto* stage = StageAs<CutWithKnifeObjectsLevelStage>(0);
  Knife* knife = stage->knife.Get();
  // The knife came in from its start pose and is the player's.
  EXPECT_EQ(knife->GetTransform().Position(), At(0, Vector3(0, 1, 0)));
  EXPECT_EQ(knife->CurrentKnifeBehaviorType(), Knife::KnifeBehaviorType::Cut);
  ASSERT_EQ(_player->Interactables().size(), 1u);
  EXPECT_EQ(_player->JoystickInteractables().size(), 1u);

  for (int i = 0; i < 99; ++i) knife->OnCutObjectEvent().Raise({});
  EXPECT_NEAR(stage->StageProgress().Value(), 0.99f, 1e-5f);
  EXPECT_EQ(stage->CurrentState().Value(), LevelBehaviourState::Started);
  knife->OnCutObjectEvent().Raise({});
  EXPECT_FLOAT_EQ(stage->StageProgress().Value(), 1.0f);
  // The last stage ends through the level, which rates the dish.
  ASSERT_TRUE(RunUntil([&] { return _level->CurrentState().Value() == Level::State::Finish; }));
  EXPECT_EQ(stage->CurrentState().Value(), LevelBehaviourState::Finished);
  // A late cut after the finish must not push the progress past 1.
  knife->OnCutObjectEvent().Raise({});
  EXPECT_FLOAT_EQ(stage->StageProgress().Value(), 1.0f);
}

// When a clean-table stage comes first, the cut stage must skip the entrance from its start pose
// and only switch the knife to Cut.
TEST_F(KnifeStagesTest, CutObjectsAfterCleanTableKeepsTheKnifeWhereItIs) {
  StartLevel({LevelStageType::CleanTable, LevelStageType::CutObjects});
  auto* cut = StageAs<CutWithKnifeObjectsLevelStage>(1);
  Knife* knife = cut->knife.Get();
  EXPECT_EQ(knife->GetTransform().Position(), At(1, Vector3(0, 3, -3)));
  // Neither the start nor the end pose, so any entrance move would show in the exact comparison
  // below.
  knife->GetTransform().SetPosition(Vector3(1, 2, 3));
  _level->StartNextStage();
  ASSERT_TRUE(
      RunUntil([&] { return cut->CurrentState().Value() == LevelBehaviourState::Started; }));
  EXPECT_EQ(knife->GetTransform().Position(), Vector3(1, 2, 3));
  EXPECT_EQ(knife->CurrentKnifeBehaviorType(), Knife::KnifeBehaviorType::Cut);
}

TEST_F(KnifeStagesTest, CleanTableHandsTheKnifeOverInCleanModeAndMovesAPanOnlyBeforeAGrill) {
  struct Case {
    LevelStageType next;
    bool panMoves;
  };
  for (const Case& c :
       {Case{LevelStageType::PlateStage, false}, Case{LevelStageType::Grill, true}}) {
    SCOPED_TRACE(static_cast<int>(c.next));
    // Both rounds register the names Level, Stage0 and Stage1, so the first round's templates have
    // to go.
    platform::TemplateRegistry::Clear();
    StartLevel({LevelStageType::CleanTable, c.next});
    auto* clean = StageAs<CleanTableWithKnifeLevelStage>(0);
    EXPECT_EQ(clean->knife->CurrentKnifeBehaviorType(), Knife::KnifeBehaviorType::Clean);
    ASSERT_EQ(_player->JoystickInteractables().size(), 1u);
    EXPECT_NE(dynamic_cast<MoverPosition*>(_player->JoystickInteractables()[0]), nullptr);
    RunFor(0.5f);
    auto* pan = Stage(1)->TablewareContainer();
    if (c.panMoves) {
      // The pan belongs to stage 1 but ends at PanEnd, given in stage 0's frame.
      EXPECT_EQ(pan->GetTransform().Position(), At(0, Vector3(4, 1, 0)));
      EXPECT_EQ(static_cast<PanStage*>(Stage(1))->loadingCalls, 1);
    } else {
      EXPECT_EQ(pan->GetTransform().Position(), At(1, Vector3(10, 0, 0)));
    }
    // The level has to go before the next StartLevel() replaces its recipe. The player stays, and
    // the next round again expects exactly one joystick receiver.
    platform::Destroy(&_level->GetGameObject());
    RunFrames(1);
  }
}

// No transition transforms are set, so the path is empty when the component is created. The log
// capture must exist before that, since the report comes during AddComponent.
TEST_F(KnifeStagesTest, CleanTablePathOutsideTwoOrThreeIsReported) {
  platform::LogCapture log;
  auto* clean = GameObject::Create("Clean")->AddComponent<CleanTableWithKnifeLevelStage>();
  (void)clean;
  EXPECT_TRUE(log.Contains("it takes 2 or 3"));
}

}  // namespace

namespace {

// Only cutCount is in the JSON, so the minimum part size shows its default. Comparing the JSON of
// the step with that of its reloaded copy covers all written fields without naming them.
TEST(KnifeRecipeStagesTest, CutObjectsStepReadsAndWritesItsTuning) {
  RegisterCuttingRecipeStages();
  auto step = RecipeStage::Create(
      platform::Json::parse(R"({"type": "CutObjectsRecipeStage", "cutCount": 6})"), "test");
  auto* cut = dynamic_cast<CutObjectsRecipeStage*>(step.get());
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->CurrentLevelStageType(), LevelStageType::CutObjects);
  EXPECT_EQ(cut->CutCount(), 6);
  EXPECT_FLOAT_EQ(cut->MinPartsSize(), 0.1f);
  auto again = RecipeStage::Create(cut->ToJson(), "test");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->ToJson(), cut->ToJson());
  auto fill = RecipeStage::Create(platform::Json::parse(R"({"type": "FillPanRecipeStage"})"), "t");
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->CurrentLevelStageType(), LevelStageType::CleanTable);
}

}  // namespace
