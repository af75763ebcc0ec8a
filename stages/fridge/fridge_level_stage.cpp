/*
 * Ties the fridge, the spawn controller and the scales on the next stage's utensil into one level
 * stage. Initialize builds the grid, finds the scales, works out the target mass and passes all of
 * it to the spawner, in that order because each step uses the earlier ones. While the stage runs,
 * the spawner's target event starts a delay that ends in the level's next stage. The finish then
 * scores what lies on the scales and takes the stage's listeners and scales down.
 */
#include "stages/fridge/fridge_level_stage.h"

#include <algorithm>
#include <utility>

#include "game/level.h"
#include "game/model/recipe.h"
#include "game/player_controller.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/timers.h"

FridgeLevelStage::FridgeLevelStage(const FridgeLevelStage& other)
    : LevelStage(other),
      ingredientsSpawnController(other.ingredientsSpawnController),
      fridge(other.fridge),
      ingredientsContainerTranslateDelay(other.ingredientsContainerTranslateDelay) {}

// _kitchenScalesContainer is left out because a copy starts without one and Initialize looks it
// up.
void FridgeLevelStage::RemapReferences(const platform::CloneMap& map) {
  LevelStage::RemapReferences(map);
  map.RemapInPlace(ingredientsSpawnController);
  map.RemapInPlace(fridge);
}

// Reads the built grid, so the fridge must be initialized first. Containers of 100 and 100 of a
// correct kind, one of 60 of another kind and an additional mass of 20 give 220. A null recipe
// gives 0.
float FridgeLevelStage::CalculateMinTargetMass(const ::Recipe* recipe) const {
  if (!recipe) return 0.0f;
  float target = 0.0f;
  if (const ::Fridge* f = fridge.Get()) {
    for (const FridgeContainer* container : f->AllContainers()) {
      // Asking only whether some entry matches counts a container once, even if the recipe lists
      // its kind twice.
      const bool correct =
          std::any_of(recipe->ingredientInfos.begin(), recipe->ingredientInfos.end(),
                      [container](const RecipeIngredientInfo& info) {
                        return info.isCorrect && info.type == container->IngredientType();
                      });
      if (correct) target += container->TotalMass();
    }
  }
  return target + recipe->additionalRequiredMass;
}

void FridgeLevelStage::Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage,
                                  ILevelStage* prev, ILevelStage* next) {
  LevelStage::Initialize(level, recipe, recipeStage, prev, next);
  const std::string& name = GetGameObject().Name();
  // A step of another type gives null; the grid is then not built, but the rest of the setup still
  // runs.
  _fridgeRecipeStage = dynamic_cast<FridgeRecipeStage*>(recipeStage);
  if (!_fridgeRecipeStage) platform::LogError(name, ": fridge stage without a fridge recipe step");
  ::Fridge* f = fridge.Get();
  // Must come before the target and held masses below, which are summed over the containers
  // created here.
  if (f && _fridgeRecipeStage) f->Initialize(_fridgeRecipeStage->fridgeContainerDatas);

  ITablewareContainer* nextUtensil = next ? next->TablewareContainer() : nullptr;
  auto* utensil = dynamic_cast<::TablewareContainer*>(nextUtensil);
  ::KitchenScalesContainer* scales =
      utensil ? utensil->GetGameObject().GetComponent<::KitchenScalesContainer>() : nullptr;
  if (!next) {
    platform::LogError(name, ": fridge stage without a next stage to send the ingredients to");
  } else if (!scales) {
    platform::LogError(name, ": the stage after the fridge has no scales on its utensil");
  }
  _kitchenScalesContainer = scales;
  // The scales were found through the utensil, so utensil cannot be null here.
  if (scales) scales->SetRecipe(recipe, utensil->DetectObjectsTriggerHandler());

  _cachedRecipe = recipe;
  float minTargetMass = CalculateMinTargetMass(recipe);
  if (f) {
    float held = 0.0f;
    // Counts every container, of correct kinds or not.
    for (const FridgeContainer* container : f->AllContainers()) held += container->TotalMass();
    // Containers of 100, 100 and 60, the last not a correct kind, hold 260; an additional mass of
    // 80 makes the target 280, which is lowered to 260. The second test leaves the target alone
    // when the spawner would already accept the held mass as reaching it.
    if (held < minTargetMass &&
        !IngredientsSpawnController::IsTargetMassReached(held, minTargetMass)) {
      // The stage could never move on: ask only for what the fridge holds.
      platform::LogError(name, ": the fridge holds ", held, " but recipe ",
                         recipe ? recipe->recipeKey : std::string("?"), " needs ", minTargetMass,
                         "; the target is lowered to what it holds");
      minTargetMass = held;
    }
  }
  if (::IngredientsSpawnController* spawner = ingredientsSpawnController.Get()) {
    spawner->Initialize(f, scales, level ? &level->GetTransform() : nullptr, minTargetMass);
  }
}

platform::Subscription FridgeLevelStage::SubscribeIngredientEvent(
    std::function<void(IngredientType, IngredientEmotion, bool)> observer) {
  ::KitchenScalesContainer* scales = _kitchenScalesContainer.Get();
  // Once the finish has dropped the scales, new subscribers get an empty subscription.
  if (!scales || !observer) return {};
  return scales->IngredientEvent().Subscribe(std::move(observer));
}

platform::Subscription FridgeLevelStage::SubscribeMassFactor(std::function<void(float)> observer) {
  ::IngredientsSpawnController* spawner = ingredientsSpawnController.Get();
  if (!spawner || !observer) return {};
  return spawner->MassFactor().Subscribe(
      [observer = std::move(observer)](const float& factor) { observer(factor); });
}

void FridgeLevelStage::SetPlayerController(PlayerController* playerController) {
  LevelStage::SetPlayerController(playerController);
  if (::IngredientsSpawnController* spawner = ingredientsSpawnController.Get()) {
    spawner->SetPlayerController(playerController);
  }
}

void FridgeLevelStage::StartStateInternal(LevelStage*, Callback onFinishCallback) {
  ::IngredientsSpawnController* spawner = ingredientsSpawnController.Get();
  if (spawner) {
    spawner->StartInteraction();
    // Removes a listener left from an earlier start, so one event does not run the handler twice.
    // An id of 0 means none is registered.
    if (_targetMassListener) spawner->OnTargetMassReached().Remove(_targetMassListener);
    _targetMassListener =
        spawner->OnTargetMassReached().Add(*this, [this] { OnTargetMassReached(); });
  }
  if (::KitchenScalesContainer* scales = _kitchenScalesContainer.Get()) scales->StartInteract();
  // The callback waits for the next frame, so the rest of this method, including opening the
  // fridge, runs before it.
  Track(platform::Timers::NextFrame(this, [callback = std::move(onFinishCallback)] {
    if (callback) callback();
  }));
  // Nothing waits for the open timeline; interaction has already been started above.
  if (::Fridge* f = fridge.Get()) f->Open(nullptr);
}

void FridgeLevelStage::OnTargetMassReached() {
  Level* level = CachedLevel();
  // Checked here and again when the timer fires, because the level can move on during the delay.
  if (!level || level->CurrentLevelStage().Value().Get() != this) return;
  platform::Handle<FridgeLevelStage> self(this);
  // The timer holds a handle rather than a raw pointer, so a stage destroyed during the delay is
  // detected instead of used.
  Track(platform::Timers::Once(this, ingredientsContainerTranslateDelay, [self] {
    FridgeLevelStage* stage = self.Get();
    Level* live = stage ? stage->CachedLevel() : nullptr;
    // A fridge that is no longer current must not push the level past a later stage.
    if (live && live->CurrentLevelStage().Value().Get() == stage) live->StartNextStage();
  }));
}

// The order matters: input and the target listener stop first, the score is taken while the scales
// still exist, and only then are they destroyed. Without a next stage the utensil and camera steps
// are skipped, but the penalty still applies.
void FridgeLevelStage::FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) {
  if (::IngredientsSpawnController* spawner = ingredientsSpawnController.Get()) {
    spawner->StopInteraction();
    if (_targetMassListener) spawner->OnTargetMassReached().Remove(_targetMassListener);
  }
  _targetMassListener = 0;
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();

  ::TablewareContainer* utensil = nextStage ? nextStage->TablewareContainer() : nullptr;
  if (utensil) utensil->SetState(TablewareContainerState::Free);
  ::KitchenScalesContainer* scales = _kitchenScalesContainer.Get();
  if (scales) {
    scales->StopInteract();
    const ::Recipe* recipe = Recipe();
    Level* level = CachedLevel();
    if (recipe && level) {
      // The penalty is subtracted from the level's running result: 1.0 with a penalty of 0.25
      // becomes 0.75. Without a recipe or level the result is untouched.
      const float penalty = recipe->GetTotalPenalty(scales->GetIngredientTypes());
      level->SetLevelResult(level->LevelResult() - penalty);
    }
  }
  if (utensil) utensil->SetState(TablewareContainerState::Loading);
  if (scales) platform::Destroy(scales);
  // From here the stage's accessor and SubscribeIngredientEvent treat the scales as gone.
  _kitchenScalesContainer = nullptr;
  // The camera goes first: the next stage, started from the callback, glides on from here.
  if (nextStage) nextStage->TranslateCamera(false, nullptr);
  if (onFinishCallback) onFinishCallback();
  // The fridge is looked up only after the callback, so one destroyed by it is skipped. The close
  // timeline plays on while the level continues.
  if (::Fridge* f = fridge.Get()) f->Close(nullptr);
}

// The finish has already removed the listener and the scales, so this only reports back, at once.
void FridgeLevelStage::ClearStateInternal(Callback onFinishCallback) {
  if (onFinishCallback) onFinishCallback();
}
