/*
 * Runs the board-sweeping stage between its start and finish. Starting readies the board and the
 * loose pieces at once and sends the grill pan on its way, but the knife, the player's input and
 * the camera preset wait until the camera move calls back. Finishing switches the knife and the
 * board trigger off and hands the food to the next stage's container. Delayed callbacks hold
 * handles instead of raw pointers, because a stage may be gone by the time they run.
 */
#include "cutting/clean_table_with_knife_level_stage.h"

#include "cutting/cuttable.h"
#include "cutting/cuttables_controller.h"
#include "cutting/cutting_board.h"
#include "cutting/knife.h"
#include "game/camera_controller.h"
#include "game/grill_pan_source.h"
#include "game/level.h"
#include "game/mover.h"
#include "game/player_controller.h"
#include "platform/log/log.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

// The copied handles still point at the source's objects until RemapReferences runs. A new design
// field must be added here, and in RemapReferences too if it is a handle.
CleanTableWithKnifeLevelStage::CleanTableWithKnifeLevelStage(
    const CleanTableWithKnifeLevelStage& other)
    : LevelStage(other),
      knife(other.knife),
      cuttingBoard(other.cuttingBoard),
      panFinishTransform(other.panFinishTransform),
      transitionTransforms(other.transitionTransforms),
      translateSettings(other.translateSettings),
      objectsDrag(other.objectsDrag),
      objectsAngularDrag(other.objectsAngularDrag) {}

void CleanTableWithKnifeLevelStage::RemapReferences(const platform::CloneMap& map) {
  LevelStage::RemapReferences(map);
  map.RemapInPlace(knife);
  map.RemapInPlace(cuttingBoard);
  map.RemapInPlace(panFinishTransform);
  // Taken by reference, so the stored handles change and not copies of them.
  for (auto& t : transitionTransforms) map.RemapInPlace(t);
}

void CleanTableWithKnifeLevelStage::OnCreate() {
  const std::size_t n = transitionTransforms.size();
  if (n == 2 || n == 3) return;
  platform::LogError(GetGameObject().Name(), ": the pan path holds ", n,
                     " transforms; it takes 2 or 3");
  // Five transforms keep numbers 0, 1 and 4. A path of none or one is only logged and stays as it
  // is.
  if (n > 3)
    transitionTransforms.erase(transitionTransforms.begin() + 2, transitionTransforms.end() - 1);
}

void CleanTableWithKnifeLevelStage::StartStateInternal(LevelStage* prevStage,
                                                       Callback onFinishCallback) {
  // Listeners go before the camera moves, so the previous stage's controls do not act during the
  // move.
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  ::CuttingBoard* board = cuttingBoard.Get();
  if (board) board->TriggerSetActive(true);
  for (Cuttable* cuttable : CuttablesController::Cuttables()) {
    if (platform::Rigidbody* body = cuttable->CachedRigidbody()) {
      body->SetDrag(objectsDrag);
      body->SetAngularDrag(objectsAngularDrag);
      // A resting body may be asleep; waking it puts it back into the simulation with the new
      // drag.
      body->WakeUp();
    }
  }
  if (board) board->SetState(CuttingBoardState::Clear);

  LevelStage* next = NextStage();
  // Both tests must pass: the stage type says grill, and the cast proves that the stage can supply
  // a pan. Otherwise no pan is brought in.
  auto* grill = next && next->StageType() == LevelStageType::Grill
                    ? dynamic_cast<IGrillPanSource*>(next)
                    : nullptr;
  if (grill) {
    if (::TablewareContainer* pan = grill->GrillPan()) {
      std::vector<const platform::Transform*> path;
      for (const auto& t : transitionTransforms) {
        // Dead handles are skipped, so the path handed over can be shorter than the list checked
        // in OnCreate.
        if (t.Get()) path.push_back(t.Get());
      }
      // The pan arrives later, so the grill stage is looked up again then; if it is gone, the cast
      // yields null and nothing is set.
      platform::Handle<LevelStage> nextHandle = next;
      pan->TranslateTo(path, TransformType::Unload, translateSettings, [nextHandle] {
        if (auto* source = dynamic_cast<IGrillPanSource*>(nextHandle.Get())) {
          source->SetGrillPanLoading();
        }
      });
    }
  }

  platform::Handle<CleanTableWithKnifeLevelStage> self = this;
  TranslateCamera(prevStage == nullptr, [self, callback = std::move(onFinishCallback)] {
    CleanTableWithKnifeLevelStage* stage = self.Get();
    // If the stage is gone, the start callback is not called either.
    if (!stage) return;
    if (::Knife* k = stage->knife.Get()) {
      k->SetKnifeBehaviorType(::Knife::KnifeBehaviorType::Clean);
      if (PlayerController* player = stage->CachedPlayerController()) {
        // The vector types are spelled out because the knife and its mover are registered through
        // different listener interfaces.
        player->AddListeners(std::vector<IInteractable*>{k});
        if (auto* mover = k->GetGameObject().GetComponentInChildren<MoverPosition>(true)) {
          player->AddListeners(std::vector<IJoystickInteractable*>{mover});
        }
      }
    }
    Level* level = stage->CachedLevel();
    if (::CameraController* camera = level ? level->CameraController() : nullptr) {
      camera->SetPreset(LevelStageType::CleanTable, false);
    }
    if (callback) callback();
  });
}

void CleanTableWithKnifeLevelStage::FinishStateInternal(LevelStage* nextStage,
                                                        Callback onFinishCallback) {
  if (::Knife* k = knife.Get()) k->SetKnifeBehaviorType(::Knife::KnifeBehaviorType::None);
  if (::CuttingBoard* board = cuttingBoard.Get()) {
    board->TriggerSetActive(false);
    // The empty callback means that finishing does not wait for the food to arrive. Without a next
    // stage the target container is null.
    board->UnloadCookedObjects(nextStage ? nextStage->TablewareContainer() : nullptr, [] {});
  }
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  if (onFinishCallback) onFinishCallback();
}

void CleanTableWithKnifeLevelStage::ClearStateInternal(Callback onFinishCallback) {
  // There is nothing to undo here, but the callback must still run so that the caller can go on.
  if (onFinishCallback) onFinishCallback();
}
