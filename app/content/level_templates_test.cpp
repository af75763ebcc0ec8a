#include "app/content/level_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "app/content/content_test_fixture.h"
#include "app/content/template_parts.h"
#include "cutting/cuttable.h"
#include "cutting/cuttables_controller.h"
#include "cutting/cutting_board.h"
#include "cutting/cutting_board_level_stage.h"
#include "cutting/knife.h"
#include "game/camera_controller.h"
#include "game/level.h"
#include "game/level_manager.h"
#include "game/level_stage.h"
#include "game/live_cuttables.h"
#include "game/player_controller.h"
#include "game/recipe_manager.h"
#include "game/resource_manager.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "stages/fridge/fridge_level_stage.h"
#include "stages/serving/plate_level_stage.h"

namespace {

// An offset from the bowl's floor that lies inside its wall (4 by 5) and below its rim.
bool InTheBowl(const platform::Vector3& d) {
  return std::abs(d.x) < 2.0f && std::abs(d.z) < 2.5f && d.y > 0.0f && d.y < 1.0f;
}

class LevelTemplatesTest : public ContentFixture {
 protected:
  LevelTemplatesTest() {
    _camera = platform::GameObject::Create("CameraRig")->AddComponent<CameraController>();
    _player = platform::GameObject::Create("Player")->AddComponent<PlayerController>();
  }

  // The salad level of recipe "101", initialized; its cutting-board stage (none on failure).
  CuttingBoardLevelStage* BuildSaladLevel(Level*& level) {
    level = nullptr;
    Recipe* recipe = RecipeManager::Instance()->FindRecipe("101");
    if (!recipe ||
        !LevelManager::Instance()->TryBuildLevel({0, recipe}, [&](Level* l) { level = l; }) ||
        !level) {
      ADD_FAILURE() << "the level of recipe 101 was not built";
      return nullptr;
    }
    level->InitializeLevel(recipe, _camera, _player);
    auto* stage = dynamic_cast<CuttingBoardLevelStage*>(level->CurrentLevelStages().front());
    if (!stage) ADD_FAILURE() << "the first stage is no cutting board";
    return stage;
  }

  // Starts the level; the board's knife once it has entered cut mode (none if it never does).
  Knife* StartCutting(Level& level, CuttingBoardLevelStage& stage) {
    level.StartLevel();
    Knife* knife = stage.CuttingBoard()->CurrentKnife();
    if (!knife ||
        !RunUntil(
            [&] { return knife->CurrentKnifeBehaviorType() == Knife::KnifeBehaviorType::Cut; },
            300)) {
      ADD_FAILURE() << "the knife never entered cut mode";
      return nullptr;
    }
    return knife;
  }

  // The next button: the board is carried off until the level runs `next`.
  bool ClearTheBoardUntil(Level& level, CuttingBoardLevelStage& stage, const LevelStage* next) {
    stage.StartClearStage();
    return RunUntil([&] { return level.CurrentLevelStage().Value().Get() == next; }, 60 * 10);
  }

  CameraController* _camera = nullptr;
  PlayerController* _player = nullptr;
};

TEST_F(LevelTemplatesTest, TheLevelManagerNamesRegisteredLevelTemplates) {
  const LevelManager* levels = LevelManager::Instance();
  ASSERT_FALSE(levels->levels.empty());
  for (const std::string& name : levels->levels) {
    platform::GameObject* templ = platform::TemplateRegistry::Find(name);
    ASSERT_NE(templ, nullptr) << name;
    const Level* level = templ->GetComponent<Level>();
    ASSERT_NE(level, nullptr) << name;
    EXPECT_GE(level->stageTemplates.size(), 4u);
    std::set<LevelStageType> kinds;
    for (const auto& stage : level->stageTemplates) {
      ASSERT_TRUE(stage.IsAlive());
      EXPECT_TRUE(kinds.insert(stage->StageType()).second) << "one template per stage kind";
    }
  }
}

TEST_F(LevelTemplatesTest, BoardThresholdsAndPenaltyAreTheDesignedOnes) {
  platform::GameObject* templ =
      platform::TemplateRegistry::Find(content::CUTTING_BOARD_STAGE_TEMPLATE);
  ASSERT_NE(templ, nullptr);
  const auto* stage = templ->GetComponent<CuttingBoardLevelStage>();
  ASSERT_NE(stage, nullptr);
  ASSERT_EQ(stage->cuttingProgressInfos.size(), 3u);
  EXPECT_FLOAT_EQ(stage->cuttingProgressInfos[0].needCutCountFactor, 0.33f);
  EXPECT_FLOAT_EQ(stage->cuttingProgressInfos[1].needCutCountFactor, 0.66f);
  EXPECT_FLOAT_EQ(stage->cuttingProgressInfos[2].needCutCountFactor, 1.0f);
  EXPECT_FLOAT_EQ(stage->starMissingPenalty, 0.1f);
  ASSERT_TRUE(stage->cuttingBoard.IsAlive());
  EXPECT_TRUE(stage->cuttingBoard->triggerHandler.IsAlive());
  EXPECT_TRUE(stage->cuttingBoard->knifeTransform.IsAlive());
  EXPECT_TRUE(stage->finishKnifeTransform.IsAlive());
  EXPECT_TRUE(stage->cleanBoardKnifeTransform.IsAlive());
}

TEST_F(LevelTemplatesTest, EveryRecipeBuildsOneStagePerStepAndTheBoardGetsTheEquippedKnife) {
  platform::LogCapture log;
  for (const auto& recipe : RecipeManager::Instance()->recipes) {
    SCOPED_TRACE(recipe->recipeKey);
    Level* level = nullptr;
    ASSERT_TRUE(LevelManager::Instance()->TryBuildLevel({0, recipe.get()},
                                                        [&](Level* built) { level = built; }));
    ASSERT_NE(level, nullptr);
    level->InitializeLevel(recipe.get(), _camera, _player);
    const std::vector<LevelStage*> stages = level->CurrentLevelStages();
    ASSERT_EQ(stages.size(), recipe->stages.size());
    for (std::size_t i = 0; i < stages.size(); ++i) {
      const LevelStageType kind = stages[i]->StageType();
      EXPECT_EQ(kind, recipe->stages[i]->CurrentLevelStageType());
      // Free cutting and dragging happen on the counter, and the fridge hands its fruit to the
      // next stage's utensil: none of them has a utensil of its own.
      if (kind != LevelStageType::DragObjects && kind != LevelStageType::CutObjects &&
          kind != LevelStageType::Fridge) {
        EXPECT_NE(stages[i]->TablewareContainer(), nullptr);
      }
    }
    if (auto* board = dynamic_cast<CuttingBoardLevelStage*>(stages.front())) {
      ASSERT_NE(board->CuttingBoard(), nullptr);
      ASSERT_NE(board->CuttingBoard()->CurrentKnife(), nullptr);
      EXPECT_EQ(board->CuttingBoard()->CurrentKnife()->GetGameObject().Name().rfind("KnifeChef", 0),
                0u);
    }
    if (auto* fridge = dynamic_cast<FridgeLevelStage*>(stages.front())) {
      // The fridge fills the scales of the stage after it with everything its recipe asks for.
      EXPECT_NE(fridge->KitchenScalesContainer(), nullptr);
      EXPECT_GT(fridge->IngredientsSpawnController()->MinTargetMass(), 0.0f);
      EXPECT_FLOAT_EQ(fridge->IngredientsSpawnController()->MinTargetMass(),
                      fridge->CalculateMinTargetMass(recipe.get()));
    }
    RunFrames(2);
    platform::Destroy(&level->GetGameObject());
    RunFrames(1);
  }
  for (const auto& entry : log.Entries()) {
    EXPECT_NE(entry.level, platform::LogLevel::kError) << entry.message;
  }
}

// The geometry works together: food dropped on the board lies in the knife's reach, holding
// the finger down on the entered knife cuts it, and the board hands the pieces to the bowl.
TEST_F(LevelTemplatesTest, HoldingTheKnifeOnTheBoardCutsTheFood) {
  platform::PhysicsWorld::Get();
  Level* level = nullptr;
  CuttingBoardLevelStage* stage = BuildSaladLevel(level);
  ASSERT_NE(stage, nullptr);
  const platform::Vector3 top = stage->CuttingBoard()->GetTransform().Position();
  for (float x : {-0.6f, 0.6f}) {
    platform::GameObject* food =
        ResourceManager::Instance()->CreateIngredient(IngredientType::Tomato, nullptr);
    ASSERT_NE(food, nullptr);
    food->GetTransform().SetPosition(top + platform::Vector3(x, 0.5f, 0.0f));
  }
  RunFor(1.0f);
  Knife* knife = StartCutting(*level, *stage);
  ASSERT_NE(knife, nullptr);
  EXPECT_GT(stage->NeedCutCount(), 0.0f);
  knife->PointerDown(platform::Vector3::Zero);
  RunFor(2.0f);
  knife->PointerUp(platform::Vector3::Zero);
  EXPECT_GT(CuttablesController::Count(), 2u);
  EXPECT_GT(stage->StageProgress().Value(), 0.0f);
  // The next button: the board is carried to the bowl, tipped, and the level plays on to its end.
  stage->StartClearStage();
  ASSERT_TRUE(
      RunUntil([&] { return level->CurrentState().Value() == Level::State::Finish; }, 60 * 15));
  ::TablewareContainer* bowl = level->CurrentLevelStages()[1]->TablewareContainer();
  EXPECT_FALSE(bowl->CookedObjects().empty());
}

// The next button on a board of whole food: the board is carried to the bowl and tipped, and
// everything it held slides off its low edge into the bowl.
TEST_F(LevelTemplatesTest, TheBoardTipsAllItsFoodIntoTheBowl) {
  platform::PhysicsWorld::Get();
  Level* level = nullptr;
  CuttingBoardLevelStage* stage = BuildSaladLevel(level);
  ASSERT_NE(stage, nullptr);
  const std::vector<LevelStage*> stages = level->CurrentLevelStages();
  ASSERT_EQ(stages[1]->StageType(), LevelStageType::Bowl);
  const platform::Vector3 top = stage->CuttingBoard()->GetTransform().Position();
  std::vector<platform::Transform*> food;
  for (float x : {-1.2f, 0.0f, 1.2f}) {
    platform::GameObject* o =
        ResourceManager::Instance()->CreateIngredient(IngredientType::Tomato, nullptr);
    ASSERT_NE(o, nullptr);
    o->GetTransform().SetPosition(top + platform::Vector3(x, 0.5f, 0.0f));
    food.push_back(&o->GetTransform());
  }
  RunFor(1.0f);
  ASSERT_NE(StartCutting(*level, *stage), nullptr);
  ASSERT_TRUE(ClearTheBoardUntil(*level, *stage, stages[1]));
  RunFor(1.0f);

  const ::TablewareContainer* bowl = stages[1]->TablewareContainer();
  const platform::Vector3 floor = bowl->GetTransform().Position();
  for (const platform::Transform* piece : food) {
    const platform::Vector3 d = piece->Position() - floor;
    EXPECT_TRUE(InTheBowl(d)) << piece->GetGameObject().Name() << " ended at " << d.x << ", " << d.y
                              << ", " << d.z << " from the bowl";
  }
  EXPECT_EQ(bowl->CookedObjects().size(), food.size());
}

// Cut food on the board: the pieces lying on it ride on it while it is carried and tipped, and
// all of them end in the bowl (none hops off on the way or is left on the board as it lifts).
TEST_F(LevelTemplatesTest, EveryCutPieceOnTheBoardRidesItIntoTheBowl) {
  platform::PhysicsWorld::Get();
  const struct {
    IngredientType kind;
    std::vector<float> xs;
    float cutSeconds;
  } cases[] = {{IngredientType::Tomato, {-0.6f, 0.6f}, 2.0f},
               {IngredientType::Tomato, {-0.8f, 0.0f, 0.8f}, 3.0f},
               {IngredientType::Carrot, {-0.5f, 0.5f}, 2.5f},
               {IngredientType::Cucumber, {-0.4f, 0.4f}, 3.0f},
               {IngredientType::Tomato, {-1.0f, 1.0f}, 1.5f},
               {IngredientType::Carrot, {-0.8f, 0.0f, 0.8f}, 3.0f},
               {IngredientType::Eggplant, {-0.5f, 0.5f}, 2.0f},
               {IngredientType::Banana, {-0.6f, 0.6f}, 2.5f},
               {IngredientType::Tomato, {-0.3f, 0.3f}, 4.0f},
               {IngredientType::Onion, {-0.6f, 0.6f}, 2.0f}};
  std::size_t piecesOnBoard = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    SCOPED_TRACE(c.xs.size());
    Level* level = nullptr;
    CuttingBoardLevelStage* stage = BuildSaladLevel(level);
    ASSERT_NE(stage, nullptr);
    const std::vector<LevelStage*> stages = level->CurrentLevelStages();
    ASSERT_EQ(stages[1]->StageType(), LevelStageType::Bowl);
    const platform::Transform& board = stage->CuttingBoard()->GetTransform();
    for (float x : c.xs) {
      platform::GameObject* food = ResourceManager::Instance()->CreateIngredient(c.kind, nullptr);
      ASSERT_NE(food, nullptr);
      food->GetTransform().SetPosition(board.Position() + platform::Vector3(x, 0.5f, 0.0f));
    }
    RunFor(1.0f);
    Knife* knife = StartCutting(*level, *stage);
    ASSERT_NE(knife, nullptr);
    knife->PointerDown(platform::Vector3::Zero);
    RunFor(c.cutSeconds);
    knife->PointerUp(platform::Vector3::Zero);
    RunFor(1.0f);
    // The pieces lying on the board; what the cut threw off it or into the air is not the
    // carry's to save.
    std::vector<platform::Rigidbody*> onBoard;
    for (const LiveCuttable& piece : LiveCuttables::List()) {
      const platform::Vector3 d = board.InverseTransformPoint(piece.body->WorldCenterOfMass());
      if (std::abs(d.x) < content::BOARD_SIZE.x * 0.5f &&
          std::abs(d.z) < content::BOARD_SIZE.z * 0.5f && d.y > -0.1f && d.y < 0.5f &&
          piece.body->Velocity().Magnitude() < 0.5f) {
        onBoard.push_back(piece.body);
      }
    }
    piecesOnBoard += onBoard.size();
    ASSERT_TRUE(ClearTheBoardUntil(*level, *stage, stages[1]));
    RunFor(1.5f);

    const ::TablewareContainer* bowl = stages[1]->TablewareContainer();
    const platform::Vector3 floor = bowl->GetTransform().Position();
    for (const platform::Rigidbody* piece : onBoard) {
      const platform::Vector3 d = piece->WorldCenterOfMass() - floor;
      EXPECT_TRUE(InTheBowl(d)) << piece->GetGameObject().Name() << " ended at " << d.x << ", "
                                << d.y << ", " << d.z << " from the bowl";
    }
    const std::vector<platform::Rigidbody*> held = bowl->CookedObjects();
    for (const platform::Rigidbody* piece : onBoard) {
      EXPECT_NE(std::find(held.begin(), held.end(), piece), held.end());
    }
    platform::Destroy(&level->GetGameObject());
    RunFrames(1);
  }
  EXPECT_GT(piecesOnBoard, 2 * std::size(cases)) << "the food is cut";
}

}  // namespace
