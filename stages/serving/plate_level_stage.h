// The stages that show the dish on its plate: PlateLevelStage, PiePlateLevelStage and
// BowlLevelStage behave alike and take no input.
//
// The food is already on the plate when the stage starts (the previous stage's finish put it
// there). The stage settles it, shows it for levelStageDuration seconds of game time after the
// camera has arrived and then asks the level for the next stage (only while it is still the
// level's current stage). Its finish hands the plate's contents to the next stage's utensil and
// brings the plate home; without a next stage, or when the next stage has no utensil, the
// finish calls back at once.
#pragma once

#include "game/level_stage.h"
#include "game/tableware_container_types.h"
#include "platform/scene/handle.h"
#include "stages/serving/plate.h"

class PlateLevelStageBase : public LevelStage {
 public:
  PlateLevelStageBase() = default;
  // Design data only.
  PlateLevelStageBase(const PlateLevelStageBase& other);

  // Design data, in declaration order.
  platform::Handle<::Plate> plate;
  // The plate's home pose; takes the plate's world pose at creation.
  platform::Handle<platform::Transform> plateTransform;
  TranslateSettings translateSettings;
  float levelStageDuration = 3.0f;
  // The middle way-point of the curved hand-over.
  platform::Handle<platform::Transform> additionalTranslateTransform;
  bool useBezier = false;

  ::Plate* Plate() const { return plate.Get(); }
  ::RecipeStage* RecipeStage() const override { return _recipeStage; }

  void Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage, ILevelStage* prev,
                  ILevelStage* next) override;

  // Without a utensil of its own the stage uses its plate.
  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  void StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) override;
  void FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) override;
  void ClearStateInternal(Callback onFinishCallback) override;

 private:
  void OnStageTimer();

  ::RecipeStage* _recipeStage = nullptr;
};

class PlateLevelStage : public PlateLevelStageBase {
  PLATFORM_COMPONENT(PlateLevelStage)

 public:
  PlateLevelStage() = default;
  PlateLevelStage(const PlateLevelStage&) = default;
  LevelStageType StageType() const override { return LevelStageType::PlateStage; }
};

class PiePlateLevelStage : public PlateLevelStageBase {
  PLATFORM_COMPONENT(PiePlateLevelStage)

 public:
  PiePlateLevelStage() = default;
  PiePlateLevelStage(const PiePlateLevelStage&) = default;
  LevelStageType StageType() const override { return LevelStageType::PiePlate; }
};

class BowlLevelStage : public PlateLevelStageBase {
  PLATFORM_COMPONENT(BowlLevelStage)

 public:
  BowlLevelStage() = default;
  BowlLevelStage(const BowlLevelStage&) = default;
  LevelStageType StageType() const override { return LevelStageType::Bowl; }
};
