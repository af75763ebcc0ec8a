// The put-on-plate stage: fetches the previous stage's utensil itself, tips its food onto the
// plate with an animation, and moves on after levelStageDuration seconds of game time.
//
// While it starts, every live cuttable's drag ramps from the ranges' min to their max, the same
// for every body. The stage ends through the level (StartNextStage, and only while it is still
// the level's current stage), so a put-on-plate stage that is the last one is rated like any
// other last stage. Its finish does no hand-over and calls back at once. It takes no input.
#pragma once

#include "foundation/tween/mtween.h"
#include "foundation/tween/mtween_animation.h"
#include "foundation/util/min_max.h"
#include "game/level_stage.h"
#include "game/tableware_container_types.h"
#include "platform/math/animation_curve.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"
#include "stages/serving/plate.h"

class PutOnPlateLevelStage : public LevelStage {
  PLATFORM_COMPONENT(PutOnPlateLevelStage)

 public:
  PutOnPlateLevelStage() = default;
  // Design data only.
  PutOnPlateLevelStage(const PutOnPlateLevelStage& other);

  // Design data, in declaration order.
  platform::Handle<::Plate> plate;
  platform::Handle<MTweens::MTweenAnimation> putOnPlateAnimation;
  platform::Handle<platform::Transform> panControllerTransform;  // not read
  TranslateSettings translateSettings;
  float levelStageDuration = 3.0f;
  MinMaxFloat objectsDrag;
  MinMaxFloat objectsAngularDrag;
  platform::AnimationCurve changeDragCurve = platform::AnimationCurve::DefaultEaseInOut();
  float changeDragDuration = 10.0f;
  platform::Handle<MTweens::MTween> eventTween;  // not read

  ::Plate* Plate() const { return plate.Get(); }
  LevelStageType StageType() const override { return LevelStageType::PutOnPlate; }
  ::RecipeStage* RecipeStage() const override { return _recipeStage; }

  void Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage, ILevelStage* prev,
                  ILevelStage* next) override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  void StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) override;
  void FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) override;
  void ClearStateInternal(Callback onFinishCallback) override;

 private:
  void StartDragRamp();
  void TipPreviousUtensil(LevelStage* prevStage);
  void OnStageTimer();

  ::RecipeStage* _recipeStage = nullptr;
  platform::RoutineHandle _changeDragRoutine;
};
