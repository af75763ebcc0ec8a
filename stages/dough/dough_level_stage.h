// DoughLevelStage: the player pours dough into the cake pan with the piping bag. The stage's
// start brings the bag in; the last drop asks the level for the next stage. Its finish carries
// the pan to the next utensil (for the oven: into the oven, where it stays).
//
// Without a next stage, or with one that has no utensil, the finish calls back at once.
#pragma once

#include "foundation/util/min_max.h"
#include "game/level_stage.h"
#include "platform/math/animation_curve.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

class DoughBag;
class DoughContainer;
class DoughRecipeStage;
class HandPlace;

class DoughLevelStage : public LevelStage {
  PLATFORM_COMPONENT(DoughLevelStage)

 public:
  DoughLevelStage() = default;
  // Design data only.
  DoughLevelStage(const DoughLevelStage& other);

  platform::Handle<::DoughContainer> doughContainer;
  platform::Handle<::DoughBag> doughBag;
  platform::Handle<platform::Transform> doughTransform;
  TranslateSettings translateSettings;
  platform::Handle<platform::Transform> additionalTranslateTransform;
  bool useBezier = false;
  platform::Handle<::HandPlace> handPlace;
  MinMaxFloat objectsDrag;
  MinMaxFloat objectsAngularDrag;
  platform::AnimationCurve changeDragCurve = platform::AnimationCurve::DefaultEaseInOut();
  float changeDragDuration = 0.5f;

  LevelStageType StageType() const override { return LevelStageType::Dough; }
  ::RecipeStage* RecipeStage() const override;
  ::DoughContainer* DoughContainer() const { return doughContainer.Get(); }
  ::DoughBag* DoughBag() const { return doughBag.Get(); }

  void Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage, ILevelStage* prev,
                  ILevelStage* next) override;
  void Customize(const std::vector<ShopItemBase*>& items) override;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  void StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) override;
  void FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) override;
  void ClearStateInternal(Callback onFinishCallback) override;

 private:
  void SetObjectsDrag();

  DoughRecipeStage* _cachedDoughRecipeStage = nullptr;
  platform::RoutineHandle _changeDragRoutine;
};
