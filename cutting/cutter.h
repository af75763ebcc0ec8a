// Cutter: a screen-swipe cutter that cuts once per gesture, when the finger lifts, along the
// segment from the press to the last drag point (FindSwipeCuts); the pieces are left as they
// fall. While the finger is down, each render of the current camera draws the gesture as a
// black overlay line (kept as OverlayLine; a renderer draws it).
//
// Only scene data registers it as an input receiver.
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cutting/swipe_cut_info.h"
#include "game/interactable.h"
#include "platform/events/subscription.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class CameraController;
namespace platform {
class Camera;
class Collider;
class Material;
}  // namespace platform

class Cutter : public platform::Component, public IInteractable {
  PLATFORM_COMPONENT(Cutter)

 public:
  using CutInfo = SwipeCutInfo;

  Cutter() = default;
  // Design data only.
  Cutter(const Cutter& other);

  std::shared_ptr<platform::Material> lineMaterial;
  platform::Handle<platform::Collider> collider;  // not read
  platform::Handle<::CameraController> cameraController;
  int raycastCount = 5;

  void PointerDown(const platform::Vector3& position) override;
  void Drag(const platform::Vector3& position) override;
  void PointerUp(const platform::Vector3& position) override;

  bool IsDragging() const { return _isDragging; }
  // The viewport line drawn at the last render of the current camera while dragging.
  const std::optional<std::pair<platform::Vector3, platform::Vector3>>& OverlayLine() const {
    return _overlayLine;
  }

  void OnCreate() override;
  void OnRemove() override;
  void OnFirstFrame() override;
  void Tick() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Camera* CurrentCamera() const;
  void WatchCamera();
  void OnCameraRendered(platform::Camera& camera);

  std::vector<platform::Handle<Cuttable>> _cuttables;
  platform::Plane _cutPlane;
  platform::Vector3 _startPoint;
  platform::Vector3 _endPoint;
  platform::Vector3 _startRaycastPoint;
  platform::Vector3 _endRaycastPoint;
  bool _isDragging = false;
  platform::Handle<platform::Camera> _watchedCamera;
  platform::Subscription _renderWatch;
  std::optional<std::pair<platform::Vector3, platform::Vector3>> _overlayLine;
};
