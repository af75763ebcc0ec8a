// DoughContainer: the cake pan, a utensil that carries the dough surface (GridGenerator), the
// camera that renders the dough while it is poured, and the pie that the oven bakes and that
// finally flies onto the next utensil.
//
// The pie's collider is off from the pan's first frame until the pie lands. PreparePie fixes the
// loose food lying in the pan onto the pie over the next three physics steps; RemoveDough
// flattens the dough surface and hides it.
#pragma once

#include <vector>

#include "game/tableware_container.h"
#include "platform/events/subscription.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

class Cuttable;
class DoughLevelProgressChecker;
class GridGenerator;
class LevelStage;
namespace MTweens {
class MTweenAnimation;
}
namespace platform {
class Camera;
}

class DoughContainer : public TablewareContainer {
  PLATFORM_COMPONENT(DoughContainer)

 public:
  DoughContainer() = default;
  // Design data only.
  DoughContainer(const DoughContainer& other);

  platform::Handle<::DoughLevelProgressChecker> doughLevelProgressChecker;
  platform::Handle<GridGenerator> _gridGenerator;
  platform::Handle<platform::Camera> _renderTextureCamera;
  platform::Handle<MTweens::MTweenAnimation> bakePieAnimation;
  platform::Handle<Cuttable> pie;
  float moveOutPieDuration = 2.0f;
  float moveOutPieHeight = 18.0f;
  float doughRemoveDuration = 1.5f;

  ::DoughLevelProgressChecker* DoughLevelProgressChecker() const {
    return doughLevelProgressChecker.Get();
  }
  Cuttable* Pie() const { return pie.Get(); }

  void StartInteract();
  void StopInteract();
  void SetBakeFillAmount(float fillAmount);
  void PreparePie();
  void RemoveDough(LevelStage* levelStage);
  // The pie's flight onto target's unload-container transform; calls back once it has landed.
  void UnloadCookedObjects(ITablewareContainer* target, Callback onFinishCallback) override;
  // The landing velocity: the curve's end derivative turned and scaled by the pan's transform.
  platform::Vector3 GetBezierVelocity(const std::vector<platform::Vector3>& points) const;

  bool IsPreparingPie() const { return !_preparePieWatch.IsDisposed(); }

  void OnCreate() override;
  void OnFirstFrame() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void SetPieCollider(bool enabled);
  void FixOntoPie(platform::Collider* other);
  platform::Routine RemoveDoughRoutine(platform::Handle<GridGenerator> generator, float duration);
  platform::Routine PieFlightRoutine(platform::Vector3 p0, platform::Vector3 p1,
                                     platform::Vector3 p2, platform::Vector3 p3,
                                     platform::Handle<platform::Transform> landOn,
                                     Callback onFinishCallback);

  platform::Subscription _preparePieWatch;
  platform::Subscription _preparePieEnter;
  platform::RoutineHandle _flightRoutine;
};
