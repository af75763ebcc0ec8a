// The fridge stage: the player taps ingredients out of the fridge onto the next stage's utensil,
// whose KitchenScalesContainer counts the kinds; once the landed mass reaches the recipe's
// target the level moves on after ingredientsContainerTranslateDelay seconds.
//
// The stage does not move the camera when it starts. Its finish takes the recipe's ingredient
// penalty for the kinds lying on the scales, destroys the scales container, sends the camera to
// the next stage and then calls back (so the next stage's own camera glide, started from that
// callback, wins), and closes the fridge. Without a next stage or scales it logs and goes on.
#pragma once

#include "game/level_stage.h"
#include "platform/events/subscription.h"
#include "platform/scene/handle.h"
#include "stages/fridge/fridge.h"
#include "stages/fridge/fridge_recipe_stage.h"
#include "stages/fridge/ingredients_spawn_controller.h"
#include "stages/fridge/kitchen_scales_container.h"
#include "ui/ui_game_services.h"

class FridgeLevelStage : public LevelStage, public IUIFridgeStage {
  PLATFORM_COMPONENT(FridgeLevelStage)

 public:
  FridgeLevelStage() = default;
  // Design data only.
  FridgeLevelStage(const FridgeLevelStage& other);

  // Design data, in declaration order.
  platform::Handle<::IngredientsSpawnController> ingredientsSpawnController;
  platform::Handle<::Fridge> fridge;
  float ingredientsContainerTranslateDelay = 0.5f;

  LevelStageType StageType() const override { return LevelStageType::Fridge; }
  ::RecipeStage* RecipeStage() const override { return _fridgeRecipeStage; }
  ::KitchenScalesContainer* KitchenScalesContainer() const { return _kitchenScalesContainer.Get(); }
  ::IngredientsSpawnController* IngredientsSpawnController() const {
    return ingredientsSpawnController.Get();
  }
  ::Fridge* Fridge() const { return fridge.Get(); }

  // The summed mass of every container of a kind the recipe names as correct, plus the
  // recipe's additionalRequiredMass.
  float CalculateMinTargetMass(const ::Recipe* recipe) const;

  // The recipe ribbon's view: the scales' kind events and the spawner's mass factor (nothing
  // once the scales are gone or without a spawner).
  platform::Subscription SubscribeIngredientEvent(
      std::function<void(IngredientType, IngredientEmotion, bool)> observer) override;
  platform::Subscription SubscribeMassFactor(std::function<void(float)> observer) override;

  void Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage, ILevelStage* prev,
                  ILevelStage* next) override;
  void SetPlayerController(PlayerController* playerController) override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  void StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) override;
  void FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) override;
  void ClearStateInternal(Callback onFinishCallback) override;

 private:
  void OnTargetMassReached();

  FridgeRecipeStage* _fridgeRecipeStage = nullptr;
  ::Recipe* _cachedRecipe = nullptr;
  platform::Handle<::KitchenScalesContainer> _kitchenScalesContainer;
  platform::ListenerId _targetMassListener = 0;
};
