// BakerLevelStage: the player bakes the pie in the oven. With the cake pan already inside the
// closed oven, holding the finger fills a release-in-time event shown on a round bar (the grill
// is on meanwhile and the pie browns in step). A release past the minimum threshold completes
// the bake; it costs misconductPenalty unless the uncurved progress lies inside the window on
// the curved scale (the test the stage panel shows). The finish opens the oven, takes the pan
// out and carries it to the next utensil, where the pie flies onto it; from then on the pan is
// this stage's utensil.
//
// Without a previous utensil (no pan), or a next stage with no utensil, the finish calls back
// once there is nothing left to carry.
#pragma once

#include "game/level_stage.h"
#include "platform/events/subscription.h"
#include "platform/scene/handle.h"

class Baker;
class BakerControllerStrategy;
class BakerRecipeStage;
class HandPlace;
class IngameRoundProgressBar;

class BakerLevelStage : public LevelStage {
  PLATFORM_COMPONENT(BakerLevelStage)

 public:
  BakerLevelStage() = default;
  // Design data only.
  BakerLevelStage(const BakerLevelStage& other);

  platform::Handle<IngameRoundProgressBar> ingameProgressBar;
  platform::Handle<::Baker> baker;
  platform::Handle<platform::Transform> bakerTransform;
  TranslateSettings translateSettings;
  platform::Handle<platform::Transform> additionalTranslateTransform;
  bool useBezier = false;
  platform::Handle<::HandPlace> handPlace;

  LevelStageType StageType() const override { return LevelStageType::Baker; }
  ::RecipeStage* RecipeStage() const override;
  ::Baker* Baker() const { return baker.Get(); }
  // The oven controller's strategy; null without an oven or controller.
  BakerControllerStrategy* Strategy() const;

  void Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage, ILevelStage* prev,
                  ILevelStage* next) override;
  void Customize(const std::vector<ShopItemBase*>& items) override;

  // Whether a release at uncurved progress v avoids the penalty of the event in use.
  bool IsInWindow(float v) const;

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  void StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) override;
  void FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) override;
  void ClearStateInternal(Callback onFinishCallback) override;

 private:
  void OnBakeCompleted();
  void CarryPan(LevelStage* nextStage, Callback onFinishCallback);

  BakerRecipeStage* _cachedBakerRecipeStage = nullptr;
  platform::Subscription _updateProgressDisposable;
  platform::Handle<::TablewareContainer> _prevTablewareContainer;
};
