// FryingPanLevelStage: the previous utensil's food is tipped into the pan, the pan slides to
// the hob, the player fries under the strategy the recipe step asks for, each failure the
// strategy reports costs the step's penalty, and the pan's contents go on to the next utensil.
//
// Strategy choice, first match: useQuickTimeEventsPairs (3), useMultiReleaseInTimeEventPairs
// (4), not useNewQTE (1), else 5 (prepared at Initialize). Strategy 1 moves StageProgress during
// each event's delay so that it reaches 1 when the last event starts; the others leave it at 0.
// nextStageStartDelay after the strategy completes, the level moves on if this stage still runs.
// The strategy-5 bar is hidden until strategy 5 is chosen. Both hand-overs make the food left
// in the pan kinematic before the pan moves away.
#pragma once

#include <memory>

#include "cutting/hand.h"
#include "game/grill_pan_source.h"
#include "game/level_stage.h"
#include "game/tableware_container_types.h"
#include "platform/events/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"
#include "stages/pan/frying_pan_recipe_stage.h"
#include "stages/pan/pan_controller.h"
#include "stages/pan/pan_controller_strategy5_progress_bar.h"
#include "ui/ingame_progress_bar.h"

class FryingPanLevelStage : public LevelStage {
  PLATFORM_COMPONENT(FryingPanLevelStage)

 public:
  FryingPanLevelStage() = default;
  // Design data only.
  FryingPanLevelStage(const FryingPanLevelStage& other);

  platform::Handle<IngameProgressBar> ingameProgressBar;
  platform::Handle<IngameMultiProgressBar> ingameMultiProgressBar;
  platform::Handle<PanControllerStrategy5ProgressBar> panControllerStrategy5ProgressBar;
  platform::Handle<::PanController> panController;
  platform::Handle<platform::Transform> panTransform;
  platform::Handle<platform::Transform> finalPanTransform;
  TranslateSettings translateSettingsToFinalPanTransform;
  TranslateSettings translateSettings;
  platform::Handle<platform::Transform> additionalTranslateTransform;
  bool useBezier = false;
  float nextStageStartDelay = 0.5f;
  float finishStageDelay = 0.5f;
  platform::Handle<HandPlace> handPlace;

  ::PanController* PanController() const { return panController.Get(); }
  LevelStageType StageType() const override { return LevelStageType::FryingPanStage; }
  ::RecipeStage* RecipeStage() const override { return _cachedFryingPanRecipeStage; }
  FryingPanRecipeStage* CachedFryingPanRecipeStage() const { return _cachedFryingPanRecipeStage; }
  // 1..5 for the strategy the start chose, 0 before.
  int ChosenStrategy() const { return _chosenStrategy; }
  // Raised by the start once the strategy is chosen and set up, before it begins: the cooking
  // screen binds its panel at Starting, when the choice is still to come.
  platform::Event<>& OnStrategyChosen() { return _onStrategyChosen; }

  void OnCreate() override;
  void Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage, ILevelStage* prev,
                  ILevelStage* next) override;
  void Customize(const std::vector<ShopItemBase*>& items) override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  void StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) override;
  void FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) override;
  void ClearStateInternal(Callback onFinishCallback) override;

 private:
  void Penalize();
  void FreezeFood();
  platform::Routine ProgressStep(float delay, float sum);

  FryingPanRecipeStage* _cachedFryingPanRecipeStage = nullptr;
  std::shared_ptr<PanControllerStrategy5Timer> _strategy5Timer;
  platform::Subscription _strategy5Watch;
  platform::RoutineHandle _progressRoutine;
  int _chosenStrategy = 0;
  platform::Event<> _onStrategyChosen;
};

// GrillObjectsLevelStage: brings the pan in along its transition and lets the player tilt it on
// the fire (strategy 1 with no events). It has no end of its own: the level moves on when the
// next button is pressed. At the finish the pan tips its food into the next utensil, as the
// frying pan's straight hand-over does (with no delay).
class GrillObjectsLevelStage : public LevelStage, public IGrillPanSource {
  PLATFORM_COMPONENT(GrillObjectsLevelStage)

 public:
  GrillObjectsLevelStage() = default;
  GrillObjectsLevelStage(const GrillObjectsLevelStage& other);

  platform::Handle<::PanController> panController;
  std::vector<platform::Handle<platform::Transform>> transitionTransforms;
  TranslateSettings translateSettings;

  ::PanController* PanController() const { return panController.Get(); }
  // The controller's pan (IGrillPanSource).
  ::TablewareContainer* GrillPan() const override;
  void SetGrillPanLoading() override;
  LevelStageType StageType() const override { return LevelStageType::Grill; }
  // A field nothing sets (the stage keeps no recipe step) unless scene data does.
  ::RecipeStage* RecipeStage() const override { return recipeStage; }
  ::RecipeStage* recipeStage = nullptr;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  void StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) override;
  void FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) override;
  void ClearStateInternal(Callback onFinishCallback) override;
};
