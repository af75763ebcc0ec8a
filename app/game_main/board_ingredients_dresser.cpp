/*
 * Waits for the restaurant's current level to report Initialized, then builds ingredient objects
 * from the recipe stage's entries and scatters them over the level's cutting boards. Two nested
 * subscriptions carry the control: the outer one follows level changes and replaces the inner one,
 * which follows the state of the level at hand. Dress does the placing and remembers nothing
 * between calls, so calling it twice on a level places a second set.
 */
#include "app/game_main/board_ingredients_dresser.h"

#include "cutting/cuttable.h"
#include "cutting/cutting_board.h"
#include "cutting/cutting_board_level_stage.h"
#include "cutting/cutting_board_recipe_stage.h"
#include "game/level.h"
#include "game/resource_manager.h"
#include "game/restaurant.h"
#include "platform/log/log.h"
#include "platform/math/quaternion.h"
#include "platform/math/random.h"
#include "platform/scene/game_object.h"

// The two subscriptions are left out of the copy because their callbacks capture the source's
// this; a copy makes its own when its OnCreate runs.
BoardIngredientsDresser::BoardIngredientsDresser(const BoardIngredientsDresser& other)
    : platform::Component(other),
      spread(other.spread),
      dropHeight(other.dropHeight),
      layerHeight(other.layerHeight),
      restaurant(other.restaurant) {}

void BoardIngredientsDresser::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(restaurant);
}

void BoardIngredientsDresser::OnCreate() {
  ::Restaurant* r = restaurant.Get();
  if (!r) {
    platform::LogError("BoardIngredientsDresser: no restaurant to watch");
    return;
  }
  _levelWatch = r->CurrentLevel().Subscribe([this](const platform::Handle<Level>& handle) {
    // The previous level's watch goes first, so a null level leaves no state subscription behind.
    _stateWatch = platform::Subscription();
    Level* level = handle.Get();
    if (!level) return;
    _stateWatch = level->CurrentState().Subscribe([this, handle](const Level::State& state) {
      // The handle is resolved again at each report, since the level can be gone by then.
      Level* live = handle.Get();
      if (state == Level::State::Initialized && live) Dress(*live);
    });
  });
}

void BoardIngredientsDresser::OnRemove() {
  _stateWatch = platform::Subscription();
  _levelWatch = platform::Subscription();
}

int BoardIngredientsDresser::Dress(Level& level) const {
  const ResourceManager* resources = ResourceManager::Instance();
  int placed = 0;
  for (LevelStage* stage : level.CurrentLevelStages()) {
    auto* boardStage = dynamic_cast<CuttingBoardLevelStage*>(stage);
    auto* recipeStage =
        boardStage ? dynamic_cast<CuttingBoardRecipeStage*>(boardStage->RecipeStage()) : nullptr;
    CuttingBoard* board = boardStage ? boardStage->CuttingBoard() : nullptr;
    if (!recipeStage || !board || !resources) continue;
    const platform::Transform* centre =
        board->CenterTransform() ? board->CenterTransform() : &board->GetTransform();
    // Runs on across all entries of one stage, so each piece gets its own layer: with the default
    // heights the first three start 0.6, 1.3 and 2.0 above the centre.
    int index = 0;
    for (const auto& info : recipeStage->IngredientsInfos()) {
      for (int i = 0; i < info.count; ++i) {
        platform::GameObject* food =
            resources->CreateIngredient(info.ingredientType, &level.GetTransform());
        Cuttable* cuttable = food ? food->GetComponent<Cuttable>() : nullptr;
        if (!cuttable) {
          platform::LogError("BoardIngredientsDresser: no cuttable template for ingredient ",
                             static_cast<int>(info.ingredientType));
          if (food) platform::Destroy(food);
          // Further copies would ask for the same ingredient type, so only the copy loop ends
          // here; the next entry is still tried.
          break;
        }
        const platform::Vector3 offset(platform::Random::Range(-spread, spread),
                                       dropHeight + layerHeight * static_cast<float>(index),
                                       platform::Random::Range(-spread, spread));
        food->GetTransform().SetPosition(centre->Position() + offset);
        food->GetTransform().SetRotation(platform::Quaternion::Euler(
            platform::Random::Range(0.0f, 360.0f), platform::Random::Range(0.0f, 360.0f),
            platform::Random::Range(0.0f, 360.0f)));
        cuttable->SetMaxCuts(info.cutCount);
        cuttable->minMass = info.minMass;
        cuttable->minSize = info.minPartSize;
        cuttable->progressCutGrowCoefficient = info.progressCutGrowCoefficient;
        ++index;
        ++placed;
      }
    }
  }
  return placed;
}
