// CuttingBoardLevelStage: the cutting-board stage. Phases: SpawnObjects (gathers the food on
// the board) -> Cut (the knife comes in; every knife cut pass counts each cut ingredient once,
// more for ingredients with a growth coefficient above 1) -> CleanBoard (progress 1, the panel's
// next button or the cooking screen's next button). Finishing the cut phase through
// FinishCutState subtracts starMissingPenalty for every star threshold missed; the screen's
// next button (StartClearStage) skips the penalty. The board is then carried to the next
// stage's utensil and swept off with the knife; the hand-over completing starts the next stage.
//
// The thresholds are checked at creation: entries with a factor of 0 or less are dropped
// (logged); with none left a single threshold of 1 is used. A board with nothing to cut counts
// as fully cut.
#pragma once

#include <map>
#include <vector>

#include "game/level_stage.h"
#include "game/model/game_types.h"
#include "game/tableware_container_types.h"
#include "platform/events/event.h"
#include "platform/events/reactive_property.h"
#include "platform/events/subscription.h"
#include "platform/scene/handle.h"

class CuttingBoard;
class CuttingBoardRecipeStage;
class ObjectsSpawner;
class Cuttable;

class CuttingBoardLevelStage : public LevelStage {
  PLATFORM_COMPONENT(CuttingBoardLevelStage)

 public:
  using CuttingBoardLevelStageState = ::CuttingBoardLevelStageState;
  struct CuttingProgressInfo {
    float needCutCountFactor = 1.0f;
  };
  struct UniqueIngredientInfo {
    float cutCoeff = 1.0f;
  };

  CuttingBoardLevelStage() = default;
  // Design data only.
  CuttingBoardLevelStage(const CuttingBoardLevelStage& other);

  // Design data.
  platform::Event<> onCuttingComplete;
  platform::Handle<ObjectsSpawner> objectsSpawner;
  platform::Handle<::CuttingBoard> cuttingBoard;
  platform::Handle<platform::Transform> cuttingBoardTransformOnCut;
  TranslateSettings translateSettings;
  float finishStageDelay = 0.5f;
  float stopCleanDelay = 5.5f;
  platform::Handle<platform::Transform> additionalTranslateTransform;
  platform::Handle<platform::Transform> additionalTranslateOnFinishTransform;  // not read
  bool useBezier = false;
  platform::Handle<platform::Transform> cuttingBoardTransform;
  float knifeMoveDelay = 0.0f;
  platform::Handle<platform::Transform> finishKnifeTransform;
  platform::Handle<platform::Transform> cleanBoardKnifeTransform;
  std::vector<CuttingProgressInfo> cuttingProgressInfos;
  float starMissingPenalty = 0.1f;

  LevelStageType StageType() const override { return LevelStageType::CuttingBoardStage; }
  ::RecipeStage* RecipeStage() const override;
  platform::Event<>& OnCuttingComplete() { return onCuttingComplete; }
  ::CuttingBoard* CuttingBoard() const { return cuttingBoard.Get(); }
  platform::Transform* CuttingBoardTransform() const { return cuttingBoardTransform.Get(); }
  float KnifeMoveDelay() const { return knifeMoveDelay; }
  // The thresholds sorted by factor (ascending).
  const std::vector<CuttingProgressInfo>& CuttingProgressInfos() const {
    return _cuttingProgressInfos;
  }
  platform::ReactiveProperty<CuttingBoardLevelStageState>& CurrentStageState() {
    return _currentStageState;
  }
  platform::ReactiveProperty<bool>& IsMinCuttingProgressReached() {
    return _isMinCuttingProgressReached;
  }
  float NeedCutCount() const { return _needCutCount; }
  float CutObjectsCounter() const { return _cutObjectsCounter; }

  void Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage, ILevelStage* prev,
                  ILevelStage* next) override;
  // Clones the first knife item's knife onto the board with its hand.
  void Customize(const std::vector<ShopItemBase*>& items) override;
  // Ends the cut phase with the star penalty (the panel's button, or progress 1). Only in Cut.
  void FinishCutState();
  // Ends the cut phase without the penalty and starts the carry and sweep. Only in Cut.
  void StartClearStage() override;
  std::optional<CuttingBoardLevelStageState> CuttingBoardPhase() const override {
    return _currentStageState.Value();
  }
  // Drops the recipe step's ingredients with the spawner under the level, holding the UI input
  // lock meanwhile; calls back when the spawner is done (at once without a spawner).
  void StartSpawnState(Callback onFinishCallback);

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  void StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) override;
  void FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) override;
  void ClearStateInternal(Callback onFinishCallback) override;
  bool RequestsStageCompleteAdvert() const override { return false; }

 private:
  void ValidateThresholds();
  void StartCutState(Callback onFinishCallback);
  void OnKnifeCut(const std::vector<Cuttable*>& pieces);
  void StartNextStageOnce();

  std::map<int, UniqueIngredientInfo> _uniqueIngredientsInfoMap;
  CuttingBoardRecipeStage* _cachedCuttingBoardRecipeStage = nullptr;
  float _cutObjectsCounter = 0.0f;
  float _needCutCount = 0.0f;
  float _minRequired = 0.0f;
  platform::ReactiveProperty<CuttingBoardLevelStageState> _currentStageState{
      CuttingBoardLevelStageState::None};
  std::vector<CuttingProgressInfo> _cuttingProgressInfos;
  platform::ReactiveProperty<bool> _isMinCuttingProgressReached{false};
  std::vector<int> _compareList;
  platform::Subscription _startCutWait;
  bool _nextStageStarted = false;
  char _phaseLockToken = 0;
  char _carryLockToken = 0;
  char _spawnLockToken = 0;
};
