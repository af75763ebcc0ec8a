// The blender stage: the player holds to blend what the previous stage tipped into the blender
// and releases near the window; a level outside the blender's correct band costs the recipe
// step's misconductPenalty. The level then starts the next stage, whose start finishes this
// one: the blender travels to the next utensil and pours into it.
//
// The stage's bar is hidden at creation and stays hidden. A curved trip brings the blender home
// after the pour; a straight one leaves it where the hand-over left it. Without a next stage, or
// when the next stage has no utensil, the finish calls back at once.
#pragma once

#include "game/level_stage.h"
#include "platform/events/subscription.h"
#include "platform/scene/handle.h"
#include "stages/mixing/blender.h"
#include "stages/mixing/blender_controller.h"
#include "stages/mixing/mixing_recipe_stages.h"

class IngameProgressBar;

class BlenderLevelStage : public LevelStage {
  PLATFORM_COMPONENT(BlenderLevelStage)

 public:
  BlenderLevelStage() = default;
  // Design data only.
  BlenderLevelStage(const BlenderLevelStage& other);

  // Design data, in declaration order.
  platform::Handle<IngameProgressBar> ingameProgressBar;
  platform::Handle<::Blender> blender;
  // The blender's home pose; takes the blender's world pose at creation.
  platform::Handle<platform::Transform> blenderTransform;
  TranslateSettings translateSettings;
  platform::Handle<platform::Transform> additionalTranslateTransform;
  bool useBezier = false;

  LevelStageType StageType() const override { return LevelStageType::BlenderStage; }
  ::RecipeStage* RecipeStage() const override { return _cachedBlenderRecipeStage; }
  ::Blender* Blender() const { return blender.Get(); }
  BlenderController* Controller() const;

  void Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage, ILevelStage* prev,
                  ILevelStage* next) override;

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  void StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) override;
  void FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) override;
  void ClearStateInternal(Callback onFinishCallback) override;

 private:
  void OnBlendComplete();

  BlenderRecipeStage* _cachedBlenderRecipeStage = nullptr;
  platform::Subscription _progressSubscription;
};
