/*
 * Builds levels from the game's content, calls SpawnFood on them directly instead of through the
 * restaurant's subscriptions, and runs the game for two seconds so the food can drop. The tests
 * then compare the Cuttables found under the level with the entries that should have produced
 * them, once for a cutting board and once for a cut-objects stage.
 */
#include "app/game_main/level_food_spawner.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/content/content_test_fixture.h"
#include "cutting/cuttable.h"
#include "cutting/cutting_board.h"
#include "cutting/cutting_board_level_stage.h"
#include "cutting/cutting_board_recipe_stage.h"
#include "game/camera_controller.h"
#include "game/input_lock.h"
#include "game/level.h"
#include "game/level_manager.h"
#include "game/model/recipe.h"
#include "game/player_controller.h"
#include "game/recipe_manager.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace {

class LevelFoodSpawnerTest : public ContentFixture {
 protected:
  LevelFoodSpawnerTest() {
    platform::PhysicsWorld::Get();
    _camera = platform::GameObject::Create("CameraRig")->AddComponent<CameraController>();
    _player = platform::GameObject::Create("Player")->AddComponent<PlayerController>();
    // Placed with no restaurant: it only drops what it is given (and says it watches nothing).
    _spawner = platform::GameObject::Create("Food")->AddComponent<LevelFoodSpawner>();
  }

  // Gives null for an unknown recipe, and also when TryBuildLevel has not called back before it
  // returns, since the callback writes to a local variable. Callers assert on the result before
  // using it.
  Level* BuildLevel(const char* recipeKey) {
    Recipe* recipe = RecipeManager::Instance()->FindRecipe(recipeKey);
    if (!recipe) return nullptr;
    Level* level = nullptr;
    LevelManager::Instance()->TryBuildLevel({0, recipe}, [&](Level* l) { level = l; });
    if (level) level->InitializeLevel(recipe, _camera, _player);
    return level;
  }

  static CuttingBoardLevelStage* Board(Level& level) {
    for (LevelStage* stage : level.CurrentLevelStages()) {
      if (auto* board = dynamic_cast<CuttingBoardLevelStage*>(stage)) return board;
    }
    return nullptr;
  }

  // As a member it is constructed before the constructor body runs, so it is already in place when
  // the spawner logs its missing restaurant.
  platform::LogCapture _log;
  CameraController* _camera = nullptr;
  PlayerController* _player = nullptr;
  LevelFoodSpawner* _spawner = nullptr;
};

TEST_F(LevelFoodSpawnerTest, TheBoardsSpawnerDropsEveryEntryOntoTheBoardWithItsTuning) {
  Level* level = BuildLevel("102");
  ASSERT_NE(level, nullptr);
  CuttingBoardLevelStage* board = Board(*level);
  ASSERT_NE(board, nullptr);
  auto* recipeStage = dynamic_cast<CuttingBoardRecipeStage*>(board->RecipeStage());
  ASSERT_NE(recipeStage, nullptr);
  // Entries carry counts, so two entries with counts 2 and 1 mean three Cuttables.
  int expected = 0;
  for (const auto& info : recipeStage->IngredientsInfos()) expected += info.count;
  ASSERT_GT(expected, 0);

  EXPECT_EQ(_spawner->SpawnFood(*level), 1);
  EXPECT_TRUE(InputLock::IsLocked());  // until the spawner is done
  RunFor(2.0f);
  EXPECT_FALSE(InputLock::IsLocked());
  const std::vector<Cuttable*> food =
      level->GetGameObject().GetComponentsInChildren<Cuttable>(true);
  // Must stop the test on a mismatch, because the loop below indexes the food by the expected
  // counts.
  ASSERT_EQ(static_cast<int>(food.size()), expected);
  // Runs on across the entries without a reset, so the food has to come back in entry order: with
  // counts 2 and 1, indices 0 and 1 are checked against the first entry and index 2 against the
  // second.
  std::size_t next = 0;
  for (const auto& info : recipeStage->IngredientsInfos()) {
    for (int i = 0; i < info.count; ++i, ++next) {
      const Cuttable& c = *food[next];
      EXPECT_EQ(c.IngredientType(), info.ingredientType);
      EXPECT_EQ(c.maxCuts, info.cutCount);
      EXPECT_FLOAT_EQ(c.MinMass(), info.minMass);
      EXPECT_FLOAT_EQ(c.MinSize(), info.minPartSize);
      EXPECT_FLOAT_EQ(c.ProgressCutGrowCoefficient(), info.progressCutGrowCoefficient);
    }
  }
  // They fall and come to rest on the board, not beside it.
  const platform::Vector3 centre = board->CuttingBoard()->CenterTransform()->Position();
  // The height has a lower bound too, with 0.05 of slack below the centre, so a piece that fell
  // through the board fails even when its x and z fit.
  for (const Cuttable* c : food) {
    const platform::Vector3 p = c->GetTransform().Position();
    EXPECT_LE(std::abs(p.x - centre.x), 1.5f);
    EXPECT_LE(std::abs(p.z - centre.z), 1.5f);
    EXPECT_GT(p.y, centre.y - 0.05f);
    EXPECT_LT(p.y, centre.y + 1.5f);
  }
}

TEST_F(LevelFoodSpawnerTest, ACutObjectsStageGetsTheRecipesFoodWhereItCuts) {
  Level* level = BuildLevel("191");
  ASSERT_NE(level, nullptr);
  Recipe* recipe = RecipeManager::Instance()->FindRecipe("191");
  // Summed from the recipe itself, not from a stage's own list, because SpawnFood copies these
  // entries for a cut-objects stage.
  int expected = 0;
  for (const auto& info : recipe->ingredientsInfos) expected += info.count;
  ASSERT_GT(expected, 0);
  EXPECT_EQ(_spawner->SpawnFood(*level), 1);
  RunFor(2.0f);
  const std::vector<Cuttable*> food =
      level->GetGameObject().GetComponentsInChildren<Cuttable>(true);
  EXPECT_EQ(static_cast<int>(food.size()), expected);
}

}  // namespace
