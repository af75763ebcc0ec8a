/*
 * Takes a cutting board through one level stage, with _currentStageState as the guard that keeps
 * late events out of the wrong phase. StartStateInternal gathers the food, waits for physics and
 * enters StartCutState; knife cuts then raise the progress in OnKnifeCut until FinishCutState
 * scores it and StartClearStage carries the food to the next stage's container. Input is blocked
 * under three separate tokens, for the knife's approach, the carry and the spawn. The callback
 * that ends each step releases its token, and OnRemove releases all three.
 */
#include "cutting/cutting_board_level_stage.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "cutting/cuttable.h"
#include "cutting/cuttables_controller.h"
#include "cutting/cutting_board.h"
#include "cutting/cutting_board_recipe_stage.h"
#include "cutting/hand.h"
#include "cutting/knife.h"
#include "cutting/objects_spawner.h"
#include "foundation/util/unique_id_creater.h"
#include "game/camera_controller.h"
#include "game/input_lock.h"
#include "game/level.h"
#include "game/mover.h"
#include "game/player_controller.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/template_registry.h"
#include "platform/scene/timers.h"
#include "publisher_kit/novari_manager.h"
#include "shop/knife_shop_item.h"

using platform::Quaternion;
using platform::Vector3;
using Phase = CuttingBoardLevelStage::CuttingBoardLevelStageState;

// Progress, counters, lock tokens and the phase start afresh in a clone. The working threshold
// list is not copied either: OnCreate rebuilds it from the design list.
CuttingBoardLevelStage::CuttingBoardLevelStage(const CuttingBoardLevelStage& other)
    : LevelStage(other),
      objectsSpawner(other.objectsSpawner),
      cuttingBoard(other.cuttingBoard),
      cuttingBoardTransformOnCut(other.cuttingBoardTransformOnCut),
      translateSettings(other.translateSettings),
      finishStageDelay(other.finishStageDelay),
      stopCleanDelay(other.stopCleanDelay),
      additionalTranslateTransform(other.additionalTranslateTransform),
      additionalTranslateOnFinishTransform(other.additionalTranslateOnFinishTransform),
      useBezier(other.useBezier),
      cuttingBoardTransform(other.cuttingBoardTransform),
      knifeMoveDelay(other.knifeMoveDelay),
      finishKnifeTransform(other.finishKnifeTransform),
      cleanBoardKnifeTransform(other.cleanBoardKnifeTransform),
      cuttingProgressInfos(other.cuttingProgressInfos),
      starMissingPenalty(other.starMissingPenalty) {}

void CuttingBoardLevelStage::RemapReferences(const platform::CloneMap& map) {
  LevelStage::RemapReferences(map);
  map.RemapInPlace(objectsSpawner);
  map.RemapInPlace(cuttingBoard);
  map.RemapInPlace(cuttingBoardTransformOnCut);
  map.RemapInPlace(additionalTranslateTransform);
  map.RemapInPlace(additionalTranslateOnFinishTransform);
  map.RemapInPlace(cuttingBoardTransform);
  map.RemapInPlace(finishKnifeTransform);
  map.RemapInPlace(cleanBoardKnifeTransform);
}

::RecipeStage* CuttingBoardLevelStage::RecipeStage() const {
  return _cachedCuttingBoardRecipeStage;
}

// Builds the list the scoring divides by, leaving the design data untouched. Afterwards it is
// never empty, and its values are finite, above 0 and ascending. StartCutState and FinishCutState
// rely on this when they take front() as the smallest threshold and back() as the largest.
void CuttingBoardLevelStage::ValidateThresholds() {
  _cuttingProgressInfos.clear();
  for (const CuttingProgressInfo& info : cuttingProgressInfos) {
    // NaN already fails the first test; the second stops infinity, which as the largest threshold
    // would make the needed cut count infinite.
    if (info.needCutCountFactor > 0.0f && std::isfinite(info.needCutCountFactor)) {
      _cuttingProgressInfos.push_back(info);
    } else {
      platform::LogError(GetGameObject().Name(), ": cutting threshold ", info.needCutCountFactor,
                         " is not above 0; dropped");
    }
  }
  if (_cuttingProgressInfos.empty()) {
    platform::LogError(GetGameObject().Name(), ": no cutting thresholds; using one of 1");
    _cuttingProgressInfos.push_back(CuttingProgressInfo{});
  }
  std::stable_sort(_cuttingProgressInfos.begin(), _cuttingProgressInfos.end(),
                   [](const CuttingProgressInfo& a, const CuttingProgressInfo& b) {
                     return a.needCutCountFactor < b.needCutCountFactor;
                   });
}

void CuttingBoardLevelStage::OnCreate() {
  _currentStageState.SetValue(Phase::None);
  if (::CuttingBoard* board = cuttingBoard.Get()) {
    if (platform::Transform* onCut = cuttingBoardTransformOnCut.Get()) {
      // Stores the board's starting pose before the stage moves it; StartClearStage uses this
      // transform as the first point of the bezier path.
      onCut->SetPositionAndRotation(board->GetTransform().Position(),
                                    board->GetTransform().Rotation());
    }
  }
  ValidateThresholds();
}

void CuttingBoardLevelStage::OnRemove() {
  onCuttingComplete.RemoveAll();
  // A stage removed during a step may never get the callback that would unlock input, so each
  // token is released here. The tokens are known by their address, so this must happen while the
  // members still exist.
  InputLock::InputEnable(&_phaseLockToken);
  InputLock::InputEnable(&_carryLockToken);
  InputLock::InputEnable(&_spawnLockToken);
  LevelStage::OnRemove();
}

void CuttingBoardLevelStage::Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage,
                                        ILevelStage* prev, ILevelStage* next) {
  LevelStage::Initialize(level, recipe, recipeStage, prev, next);
  // Null when the recipe stage is of another kind; RecipeStage() then returns null too.
  _cachedCuttingBoardRecipeStage = dynamic_cast<CuttingBoardRecipeStage*>(recipeStage);
}

void CuttingBoardLevelStage::Customize(const std::vector<ShopItemBase*>& items) {
  const KnifeShopItem* item = nullptr;
  for (ShopItemBase* candidate : items) {
    // The first knife item wins. A failed cast overwrites item, so it is null after the loop when
    // none matched.
    if ((item = dynamic_cast<const KnifeShopItem*>(candidate))) break;
  }
  ::CuttingBoard* board = cuttingBoard.Get();
  if (!item || !board) return;
  const platform::GameObject* knifeTemplate =
      platform::TemplateRegistry::Find(item->ItemTemplate());
  if (!knifeTemplate) {
    platform::LogError(GetGameObject().Name(), ": knife template '", item->ItemTemplate(),
                       "' not found; the board keeps its knife");
    return;
  }
  platform::GameObject* clone = platform::Instantiate(*knifeTemplate, &board->GetTransform());
  Knife* knife = clone ? clone->GetComponent<Knife>() : nullptr;
  if (!knife) {
    platform::LogError(GetGameObject().Name(), ": knife template '", item->ItemTemplate(),
                       "' has no Knife; the board keeps its knife");
    // The clone is already in the scene under the board, so a template without a Knife has to be
    // destroyed again.
    if (clone) platform::Destroy(clone);
    return;
  }
  if (::HandPlace* place = knife->HandPlace()) place->CreateHand(item->HandTemplate());
  for (MoverBase* mover : clone->GetComponentsInChildren<MoverBase>(true)) {
    // The new knife comes from a shared template that cannot refer to this board, so its movers
    // get their area anchor here.
    mover->RestrictiveArea().SetAreaTransform(board->CenterTransform());
  }
  // Each failure above returns before this call, so the board keeps its old knife until the new
  // one is ready.
  board->SetKnife(knife);
}

void CuttingBoardLevelStage::StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) {
  TranslateCamera(prevStage == nullptr, nullptr);
  _currentStageState.SetValue(Phase::SpawnObjects);
  // Trigger contacts are reported by physics steps, so the food is not known yet when this
  // returns; hence the wait below before the contents are read.
  if (::CuttingBoard* board = cuttingBoard.Get()) board->PutCookedObjectsInsideTrigger(nullptr);
  auto steps = std::make_shared<int>(0);
  _startCutWait = platform::Timers::EveryPhysicsStep(
      this, [this, steps, callback = std::move(onFinishCallback)]() mutable {
        // The first step raises the count to 1 and returns; the second makes it 2 and goes on to
        // the cut.
        if (++*steps < 2) return;
        _startCutWait.Dispose();
        StartCutState(std::move(callback));
      });
}

void CuttingBoardLevelStage::StartCutState(Callback onFinishCallback) {
  ::CuttingBoard* board = cuttingBoard.Get();
  Knife* knife = board ? board->CurrentKnife() : nullptr;
  Level* level = CachedLevel();
  StageProgress().SetValue(0.0f);
  _cutObjectsCounter = 0.0f;
  std::vector<Cuttable*> held;
  if (board) {
    // Gathering is switched off before the contents are read, so the set counted below does not
    // grow.
    board->TriggerSetActive(false);
    board->SetCutStateObjectsDrag();
    board->ShowKnife();
    for (platform::Rigidbody* body : board->CookedObjects()) {
      Cuttable* cuttable = body->GetComponent<Cuttable>();
      if (!cuttable) continue;
      // OnKnifeCut tells ingredients apart by this ID alone. Two that shared one would count as a
      // single ingredient in a cut and share one coefficient.
      cuttable->SetIngredientID(UniqueIDCreater::GetNewID());
      // Under the level, the food does not move with the board through the hierarchy; true keeps
      // its world pose.
      if (level) cuttable->GetTransform().SetParent(&level->GetTransform(), true);
      held.push_back(cuttable);
    }
  }
  _currentStageState.SetValue(Phase::Cut);
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  // Cleared before the subscription below, so entering the phase again cannot count one cut twice.
  if (knife) knife->OnCutObjectEvent().RemoveAll();

  int maxCuts = 0;
  for (const Cuttable* cuttable : held) maxCuts += cuttable->MaxCuts();
  const float first = _cuttingProgressInfos.front().needCutCountFactor;
  const float last = _cuttingProgressInfos.back().needCutCountFactor;
  // Progress 1 means the largest threshold is met, not that every possible cut was made. With
  // three ingredients of 4 cuts and thresholds 0.4 and 0.8, the needed count is 12 * 0.8 = 9.6 and
  // the minimum progress is 0.4 / 0.8 = 0.5.
  _needCutCount = static_cast<float>(maxCuts) * last;
  _minRequired = first / last;
  // The count is 0 when no cuttable was gathered or none has cuts left to give. OnKnifeCut tests
  // it again before dividing.
  if (!(_needCutCount > 0.0f)) {
    // Nothing to cut: the board counts as fully cut.
    StageProgress().SetValue(1.0f);
    _isMinCuttingProgressReached.SetValue(true);
  }

  if (knife) {
    knife->OnCutObjectEvent().Subscribe(
        *this, [this](const std::vector<Cuttable*>& pieces) { OnKnifeCut(pieces); });
  }

  // Input stays off through the delay and the knife's approach, until arrived runs.
  InputLock::InputDisable(&_phaseLockToken);
  platform::Handle<Knife> knifeHandle = knife;
  (void)platform::Timers::Once(
      this, knifeMoveDelay, [this, knifeHandle, callback = std::move(onFinishCallback)] {
        auto arrived = [this, knifeHandle, callback] {
          // Released before the checks, so input comes back even if the knife is gone or the phase
          // has changed.
          InputLock::InputEnable(&_phaseLockToken);
          Knife* k = knifeHandle.Get();
          // The phase may end while the knife is on its way. Without this test the knife would
          // become a listener again after StartClearStage had removed it.
          if (k && _currentStageState.Value() == Phase::Cut) {
            k->SetKnifeBehaviorType(Knife::KnifeBehaviorType::Cut);
            if (PlayerController* player = CachedPlayerController()) {
              player->AddListeners(std::vector<IInteractable*>{k});
              if (auto* mover = k->GetGameObject().GetComponentInChildren<Mover>(true)) {
                player->AddListeners(std::vector<IJoystickInteractable*>{mover});
              }
            }
          }
          if (callback) callback();
        };
        if (Knife* k = knifeHandle.Get()) {
          k->MoveKnifeToCutSpace(finishKnifeTransform.Get(), arrived);
        } else {
          // With no knife there is nothing to wait for, but the lock must still be released and
          // the caller told.
          arrived();
        }
      });

  platform::Handle<CuttingBoardLevelStage> self = this;
  // The preset is applied only after the camera has arrived. The stage is reached through a weak
  // handle, as it may have been removed by then.
  TranslateCamera(PrevStage() == nullptr, [self] {
    CuttingBoardLevelStage* stage = self.Get();
    Level* lvl = stage ? stage->CachedLevel() : nullptr;
    if (::CameraController* camera = lvl ? lvl->CameraController() : nullptr) {
      camera->SetPreset(LevelStageType::CuttingBoardStage, false);
    }
  });
}

void CuttingBoardLevelStage::OnKnifeCut(const std::vector<Cuttable*>& pieces) {
  // Cuts reported outside the cutting phase add nothing.
  if (_currentStageState.Value() != Phase::Cut) return;
  _compareList.clear();
  for (const Cuttable* piece : pieces) {
    if (!piece) continue;
    const int id = piece->IngredientID();
    // Pieces with the same ID count once per event, so splitting one ingredient in two is one step
    // of progress, while a stroke through two ingredients is two.
    if (std::find(_compareList.begin(), _compareList.end(), id) != _compareList.end()) continue;
    _compareList.push_back(id);
    UniqueIngredientInfo& info = _uniqueIngredientsInfoMap[id];
    // The coefficient is multiplied at each cut and then added, so a factor below 1 makes later
    // cuts of the same ingredient worth less. Starting from 1 with a factor of 0.9, two cuts add
    // 0.9 and 0.81, or 1.71 together.
    info.cutCoeff *= piece->ProgressCutGrowCoefficient();
    _cutObjectsCounter += info.cutCoeff;
  }
  // Clamped because the sum can pass the needed count: 9 of 12 gives 0.75, and 13 of 12 gives 1.
  const float progress =
      _needCutCount > 0.0f ? platform::Mathf::Clamp01(_cutObjectsCounter / _needCutCount) : 1.0f;
  StageProgress().SetValue(progress);
  // Full progress ends the phase at once. From the minimum up to 1 the stage only reports that
  // enough has been cut, and cutting goes on.
  if (progress >= 1.0f) {
    FinishCutState();
  } else if (progress >= _minRequired) {
    _isMinCuttingProgressReached.SetValue(true);
  }
}

void CuttingBoardLevelStage::FinishCutState() {
  // StartClearStage leaves the Cut phase, so a second call stops here and the penalty is not taken
  // twice.
  if (_currentStageState.Value() != Phase::Cut) return;
  ::CuttingBoard* board = cuttingBoard.Get();
  // Cut off before anyone is told, so no further cut changes the progress while it is being
  // scored.
  if (Knife* knife = board ? board->CurrentKnife() : nullptr) knife->OnCutObjectEvent().RemoveAll();
  onCuttingComplete.Raise();
  onCuttingComplete.RemoveAll();
  StartClearStage();
  const float last = _cuttingProgressInfos.back().needCutCountFactor;
  const float progress = StageProgress().Value();
  int missed = 0;
  for (const CuttingProgressInfo& info : _cuttingProgressInfos) {
    // Thresholds are divided by the largest one because progress is measured against it. With 0.5,
    // 0.75 and 1 and a progress of 0.8, only the last is missed, so one penalty is taken. At
    // progress 1 none is missed, as the comparison is strict.
    if (info.needCutCountFactor / last > progress) ++missed;
  }
  if (Level* level = CachedLevel(); level && missed > 0) {
    level->SetLevelResult(level->LevelResult() - starMissingPenalty * static_cast<float>(missed));
  }
}

void CuttingBoardLevelStage::StartClearStage() {
  if (_currentStageState.Value() != Phase::Cut) return;
  ::CuttingBoard* board = cuttingBoard.Get();
  Knife* knife = board ? board->CurrentKnife() : nullptr;
  onCuttingComplete.RemoveAll();
  if (knife) knife->OnCutObjectEvent().RemoveAll();  // no progress once the phase is over
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  if (knife) {
    knife->MoveUp();
    knife->SetKnifeBehaviorType(Knife::KnifeBehaviorType::None);
  }
  // From here OnKnifeCut, FinishCutState and a repeated StartClearStage all return at their phase
  // check.
  _currentStageState.SetValue(Phase::CleanBoard);

  LevelStage* next = NextStage();
  // Without a next stage there is no container to fill, so neither the interstitial nor the carry
  // is started.
  if (!next) return;
  (void)platform::Timers::Once(this, interstitialDelay, [] {
    if (NovariManager* novari = NovariManager::Instance()) {
      novari->ShowInterstitial(STAGE_COMPLETE_INTERSTITIAL);
    }
  });
  ::TablewareContainer* receiver = next->TablewareContainer();
  if (!receiver || !board) return;

  // Where the board's unload camera would stand if its unload anchor sat on the receiver's
  // unload-container transform (turned with it).
  const platform::Transform* target = receiver->UnloadContainerTransform();
  const platform::Transform* unload = board->unloadTransform.Get();
  const platform::Transform* unloadCamera = board->UnloadCameraTransform();
  if (target && unload && unloadCamera) {
    // The offset from anchor to camera is freed of the anchor's own turn, then turned with the
    // receiver. Local positions are subtracted, so both transforms need the same parent. With an
    // unturned anchor at (0,1,0) and the camera at (0,3,-2), the offset is (0,2,-2); a target at
    // (5,0,0) turned 180 degrees about Y puts the camera at (5,2,2).
    const Quaternion inverse = Quaternion::Inverse(unload->LocalRotation());
    const Quaternion turn = target->Rotation();
    const Vector3 position =
        target->Position() +
        turn * (inverse * (unloadCamera->LocalPosition() - unload->LocalPosition()));
    const Quaternion rotation = turn * inverse * unloadCamera->LocalRotation();
    TranslateCamera(position, rotation, false, nullptr);
  }

  // Pieces made by cutting were not part of the first gathering, so the board forgets its contents
  // and collects them again below.
  board->RemoveCookedObjects();
  board->TriggerSetActive(false);
  for (Cuttable* cuttable : CuttablesController::Cuttables()) {
    // Only pieces that came from a cut are woken here; whole food is left as it is.
    if (!cuttable->IsPart) continue;
    if (platform::Rigidbody* body = cuttable->CachedRigidbody()) body->WakeUp();
  }
  board->PutCookedObjectsInsideTrigger(nullptr);
  if (knife) knife->MoveKnifeToCleanTransform(cleanBoardKnifeTransform.Get(), nullptr);
  // Held for the whole carry and released when the board arrives.
  InputLock::InputDisable(&_carryLockToken);

  platform::Handle<CuttingBoardLevelStage> self = this;
  platform::Handle<::TablewareContainer> receiverHandle = receiver;
  auto arrived = [self, receiverHandle] {
    CuttingBoardLevelStage* stage = self.Get();
    ::CuttingBoard* b = stage ? stage->cuttingBoard.Get() : nullptr;
    if (!stage || !b) return;
    b->SetUnlaodStateObjectsDrag();
    InputLock::InputEnable(&stage->_carryLockToken);
    // Gathered once more at the destination, so the hand-over works on what is on the board now
    // and not on pieces lost along the way.
    b->RemoveCookedObjects();
    b->PutCookedObjectsInsideTrigger([self, receiverHandle] {
      CuttingBoardLevelStage* s = self.Get();
      ::TablewareContainer* r = receiverHandle.Get();
      if (!s || !r) return;
      if (s->useBezier) {
        (void)platform::Timers::Once(s, s->stopCleanDelay, [self] {
          if (CuttingBoardLevelStage* live = self.Get()) live->StartNextStageOnce();
        });
      }
      r->PutObjectsFromTablewareContainer(s->cuttingBoard.Get(), [self] {
        if (CuttingBoardLevelStage* live = self.Get()) live->StartNextStageOnce();
      });
    });
  };
  if (useBezier) {
    std::vector<const platform::Transform*> path{cuttingBoardTransformOnCut.Get(),
                                                 additionalTranslateTransform.Get(), target};
    // Transforms that are not set are dropped, so the path can be shorter than three points but
    // holds no null.
    std::erase(path, nullptr);
    board->TranslateTo(path, TransformType::Unload, translateSettings, arrived);
  } else {
    board->TranslateTo(target, TransformType::Unload, translateSettings, arrived);
  }
}

void CuttingBoardLevelStage::StartNextStageOnce() {
  if (_nextStageStarted) return;
  Level* level = CachedLevel();
  // If the level has already moved on, another advance would skip a stage.
  if (!level || level->CurrentLevelStage().Value().Get() != this) return;
  // Set before the call, so a request made while the next stage starts is refused as well.
  _nextStageStarted = true;
  level->StartNextStage();
}

void CuttingBoardLevelStage::FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) {
  (void)nextStage;
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  (void)platform::Timers::Once(this, finishStageDelay, std::move(onFinishCallback));
  if (::CuttingBoard* board = cuttingBoard.Get()) {
    // Food still on the board stops reacting to forces, so it is not thrown about as the board
    // leaves.
    for (platform::Rigidbody* body : board->CookedObjects()) body->SetIsKinematic(true);
    board->TranslateTo(board->Position() + board->RemoveOffset(), TransformType::Default,
                       board->RemoveTranslateSettings(), nullptr);
  }
}

void CuttingBoardLevelStage::ClearStateInternal(Callback onFinishCallback) {
  // There is nothing to clear, but the caller waits for this call.
  if (onFinishCallback) onFinishCallback();
}

void CuttingBoardLevelStage::StartSpawnState(Callback onFinishCallback) {
  ObjectsSpawner* spawner = objectsSpawner.Get();
  if (!spawner) {
    // Without a spawner the caller still gets its answer, at once and with no lock taken.
    if (onFinishCallback) onFinishCallback();
    return;
  }
  // Taken before SpawnAll, so a finish callback that ran straight away would still release it.
  InputLock::InputDisable(&_spawnLockToken);
  Level* level = CachedLevel();
  platform::Handle<CuttingBoardLevelStage> self = this;
  spawner->SpawnAll(_cachedCuttingBoardRecipeStage, level ? &level->GetTransform() : nullptr,
                    [self, callback = std::move(onFinishCallback)] {
                      // If the stage is gone, OnRemove has already released the lock. The caller's
                      // callback runs either way.
                      if (CuttingBoardLevelStage* stage = self.Get()) {
                        InputLock::InputEnable(&stage->_spawnLockToken);
                      }
                      if (callback) callback();
                    });
}
