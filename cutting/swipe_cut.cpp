/*
 * Turns pointer drags on the screen into cuts. PointerDown sets the reference point, each Drag
 * measures its step from the last position and hands long enough steps to CutAlong, which finds
 * the cuttables under the step, cuts them and pushes the pieces apart. OnFirstFrame must have run
 * for the pieces to be put under the level.
 */
#include "cutting/swipe_cut.h"

#include "cutting/cuttable.h"
#include "game/camera_controller.h"
#include "game/level.h"
#include "platform/render/camera.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

using platform::Vector2;
using platform::Vector3;

// Cached handles and gesture points stay at their defaults; the copy gets its own in OnFirstFrame
// and at its next gesture.
SwipeCut::SwipeCut(const SwipeCut& other)
    : Component(other),
      lineMaterial(other.lineMaterial),
      cameraController(other.cameraController),
      raycastCount(other.raycastCount),
      swipeThreshold(other.swipeThreshold),
      force(other.force) {}

void SwipeCut::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(cameraController);
}

// Falls back to the main camera when the controller is missing or has no camera. The result can
// still be null, so callers check it.
platform::Camera* SwipeCut::CurrentCamera() const {
  const ::CameraController* controller = cameraController.Get();
  platform::Camera* camera = controller ? controller->CurrentCamera() : nullptr;
  return camera ? camera : platform::Camera::Main();
}

void SwipeCut::OnFirstFrame() {
  _cuttables.clear();
  for (Cuttable* cuttable : platform::GameObject::FindObjectsOfType<Cuttable>()) {
    _cuttables.emplace_back(cuttable);
  }
  _cachedLevel = platform::GameObject::FindFirstObjectOfType<Level>();
}

void SwipeCut::Tick() {
  const ::CameraController* controller = cameraController.Get();
  // There is no fallback to the main camera here: without a controller camera the transform stays
  // where it is.
  if (platform::Camera* camera = controller ? controller->CurrentCamera() : nullptr) {
    GetTransform().SetPositionAndRotation(camera->GetTransform().Position(),
                                          camera->GetTransform().Rotation());
  }
}

void SwipeCut::PointerDown(const Vector3& position) {
  _startRaycastPoint = position;
  // The gesture's first step starts here, not where the last gesture ended.
  _endRaycastPoint = position;
  if (platform::Camera* camera = CurrentCamera()) {
    _startPoint = camera->ScreenToViewportPoint(position);
    _endPoint = _startPoint;
  }
}

void SwipeCut::Drag(const Vector3& position) {
  if ((position - _endRaycastPoint).Magnitude() >= swipeThreshold) {
    CutAlong(Vector2(position.x, position.y), Vector2(_endRaycastPoint.x, _endRaycastPoint.y));
  }
  // Moved on even after a short step, so short steps do not add up: with a threshold of 10, two
  // steps of 6 make no cut.
  _endRaycastPoint = position;
  if (platform::Camera* camera = CurrentCamera()) {
    _endPoint = camera->ScreenToViewportPoint(position);
  }
}

void SwipeCut::PointerUp(const Vector3&) {}

void SwipeCut::CutAlong(Vector2 start, Vector2 end) {
  platform::Camera* camera = CurrentCamera();
  if (!camera) return;
  Level* level = _cachedLevel.Get();
  for (const CutInfo& info : FindSwipeCuts(*camera, start, end, raycastCount)) {
    Cuttable* cuttable = info.cuttable.Get();
    if (!cuttable) continue;
    _cutPlane = info.plane;
    std::vector<Cuttable*> pieces;
    if (!cuttable->TryCut(info.plane, pieces)) continue;
    float sign = 1.0f;
    for (Cuttable* piece : pieces) {
      if (!piece) continue;
      if (platform::Rigidbody* body = piece->CachedRigidbody()) {
        body->AddForce(info.plane.normal * (force * sign), platform::ForceMode::kVelocityChange);
      }
      if (level) piece->GetTransform().SetParent(&level->GetTransform(), true);
      // A piece without a body still flips the sign, while a null one does not. Three pieces with
      // bodies are pushed along +, - and + the normal.
      sign = -sign;
    }
  }
}
