// Baker: the oven, a utensil that stands open from creation. A utensil handed to it goes inside
// whole (to bakeTransform) and the door closes; no food changes hands. Its finish takes the
// utensil out again to the oven's unload-container transform.
#pragma once

#include "game/tableware_container.h"
#include "platform/scene/handle.h"

class GridGenerator;
namespace MTweens {
class MTweenAnimation;
}

class Baker : public TablewareContainer {
  PLATFORM_COMPONENT(Baker)

 public:
  Baker() = default;
  // Design data only.
  Baker(const Baker& other);

  platform::Handle<GridGenerator> _gridGenerator;            // not read
  platform::Handle<MTweens::MTweenAnimation> workAnimation;  // not read
  platform::Handle<MTweens::MTweenAnimation> openAnimation;
  platform::Handle<MTweens::MTweenAnimation> closeAnimation;
  platform::Handle<platform::Transform> bakeTransform;
  TranslateSettings bakeTranslateSettings;

  // Plays the door's timeline from its start; calls back at its end (at once without one).
  void Open(Callback onFinishCallback);
  void Close(Callback onFinishCallback);
  void PutTablewareContainerInside(ITablewareContainer* container, Callback onFinishCallback);
  void TakeTablewareContainerOut(ITablewareContainer* container, Callback onFinishCallback);
  void PutObjectsFromTablewareContainer(ITablewareContainer* container,
                                        Callback onFinishCallback) override;
  void UnloadCookedObjects(ITablewareContainer* target, Callback onFinishCallback) override;
  void StartWork(Callback onFinishWorkCallback);

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void PlayDoor(MTweens::MTweenAnimation* animation, Callback onFinishCallback);
};
