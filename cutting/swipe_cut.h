// SwipeCut: a cutter driven by screen swipes instead of the knife. Every drag step longer than
// swipeThreshold (screen units) cuts the cuttables under the step (FindSwipeCuts) and pushes
// the pieces apart along the cut normal, alternately, with a velocity change of `force`; the
// pieces go under the level. A gesture's first step is measured from its pointer-down point.
//
// Only scene data registers it as an input receiver.
#pragma once

#include <memory>
#include <vector>

#include "cutting/swipe_cut_info.h"
#include "game/interactable.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class CameraController;
class Level;
namespace platform {
class Camera;
class Material;
}  // namespace platform

class SwipeCut : public platform::Component, public IInteractable {
  PLATFORM_COMPONENT(SwipeCut)

 public:
  static constexpr float CENTIMETER_TO_INCH = 2.54f;  // not used
  using CutInfo = SwipeCutInfo;

  SwipeCut() = default;
  // Design data only.
  SwipeCut(const SwipeCut& other);

  std::shared_ptr<platform::Material> lineMaterial;  // not read
  platform::Handle<::CameraController> cameraController;
  int raycastCount = 5;
  float swipeThreshold = 0.0f;
  float force = 0.0f;

  void PointerDown(const platform::Vector3& position) override;
  void Drag(const platform::Vector3& position) override;
  void PointerUp(const platform::Vector3& position) override;

  void OnFirstFrame() override;
  void Tick() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Camera* CurrentCamera() const;
  void CutAlong(platform::Vector2 start, platform::Vector2 end);

  std::vector<platform::Handle<Cuttable>> _cuttables;
  platform::Plane _cutPlane;
  platform::Vector3 _startPoint;
  platform::Vector3 _endPoint;
  platform::Vector3 _startRaycastPoint;
  platform::Vector3 _endRaycastPoint;
  platform::Handle<Level> _cachedLevel;
};
