/*
 * Runs the stage in which the player chops until a set number of cuts is reached. Starting waits
 * for the camera, puts the knife in Cut mode, slides it from its start to its finish transform and
 * only then gives the player control; after a clean-table stage the slide is skipped. Each cut
 * event from the knife raises the progress, and the one that reaches the goal asks the level for
 * the next stage. Handles are checked again after every wait, since the stage or knife may have
 * gone.
 */
#include "cutting/cut_with_knife_objects_level_stage.h"

#include "cutting/clean_table_with_knife_level_stage.h"
#include "cutting/knife.h"
#include "game/camera_controller.h"
#include "game/level.h"
#include "game/mover.h"
#include "game/player_controller.h"
#include "platform/math/mathf.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"

using platform::Vector3;

// The cut counter and the running move are left out, so a clone does not take over the source's
// progress or its coroutine.
CutWithKnifeObjectsLevelStage::CutWithKnifeObjectsLevelStage(
    const CutWithKnifeObjectsLevelStage& other)
    : LevelStage(other),
      startKnifeTransform(other.startKnifeTransform),
      finishKnifeTransform(other.finishKnifeTransform),
      showKnifeMoveVelocity(other.showKnifeMoveVelocity),
      showKnifeMoveAnimationCurve(other.showKnifeMoveAnimationCurve),
      hideKnifeMoveVelocity(other.hideKnifeMoveVelocity),
      hideKnifeMoveAnimationCurve(other.hideKnifeMoveAnimationCurve),
      cutsCountToComplete(other.cutsCountToComplete),
      knife(other.knife) {}

// Only the three handles need remapping; velocities, curves and the cut goal are plain values.
void CutWithKnifeObjectsLevelStage::RemapReferences(const platform::CloneMap& map) {
  LevelStage::RemapReferences(map);
  map.RemapInPlace(startKnifeTransform);
  map.RemapInPlace(finishKnifeTransform);
  map.RemapInPlace(knife);
}

void CutWithKnifeObjectsLevelStage::OnCreate() {
  if (::Knife* k = knife.Get()) {
    // The list of cuttables is ignored: one event counts as one cut, however many objects it
    // names.
    k->OnCutObjectEvent().Subscribe(*this, [this](const std::vector<Cuttable*>&) { OnKnifeCut(); });
  }
}

void CutWithKnifeObjectsLevelStage::OnKnifeCut() {
  ++_cutObjectsCounter;
  const float total = static_cast<float>(cutsCountToComplete);
  // With a goal of 10 the third cut gives 0.3. Clamping holds cuts past the goal at 1, and a goal
  // of zero or less gives 1 without dividing by it.
  StageProgress().SetValue(
      total > 0.0f ? platform::Mathf::Clamp01(static_cast<float>(_cutObjectsCounter) / total)
                   : 1.0f);
  if (_cutObjectsCounter < cutsCountToComplete) return;
  // Through the level, so the stage is finished (and rated when it is the last one).
  Level* level = CachedLevel();
  // Later cuts get here as well, because the counter is already past the goal. Requiring this
  // stage to be the current one and started keeps them from moving the level on again.
  if (level && level->CurrentLevelStage().Value().Get() == this &&
      CurrentState().Value() == LevelBehaviourState::Started) {
    level->StartNextStage();
  }
}

void CutWithKnifeObjectsLevelStage::Initialize(Level* level, ::Recipe* recipe,
                                               ::RecipeStage* recipeStage, ILevelStage* prev,
                                               ILevelStage* next) {
  LevelStage::Initialize(level, recipe, recipeStage, prev, next);
  ::Knife* k = knife.Get();
  if (k && startKnifeTransform.Get()) {
    // The slide later starts from wherever the knife is, so this sets its starting point.
    k->GetTransform().SetPosition(startKnifeTransform->Position());
  }
}

void CutWithKnifeObjectsLevelStage::HandKnifeToPlayer() {
  ::Knife* k = knife.Get();
  PlayerController* player = CachedPlayerController();
  // Without both a knife and a player nothing is registered.
  if (!k || !player) return;
  player->AddListeners(std::vector<IInteractable*>{k});
  if (auto* mover = k->GetGameObject().GetComponentInChildren<Mover>(true)) {
    player->AddListeners(std::vector<IJoystickInteractable*>{mover});
  }
}

void CutWithKnifeObjectsLevelStage::StartStateInternal(LevelStage* prevStage,
                                                       Callback onFinishCallback) {
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  platform::Handle<CutWithKnifeObjectsLevelStage> self = this;
  // Worked out now and captured as a bool, so the delayed callback need not touch prevStage. A
  // null prevStage casts to null and counts as not coming from the clean-table stage.
  const bool afterCleanTable = dynamic_cast<CleanTableWithKnifeLevelStage*>(prevStage) != nullptr;
  TranslateCamera(prevStage == nullptr,
                  [self, afterCleanTable, callback = std::move(onFinishCallback)]() mutable {
                    CutWithKnifeObjectsLevelStage* stage = self.Get();
                    if (!stage) return;
                    // The mode is set before the slide, while input is connected only after it.
                    if (::Knife* k = stage->knife.Get())
                      k->SetKnifeBehaviorType(::Knife::KnifeBehaviorType::Cut);
                    if (afterCleanTable) {
                      stage->HandKnifeToPlayer();
                      if (callback) callback();
                    } else {
                      // The slide takes several frames, so the stage is looked up a second time
                      // when it ends.
                      stage->MoveKnifeToCutSpace([self, callback] {
                        CutWithKnifeObjectsLevelStage* live = self.Get();
                        if (!live) return;
                        live->HandKnifeToPlayer();
                        if (callback) callback();
                      });
                    }
                    Level* level = stage->CachedLevel();
                    if (::CameraController* camera = level ? level->CameraController() : nullptr) {
                      // Does not wait for the slide, which runs on as a coroutine after
                      // MoveKnifeToCutSpace returns.
                      camera->SetPreset(LevelStageType::CutObjects, false);
                    }
                  });
}

void CutWithKnifeObjectsLevelStage::MoveKnifeToCutSpace(Callback onFinishCallback) {
  // Stops an earlier slide first, or two coroutines would set the knife's position in turn.
  _moveRoutine.Stop();
  ::Knife* k = knife.Get();
  const platform::Transform* target = finishKnifeTransform.Get();
  // With no knife or no target there is nothing to slide, but the callback must still run or the
  // start would not complete.
  if (!k || !target) {
    if (onFinishCallback) onFinishCallback();
    return;
  }
  const Vector3 from = k->GetTransform().Position();
  const Vector3 to = target->Position();
  // A distance of 0.5 at velocity 2 takes 0.25 s. A velocity of zero or less gives duration 0,
  // which makes the knife jump straight to the end.
  const float duration =
      showKnifeMoveVelocity > 0.0f ? Vector3::Distance(from, to) / showKnifeMoveVelocity : 0.0f;
  _moveRoutine = StartRoutine(MoveRoutine(from, to, duration, std::move(onFinishCallback)));
}

platform::Routine CutWithKnifeObjectsLevelStage::MoveRoutine(Vector3 from, Vector3 to,
                                                             float duration,
                                                             Callback onFinishCallback) {
  float timer = 0.0f;
  // A zero duration skips the loop, so timer / duration cannot divide by zero.
  while (timer < duration) {
    if (::Knife* k = knife.Get()) {
      // Unclamped, so a curve that rises above 1 can carry the knife past the target and back.
      k->GetTransform().SetPosition(
          Vector3::LerpUnclamped(from, to, showKnifeMoveAnimationCurve.Evaluate(timer / duration)));
    }
    co_await platform::WaitForNextFrame();
    timer += platform::Time::DeltaTime();
  }
  // The loop ends once the timer reaches the duration, usually between two curve samples, so the
  // final position is set here from the curve's value at 1.
  if (::Knife* k = knife.Get()) {
    k->GetTransform().SetPosition(
        Vector3::LerpUnclamped(from, to, showKnifeMoveAnimationCurve.Evaluate(1.0f)));
  }
  // Runs even if the knife has vanished, so the stage start still completes.
  if (onFinishCallback) onFinishCallback();
}

void CutWithKnifeObjectsLevelStage::FinishStateInternal(LevelStage*, Callback onFinishCallback) {
  // Finishes at once and leaves the knife's mode and the listeners alone; a clean-table stage that
  // follows replaces both in its own start.
  if (onFinishCallback) onFinishCallback();
}

void CutWithKnifeObjectsLevelStage::ClearStateInternal(Callback onFinishCallback) {
  if (onFinishCallback) onFinishCallback();
}
