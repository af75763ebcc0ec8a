// CleanTableWithKnifeLevelStage: the knife sweeps the board (Clean mode). When the next stage is
// the grill, its pan (the grill stage's utensil) is brought in along transitionTransforms and
// set to Loading. The stage has no completion of its own: the level moves on through the
// cooking screen's next button; its finish sweeps the food towards the next utensil.
//
// transitionTransforms must hold 2 or 3 transforms (checked at creation: a longer path keeps its
// first two and its last one).
#pragma once

#include <vector>

#include "game/level_stage.h"
#include "platform/scene/handle.h"

class CuttingBoard;
class Knife;

class CleanTableWithKnifeLevelStage : public LevelStage {
  PLATFORM_COMPONENT(CleanTableWithKnifeLevelStage)

 public:
  CleanTableWithKnifeLevelStage() = default;
  // Design data only.
  CleanTableWithKnifeLevelStage(const CleanTableWithKnifeLevelStage& other);

  platform::Handle<::Knife> knife;
  platform::Handle<::CuttingBoard> cuttingBoard;
  platform::Handle<platform::Transform> panFinishTransform;  // not read
  std::vector<platform::Handle<platform::Transform>> transitionTransforms;
  TranslateSettings translateSettings;
  float objectsDrag = 0.0f;
  float objectsAngularDrag = 0.05f;

  LevelStageType StageType() const override { return LevelStageType::CleanTable; }
  // The stage never keeps its recipe step.
  ::RecipeStage* RecipeStage() const override { return nullptr; }

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  void StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) override;
  void FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) override;
  void ClearStateInternal(Callback onFinishCallback) override;
};
