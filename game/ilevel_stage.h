// The kitchen stage interface: one mini-game of a level with its utensil, its camera views and
// its start and finish protocol (see level_stage.h for the protocol).
#pragma once

#include <functional>
#include <vector>

#include "game/model/game_types.h"
#include "game/model/level_behaviour_state.h"
#include "platform/events/reactive_property.h"

// Forward declarations are enough because the interface uses these types only through pointers,
// which keeps their headers out of every stage user.
class ITablewareContainer;
class Level;
class PlayerController;
class Recipe;
class RecipeStage;
class ShopItemBase;

class ILevelStage {
 public:
  using Callback = std::function<void()>;

  // Virtual, so a stage can be deleted through an ILevelStage pointer.
  virtual ~ILevelStage() = default;

  virtual ITablewareContainer* TablewareContainer() const = 0;
  virtual ILevelStage* PrevStage() const = 0;
  virtual ILevelStage* NextStage() const = 0;
  // The leading :: is needed because this method hides the class of the same name inside the
  // interface; the same holds for RecipeStage.
  virtual ::Recipe* Recipe() const = 0;
  virtual ::RecipeStage* RecipeStage() const = 0;
  virtual LevelStageType StageType() const = 0;
  // Returned as a mutable reference, so callers can change the state as well as observe it.
  virtual platform::ReactiveProperty<LevelBehaviourState>& CurrentState() = 0;
  virtual platform::ReactiveProperty<float>& StageProgress() = 0;
  virtual void Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage,
                          ILevelStage* prev, ILevelStage* next) = 0;
  virtual void SetPlayerController(PlayerController* playerController) = 0;
  // The neighbours are passed again here, although Initialize also receives them.
  virtual void StartStage(ILevelStage* prevStage, ILevelStage* nextStage,
                          Callback onFinishCallback) = 0;
  virtual void FinishStage(ILevelStage* nextStage, Callback onFinishCallback) = 0;
  virtual void TranslateCameraToLoad(bool immediately, Callback onFinishCallback) = 0;
  virtual void TranslateCamera(bool immediately, Callback onFinishCallback) = 0;
  virtual void Customize(const std::vector<ShopItemBase*>& items) = 0;
};
