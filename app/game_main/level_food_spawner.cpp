/*
 * Follows the restaurant through two nested subscriptions: the outer one reacts to each change of
 * the current level and replaces the inner one, which waits for that level to become Initialized
 * and then calls SpawnFood. SpawnFood walks the level's stages and starts the drop in those that
 * cut food.
 */
#include "app/game_main/level_food_spawner.h"

#include <memory>

#include "cutting/cut_with_knife_objects_level_stage.h"
#include "cutting/cutting_board_level_stage.h"
#include "cutting/cutting_board_recipe_stage.h"
#include "cutting/objects_spawner.h"
#include "game/level.h"
#include "game/model/recipe.h"
#include "game/restaurant.h"
#include "platform/log/log.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

void LevelFoodSpawner::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(restaurant);
}

void LevelFoodSpawner::OnCreate() {
  ::Restaurant* r = restaurant.Get();
  if (!r) {
    platform::LogError("LevelFoodSpawner: no restaurant to watch");
    return;
  }
  _levelWatch = r->CurrentLevel().Subscribe([this](const platform::Handle<Level>& handle) {
    // Ends the previous level's watch before the null check, so a change to no level leaves no old
    // watch behind.
    _stateWatch = platform::Subscription();
    if (!handle.Get()) return;
    _stateWatch = handle->CurrentState().Subscribe([this, handle](const Level::State& state) {
      // Looked up again at the state change, because the level may be gone by then.
      Level* live = handle.Get();
      if (state == Level::State::Initialized && live) SpawnFood(*live);
    });
  });
}

void LevelFoodSpawner::OnRemove() {
  _stateWatch = platform::Subscription();
  _levelWatch = platform::Subscription();
}

int LevelFoodSpawner::SpawnFood(Level& level) const {
  int stages = 0;
  for (LevelStage* stage : level.CurrentLevelStages()) {
    if (auto* board = dynamic_cast<CuttingBoardLevelStage*>(stage)) {
      board->StartSpawnState(nullptr);
      ++stages;
      continue;
    }
    auto* cut = dynamic_cast<CutWithKnifeObjectsLevelStage*>(stage);
    ObjectsSpawner* spawner = cut ? cut->GetComponentInChildren<ObjectsSpawner>(true) : nullptr;
    const Recipe* recipe = cut ? cut->Recipe() : nullptr;
    // A stage of any other kind leaves both pointers null and is skipped uncounted.
    if (!spawner || !recipe) continue;
    // The cut-objects step names no food of its own: it cuts the recipe's ingredients.
    auto food = std::make_shared<CuttingBoardRecipeStage>();
    for (const Recipe::IngredientInfo& info : recipe->ingredientsInfos) {
      food->ingredientsInfos.push_back({info.ingredientType, info.count, info.cutCount,
                                        info.minPartSize, info.minMass,
                                        info.progressCutGrowCoefficient});
    }
    // SpawnAll gets a raw pointer, so the otherwise empty callback shares ownership of the entries
    // and keeps them alive while the spawner holds it.
    spawner->SpawnAll(food.get(), &level.GetTransform(), [food] {});
    ++stages;
  }
  return stages;
}
