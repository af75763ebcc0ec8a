// One cooking level: one customer's dish, built from a recipe as a row of kitchen stages along
// the counter, run in recipe order.
//
// The restaurant creates the level (LevelManager::TryBuildLevel), initialises it, starts it and
// watches CurrentState: GamePlay while the stages run, LastStageFinishing once when the last
// stage begins to finish (the dish is rated), Finish when that finish completes. The level owns
// its stages (its children). StartNextStage is ignored while the running stage is starting or
// finishing. LevelResult starts at 1 and is clamped to 0..1.
#pragma once

#include <functional>
#include <vector>

#include "game/model/game_types.h"
#include "platform/events/event.h"
#include "platform/events/reactive_property.h"
#include "platform/events/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class CameraController;
class LevelStage;
class PlayerController;
class Recipe;
class ShopItemBase;

class Level : public platform::Component {
  PLATFORM_COMPONENT(Level)

 public:
  using State = LevelState;

  // Class-wide: the running stage has started / finished.
  static platform::Event<LevelStage*>& OnLevelStageStarted();
  static platform::Event<LevelStage*>& OnLevelStageFinished();

  Level() = default;
  // Design data only (the stage templates).
  Level(const Level& other);

  // Template data: the stage kinds this level can build; the first of a kind is used.
  std::vector<platform::Handle<LevelStage>> stageTemplates;

  ::CameraController* CameraController() const;
  ::PlayerController* PlayerController() const;
  Recipe* CurrentRecipe() const { return _currentRecipe; }
  std::vector<LevelStage*> CurrentLevelStages() const;
  platform::ReactiveProperty<platform::Handle<LevelStage>>& CurrentLevelStage() {
    return _currentLevelStage;
  }
  platform::ReactiveProperty<State>& CurrentState() { return _currentState; }
  int CurrentRecipeStageIndex() const { return _currentRecipeStageIndex; }

  float LevelResult() const { return _levelResult; }
  void SetLevelResult(float value);

  // Builds the stages for the recipe, hands each the player controller and the equipped items;
  // state Initialized.
  void InitializeLevel(Recipe* recipe, ::CameraController* cameraController,
                       ::PlayerController* playerController);
  // State GamePlay, then the first stage starts.
  void StartLevel();
  // Finishes the running stage and starts the next; past the last stage it finishes the running
  // one. Ignored without a recipe and while the running stage is starting or finishing.
  void StartNextStage();
  // The equipped shop items, by item type in ascending order.
  std::vector<ShopItemBase*> CollectCustomization() const;

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  using BoolCallback = std::function<void(bool)>;

  LevelStage* StageAt(int index) const;
  void TryStartStage(LevelStage* stage, BoolCallback callback);
  void StartStage(LevelStage* stage, BoolCallback callback);
  void OnStageState(LevelStage* stage, int state);

  platform::Handle<::CameraController> _cameraController;
  platform::Handle<::PlayerController> _playerController;
  platform::SubscriptionBag _levelStageCompositeDisposable;
  float _levelResult = 1.0f;
  Recipe* _currentRecipe = nullptr;
  int _currentRecipeStageIndex = 0;
  std::vector<platform::Handle<LevelStage>> _currentLevelStages;
  platform::ReactiveProperty<platform::Handle<LevelStage>> _currentLevelStage;
  platform::ReactiveProperty<State> _currentState{State::None};
  bool _lastStageFinishingRaised = false;
};
