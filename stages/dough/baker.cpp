/*
 * Moves a utensil in and out of the oven and plays the door, reporting the end of each step
 * through a callback. PutObjectsFromTablewareContainer chains two steps: the move inside, then
 * Close. Open and Close share PlayDoor. A missing animation or container counts as a finished
 * step, so a chain goes on without it.
 */
#include "stages/dough/baker.h"

#include "foundation/tween/mtween_animation.h"
#include "platform/scene/clone_map.h"
#include "stages/dough/grid_generator.h"

Baker::Baker(const Baker& other)
    : TablewareContainer(other),
      _gridGenerator(other._gridGenerator),
      workAnimation(other.workAnimation),
      openAnimation(other.openAnimation),
      closeAnimation(other.closeAnimation),
      bakeTransform(other.bakeTransform),
      bakeTranslateSettings(other.bakeTranslateSettings) {}

void Baker::RemapReferences(const platform::CloneMap& map) {
  TablewareContainer::RemapReferences(map);
  map.RemapInPlace(_gridGenerator);
  map.RemapInPlace(workAnimation);
  map.RemapInPlace(openAnimation);
  map.RemapInPlace(closeAnimation);
  map.RemapInPlace(bakeTransform);
}

void Baker::OnCreate() {
  TablewareContainer::OnCreate();
  // Put the door in its open pose without playing the timeline, so a utensil can go in without a
  // call to Open first.
  if (MTweens::MTweenAnimation* open = openAnimation.Get()) open->SetEndState();
}

// Turns the animation's end event into a one-shot callback: the listener added here clears the
// event when it fires, so a later play of the same door can't call an old callback again.
void Baker::PlayDoor(MTweens::MTweenAnimation* animation, Callback onFinishCallback) {
  if (!animation) {
    if (onFinishCallback) onFinishCallback();
    return;
  }
  platform::Handle<MTweens::MTweenAnimation> handle = animation;
  animation->OnSetEndState().Subscribe([handle, callback = std::move(onFinishCallback)] {
    // Clear before calling back: the callback may start this door again and subscribe anew, and
    // clearing afterwards would drop that new listener.
    if (MTweens::MTweenAnimation* live = handle.Get()) live->OnSetEndState().RemoveAll();
    if (callback) callback();
  });
  animation->PlayForwardFromStart();
}

void Baker::Open(Callback onFinishCallback) {
  PlayDoor(openAnimation.Get(), std::move(onFinishCallback));
}

void Baker::Close(Callback onFinishCallback) {
  PlayDoor(closeAnimation.Get(), std::move(onFinishCallback));
}

void Baker::PutTablewareContainerInside(ITablewareContainer* container, Callback onFinishCallback) {
  if (!container) {
    if (onFinishCallback) onFinishCallback();
    return;
  }
  container->TranslateTo(bakeTransform.Get(), TransformType::Current, bakeTranslateSettings,
                         std::move(onFinishCallback));
}

void Baker::TakeTablewareContainerOut(ITablewareContainer* container, Callback onFinishCallback) {
  if (!container) {
    if (onFinishCallback) onFinishCallback();
    return;
  }
  container->TranslateTo(unloadContainerTransform.Get(), TransformType::Unload,
                         bakeTranslateSettings, std::move(onFinishCallback));
}

void Baker::PutObjectsFromTablewareContainer(ITablewareContainer* container,
                                             Callback onFinishCallback) {
  platform::Handle<Baker> self = this;
  PutTablewareContainerInside(container, [self, callback = std::move(onFinishCallback)] {
    // Close runs only once the utensil has arrived, or at once for a null container. If the oven
    // is gone by then, the callback isn't called.
    if (Baker* baker = self.Get()) baker->Close(callback);
  });
}

void Baker::UnloadCookedObjects(ITablewareContainer*, Callback onFinishCallback) {
  // The utensil went in whole with its food, so there is nothing to hand over and the step ends at
  // once.
  if (onFinishCallback) onFinishCallback();
}

void Baker::StartWork(Callback onFinishWorkCallback) {
  if (onFinishWorkCallback) onFinishWorkCallback();
}
