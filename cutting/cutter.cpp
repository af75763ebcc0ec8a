/*
 * Turns one screen swipe into cuts. PointerDown and Drag record the segment in both screen and
 * viewport coordinates, and PointerUp gives the screen segment to FindSwipeCuts and tries each
 * returned plane on its cuttable. Tick keeps the post-render subscription on the current camera,
 * and that callback publishes the viewport segment as the overlay line.
 */
#include "cutting/cutter.h"

#include "cutting/cuttable.h"
#include "game/camera_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

using platform::Vector2;
using platform::Vector3;

// The gesture, the camera subscription and the overlay line start at their defaults in a clone,
// which makes its own subscription in OnCreate.
Cutter::Cutter(const Cutter& other)
    : Component(other),
      lineMaterial(other.lineMaterial),
      collider(other.collider),
      cameraController(other.cameraController),
      raycastCount(other.raycastCount) {}

void Cutter::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(collider);
  map.RemapInPlace(cameraController);
}

platform::Camera* Cutter::CurrentCamera() const {
  const ::CameraController* controller = cameraController.Get();
  platform::Camera* camera = controller ? controller->CurrentCamera() : nullptr;
  return camera ? camera : platform::Camera::Main();
}

void Cutter::OnCreate() { WatchCamera(); }

void Cutter::OnRemove() {
  _renderWatch.Dispose();
  _watchedCamera = nullptr;
}

// The drawing hook follows the controller's current camera.
void Cutter::WatchCamera() {
  platform::Camera* camera = CurrentCamera();
  // Runs each Tick, so it leaves early unless the camera has changed.
  if (camera == _watchedCamera.Get()) return;
  _renderWatch.Dispose();
  _watchedCamera = camera;
  if (camera) {
    // The callback captures this, which is why OnRemove has to dispose the subscription.
    _renderWatch =
        camera->OnPostRender.Subscribe([this](platform::Camera& c) { OnCameraRendered(c); });
  }
}

void Cutter::OnCameraRendered(platform::Camera& camera) {
  // Cleared first, so the first render after the finger lifts removes the line.
  _overlayLine.reset();
  if (!_isDragging || !lineMaterial || &camera != CurrentCamera()) return;
  _overlayLine = std::make_pair(_startPoint, _endPoint);
}

void Cutter::OnFirstFrame() {
  _cuttables.clear();
  for (Cuttable* cuttable : platform::GameObject::FindObjectsOfType<Cuttable>()) {
    _cuttables.emplace_back(cuttable);
  }
}

void Cutter::Tick() {
  WatchCamera();
  const ::CameraController* controller = cameraController.Get();
  // Unlike CurrentCamera, this has no fallback to the main camera: with no controller camera the
  // cutter keeps its pose.
  if (platform::Camera* camera = controller ? controller->CurrentCamera() : nullptr) {
    GetTransform().SetPositionAndRotation(camera->GetTransform().Position(),
                                          camera->GetTransform().Rotation());
  }
}

void Cutter::PointerDown(const Vector3& position) {
  _isDragging = true;
  // Both ends start at the press, so a tap without a drag gives a segment of zero length instead
  // of ending where the previous gesture did.
  _startRaycastPoint = _endRaycastPoint = position;
  if (platform::Camera* camera = CurrentCamera()) {
    _startPoint = _endPoint = camera->ScreenToViewportPoint(position);
  }
}

void Cutter::Drag(const Vector3& position) {
  _endRaycastPoint = position;
  if (platform::Camera* camera = CurrentCamera()) {
    _endPoint = camera->ScreenToViewportPoint(position);
  }
}

void Cutter::PointerUp(const Vector3&) {
  _isDragging = false;
  platform::Camera* camera = CurrentCamera();
  if (!camera) return;
  for (const CutInfo& info :
       FindSwipeCuts(*camera, Vector2(_startRaycastPoint.x, _startRaycastPoint.y),
                     Vector2(_endRaycastPoint.x, _endRaycastPoint.y), raycastCount)) {
    Cuttable* cuttable = info.cuttable.Get();
    // The handle is resolved at each entry's turn, since a cuttable may be gone by then.
    if (!cuttable) continue;
    _cutPlane = info.plane;
    std::vector<Cuttable*> pieces;
    (void)cuttable->TryCut(info.plane, pieces);
  }
}
