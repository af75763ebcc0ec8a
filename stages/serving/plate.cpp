/*
 * Settles the food with drag ramps and empties the plate by playing its unload animation, taking
 * the end state of eventTween as the sign that unloading is over. The copy constructor takes over
 * the design handles as they are, and RemapReferences then passes them through the clone map. A
 * new handle member therefore has to be added in both places.
 */
#include "stages/serving/plate.h"

#include <memory>
#include <utility>

#include "game/live_cuttables.h"
#include "platform/log/log.h"
#include "stages/serving/drag_ramp.h"

Plate::Plate(const Plate& other)
    : TablewareContainer(other),
      triggerHandler(other.triggerHandler),
      unloadAnimation(other.unloadAnimation),
      eventTween(other.eventTween),
      objectsDrag(other.objectsDrag),
      objectsAngularDrag(other.objectsAngularDrag),
      changeDragCurve(other.changeDragCurve),
      changeDragDuration(other.changeDragDuration),
      completeParticleSystem(other.completeParticleSystem) {}

void Plate::RemapReferences(const platform::CloneMap& map) {
  TablewareContainer::RemapReferences(map);
  map.RemapInPlace(triggerHandler);
  map.RemapInPlace(unloadAnimation);
  map.RemapInPlace(eventTween);
  map.RemapInPlace(completeParticleSystem);
}

void Plate::PlayCompleteParticleSystem() {
  if (platform::ParticleSystem* effect = completeParticleSystem.Get()) effect->Play();
}

void Plate::SetObjectsDrag() {
  _changeDragRoutine.Stop();
  for (const LiveCuttable& cuttable : LiveCuttables::List()) {
    // The targets are drawn anew for each body, so pieces settle at different drags. RampBody
    // reads the start values here, so a new ramp carries on from the drag a body has now.
    _changeDragRoutine = StartRoutine(DragRamp::RampBody(cuttable.body, objectsDrag.Random(),
                                                         objectsAngularDrag.Random(),
                                                         changeDragDuration, changeDragCurve));
  }
}

void Plate::UnloadCookedObjects(ITablewareContainer* target, Callback onFinishCallback) {
  (void)target;
  MTweens::MTween* tween = eventTween.Get();
  if (!tween) {
    platform::LogError(GetGameObject().Name(), ": plate has no event tween to end its unloading");
    // The animation still plays for show, but the callback below does not wait for it.
    if (MTweens::MTweenAnimation* animation = unloadAnimation.Get()) {
      animation->PlayForwardFromStart();
    }
    if (onFinishCallback) onFinishCallback();
    return;
  }
  platform::Handle<MTweens::MTween> handle(tween);
  // The listener is added before anything plays, so an end state reached during the play call is
  // not missed.
  tween->OnSetEndState().Add(*this, [handle, callback = std::move(onFinishCallback)] {
    // The listeners go before the callback runs, so the callback fires once for each unloading,
    // and an unloading started from inside it does not lose its new listener.
    if (MTweens::MTween* live = handle.Get()) live->OnSetEndState().RemoveAll();
    if (callback) callback();
  });
  if (MTweens::MTweenAnimation* animation = unloadAnimation.Get()) {
    animation->PlayForwardFromStart();
  } else {
    // Without an animation the tween is played directly; otherwise its end state might never come
    // and the caller would keep waiting.
    tween->PlayForwardFromStart();
  }
}

void Plate::OnCreate() {
  TablewareContainer::OnCreate();
  SetState(TablewareContainerState::Default);
}

void Plate::OnRemove() {
  if (TriggerHandler* trigger = triggerHandler.Get()) trigger->OnContactEnterEvent().RemoveAll();
  TablewareContainer::OnRemove();
}
