// The glass stage: shows the finished drink for levelStageDuration seconds after the camera has
// arrived, then asks the level for the next stage (only while it is still the level's current
// stage). It takes no input and never changes the level result.
//
// Its finish hands the glass's contents to the next stage's utensil and brings the glass home
// along the same kind of trip; without a next stage, or when the next stage has no utensil, the
// finish calls back at once and the glass stays.
#pragma once

#include "game/level_stage.h"
#include "platform/scene/handle.h"
#include "stages/mixing/glass.h"
#include "stages/mixing/mixing_recipe_stages.h"

class GlassLevelStage : public LevelStage {
  PLATFORM_COMPONENT(GlassLevelStage)

 public:
  GlassLevelStage() = default;
  // Design data only.
  GlassLevelStage(const GlassLevelStage& other);

  // Design data, in declaration order.
  platform::Handle<::Glass> glass;
  // The glass's home pose; takes the glass's world pose at creation.
  platform::Handle<platform::Transform> glassTransform;
  TranslateSettings translateSettings;
  platform::Handle<platform::Transform> additionalTranslateTransform;
  bool useBezier = false;
  float levelStageDuration = 3.0f;

  LevelStageType StageType() const override { return LevelStageType::Glass; }
  // None when the recipe step is of another kind.
  ::RecipeStage* RecipeStage() const override { return _cachedGlassRecipeStage; }
  ::Glass* Glass() const { return glass.Get(); }

  void Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage, ILevelStage* prev,
                  ILevelStage* next) override;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  void StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) override;
  void FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) override;
  void ClearStateInternal(Callback onFinishCallback) override;

 private:
  void OnStageTimer();

  GlassRecipeStage* _cachedGlassRecipeStage = nullptr;
};
