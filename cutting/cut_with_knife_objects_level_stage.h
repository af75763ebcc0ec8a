// CutWithKnifeObjectsLevelStage: the free cutting stage. The knife comes in (unless the stage
// follows a clean-table stage, which leaves it in place) and every knife cut event counts one
// towards cutsCountToComplete; reaching it asks the level for the next stage, so the stage is
// finished and rated like any other, also as the recipe's last one.
#pragma once

#include "game/level_stage.h"
#include "platform/math/animation_curve.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

class Knife;

class CutWithKnifeObjectsLevelStage : public LevelStage {
  PLATFORM_COMPONENT(CutWithKnifeObjectsLevelStage)

 public:
  CutWithKnifeObjectsLevelStage() = default;
  // Design data only.
  CutWithKnifeObjectsLevelStage(const CutWithKnifeObjectsLevelStage& other);

  platform::Handle<platform::Transform> startKnifeTransform;
  platform::Handle<platform::Transform> finishKnifeTransform;
  float showKnifeMoveVelocity = 5.0f;
  platform::AnimationCurve showKnifeMoveAnimationCurve =
      platform::AnimationCurve::DefaultEaseInOut();
  float hideKnifeMoveVelocity = 5.0f;  // carried as data
  platform::AnimationCurve hideKnifeMoveAnimationCurve =
      platform::AnimationCurve::DefaultEaseInOut();
  int cutsCountToComplete = 100;
  platform::Handle<::Knife> knife;

  LevelStageType StageType() const override { return LevelStageType::CutObjects; }
  // The stage never keeps its recipe step.
  ::RecipeStage* RecipeStage() const override { return nullptr; }
  int CutObjectsCounter() const { return _cutObjectsCounter; }

  void Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage, ILevelStage* prev,
                  ILevelStage* next) override;
  // Moves the knife to finishKnifeTransform's position at showKnifeMoveVelocity.
  void MoveKnifeToCutSpace(Callback onFinishCallback);

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  void StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) override;
  void FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) override;
  void ClearStateInternal(Callback onFinishCallback) override;

 private:
  void OnKnifeCut();
  void HandKnifeToPlayer();
  platform::Routine MoveRoutine(platform::Vector3 from, platform::Vector3 to, float duration,
                                Callback onFinishCallback);

  int _cutObjectsCounter = 0;
  platform::RoutineHandle _moveRoutine;
};
