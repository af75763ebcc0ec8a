/*
 * Runs the stage as two independent chains that begin together in StartStateInternal. One carries
 * the previous utensil to the plate, moves its food over and plays the tipping animation; the
 * other waits for the camera, reports the start and arms the timer that ends the stage. Neither
 * waits for the other, so a missing utensil or plate does not hold up the level. Both outlive the
 * call that began them, so their callbacks hold handles and look the stage up again before using
 * it.
 */
#include "stages/serving/put_on_plate_level_stage.h"

#include <utility>

#include "game/level.h"
#include "game/live_cuttables.h"
#include "game/player_controller.h"
#include "platform/log/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/timers.h"
#include "stages/serving/drag_ramp.h"

// A new design field must be added here by hand, or clones get its default. _recipeStage and
// _changeDragRoutine are left out on purpose: a clone starts without a recipe step and without a
// share in a running ramp.
PutOnPlateLevelStage::PutOnPlateLevelStage(const PutOnPlateLevelStage& other)
    : LevelStage(other),
      plate(other.plate),
      putOnPlateAnimation(other.putOnPlateAnimation),
      panControllerTransform(other.panControllerTransform),
      translateSettings(other.translateSettings),
      levelStageDuration(other.levelStageDuration),
      objectsDrag(other.objectsDrag),
      objectsAngularDrag(other.objectsAngularDrag),
      changeDragCurve(other.changeDragCurve),
      changeDragDuration(other.changeDragDuration),
      eventTween(other.eventTween) {}

// The copied handles still name the template's objects; each handle member needs a line here to
// follow the clone.
void PutOnPlateLevelStage::RemapReferences(const platform::CloneMap& map) {
  LevelStage::RemapReferences(map);
  map.RemapInPlace(plate);
  map.RemapInPlace(putOnPlateAnimation);
  map.RemapInPlace(panControllerTransform);
  map.RemapInPlace(eventTween);
}

void PutOnPlateLevelStage::Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage,
                                      ILevelStage* prev, ILevelStage* next) {
  LevelStage::Initialize(level, recipe, recipeStage, prev, next);
  _recipeStage = recipeStage;
  if (::Plate* own = plate.Get()) own->SetLevel(level);
}

void PutOnPlateLevelStage::StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) {
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  // Rewinds now because the animation is not played until the utensil has arrived.
  if (MTweens::MTweenAnimation* animation = putOnPlateAnimation.Get()) animation->SetBeginState();
  StartDragRamp();
  TipPreviousUtensil(prevStage);

  // The camera always glides here, also for a first stage.
  platform::Handle<PutOnPlateLevelStage> self(this);
  // The stage time counts from the camera's arrival: a 0.5 s glide and a duration of 3 end the
  // stage about 3.5 s after its start. If the stage is gone by then, no timer is armed and the
  // callback is dropped.
  TranslateCamera(false, [self, callback = std::move(onFinishCallback)] {
    PutOnPlateLevelStage* stage = self.Get();
    if (!stage) return;
    (void)platform::Timers::Once(stage, stage->levelStageDuration, [self] {
      if (PutOnPlateLevelStage* live = self.Get()) live->OnStageTimer();
    });
    if (callback) callback();
  });
}

void PutOnPlateLevelStage::StartDragRamp() {
  // A ramp left from an earlier start would write to the same bodies as the new one.
  _changeDragRoutine.Stop();
  // Copied so that the ramp needs nothing from the stage while it runs.
  const MinMaxFloat drag = objectsDrag;
  const MinMaxFloat angularDrag = objectsAngularDrag;
  _changeDragRoutine =
      StartRoutine(DragRamp::Run(changeDragDuration, changeDragCurve, [drag, angularDrag](float a) {
        // The list is fetched again at each step, so food that appears midway joins in. With drag
        // 1 to 5 and angular drag 2 to 6, a = 0.5 sets 3 and 4 whatever the body had before.
        for (const LiveCuttable& cuttable : LiveCuttables::List()) {
          cuttable.body->SetDrag(DragRamp::Lerp(drag.min, drag.max, a));
          cuttable.body->SetAngularDrag(DragRamp::Lerp(angularDrag.min, angularDrag.max, a));
        }
        return true;
      }));
}

void PutOnPlateLevelStage::TipPreviousUtensil(LevelStage* prevStage) {
  ::TablewareContainer* giving = prevStage ? prevStage->TablewareContainer() : nullptr;
  if (!giving) return;
  ::Plate* receiving = plate.Get();
  if (!receiving) {
    platform::LogError(GetGameObject().Name(), ": put-on-plate stage without a plate");
    return;
  }
  // The stage's own utensil gives the place to tip at; without one, the plate's.
  ::TablewareContainer* own = TablewareContainer();
  platform::Transform* unloadAt =
      own ? own->UnloadContainerTransform() : receiving->UnloadContainerTransform();

  platform::Handle<PutOnPlateLevelStage> self(this);
  platform::Handle<::TablewareContainer> givingHandle(giving);
  giving->TranslateTo(unloadAt, TransformType::Unload, translateSettings, [self, givingHandle] {
    PutOnPlateLevelStage* stage = self.Get();
    ::TablewareContainer* g = givingHandle.Get();
    ::Plate* p = stage ? stage->plate.Get() : nullptr;
    // The move takes time, and the stage, the utensil or the plate may have been destroyed on the
    // way.
    if (!stage || !g || !p) return;
    // Nobody waits for the transfer; the timer alone moves the stage on.
    p->PutObjectsFromTablewareContainer(g, nullptr);
    if (MTweens::MTweenAnimation* animation = stage->putOnPlateAnimation.Get()) {
      animation->PlayForwardFromStart();
    }
  });
}

void PutOnPlateLevelStage::OnStageTimer() {
  // Ends through the level so that a last stage is still rated; never skips a stage that has
  // become current meanwhile.
  Level* level = CachedLevel();
  if (!level) {
    platform::LogWarning(GetGameObject().Name(), ": put-on-plate stage outside a level");
    return;
  }
  if (level->CurrentLevelStage().Value().Get() != this) return;
  level->StartNextStage();
}

// A timer still pending is not cancelled here; OnStageTimer turns it away once another stage is
// current.
void PutOnPlateLevelStage::FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) {
  (void)nextStage;
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  if (onFinishCallback) onFinishCallback();
}

void PutOnPlateLevelStage::ClearStateInternal(Callback onFinishCallback) {
  if (onFinishCallback) onFinishCallback();
}
