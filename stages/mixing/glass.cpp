/*
 * Keeps a glass's references through cloning, sets the drag of the live pieces, and plays the
 * unload that ends in the caller's callback. UnloadCanFinish decides which playback signals that
 * end, and both the check at creation and the unload itself rely on it, so the logged fallback and
 * the one used agree.
 */
#include "stages/mixing/glass.h"

#include <algorithm>
#include <utility>

#include "game/live_cuttables.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "stages/serving/drag_ramp.h"

Glass::Glass(const Glass& other)
    : TablewareContainer(other),
      unloadAnimation(other.unloadAnimation),
      eventTween(other.eventTween),
      objectsDrag(other.objectsDrag),
      objectsAngularDrag(other.objectsAngularDrag),
      changeDragCurve(other.changeDragCurve),
      changeDragDuration(other.changeDragDuration),
      liquidController(other.liquidController) {}

// Until this runs, the copied handles still name the source glass's objects.
void Glass::RemapReferences(const platform::CloneMap& map) {
  TablewareContainer::RemapReferences(map);
  map.RemapInPlace(unloadAnimation);
  map.RemapInPlace(eventTween);
  map.RemapInPlace(liquidController);
}

// True only if the event tween will really be played: by itself when there is no animation,
// otherwise as one of the animation's tweens. Waiting on a tween outside the animation would never
// end.
bool Glass::UnloadCanFinish() const {
  const MTweens::MTween* tween = eventTween.Get();
  if (!tween) return false;
  const MTweens::MTweenAnimation* animation = unloadAnimation.Get();
  if (!animation) return true;  // the tween plays by itself
  return std::any_of(animation->tweensInfos.begin(), animation->tweensInfos.end(),
                     [tween](const MTweens::TweenInfo& info) { return info.tween.Get() == tween; });
}

void Glass::OnCreate() {
  TablewareContainer::OnCreate();
  if (!UnloadCanFinish()) {
    platform::LogError(GetGameObject().Name(),
                       ": the glass's unload ends on a tween its unload animation does not play; "
                       "its unloads end with the animation instead");
  }
  SetState(TablewareContainerState::Free);
}

void Glass::OnRemove() { TablewareContainer::OnRemove(); }

void Glass::SetObjectsDrag() {
  _changeDragRoutine.Stop();
  for (const LiveCuttable& cuttable : LiveCuttables::List()) {
    _changeDragRoutine = StartRoutine(DragRamp::RampBody(cuttable.body, objectsDrag.Random(),
                                                         objectsAngularDrag.Random(),
                                                         changeDragDuration, changeDragCurve));
  }
}

void Glass::UnloadCookedObjects(ITablewareContainer*, Callback onFinishCallback) {
  MTweens::MTweenAnimation* animation = unloadAnimation.Get();
  MTweens::detail::MTweenPlayback* ending = nullptr;
  if (UnloadCanFinish()) {
    ending = eventTween.Get();
  } else {
    ending = animation;
  }
  // Neither a usable tween nor an animation: call back at once, so the caller does not wait
  // forever.
  if (!ending) {
    if (onFinishCallback) onFinishCallback();
    return;
  }
  platform::Handle<MTweens::detail::MTweenPlayback> handle(ending);
  // Registered before playback starts, so that even a very short tween cannot end unheard.
  // Clearing the listeners at the end ties the callback to this one unload.
  ending->OnSetEndState().Add(*this, [handle, callback = std::move(onFinishCallback)] {
    if (MTweens::detail::MTweenPlayback* live = handle.Get()) live->OnSetEndState().RemoveAll();
    if (callback) callback();
  });
  if (animation) {
    animation->PlayForwardFromStart();
  } else if (MTweens::MTween* tween = eventTween.Get()) {
    tween->PlayForwardFromStart();
  }
}
