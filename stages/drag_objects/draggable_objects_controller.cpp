/*
 * Turns pointer calls into lifting, carrying and dropping one object at a time. SetLevel supplies
 * the camera and OnCreate the plane and layer; until both have run, a press does nothing. Each
 * pointer call ignores its position argument, builds a fresh ray from the input system's mouse
 * position, and hands the point where it meets the plane to the held Draggable, which does the
 * moving itself.
 */
#include "stages/drag_objects/draggable_objects_controller.h"

#include "game/camera_controller.h"
#include "game/level.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "stages/drag_objects/draggable.h"

using platform::Vector3;

DraggableObjectsController::DraggableObjectsController(const DraggableObjectsController& other)
    : Component(other),
      underGroundDistance(other.underGroundDistance),
      dragObjectsLayerName(other.dragObjectsLayerName),
      raiseUpDuration(other.raiseUpDuration),
      raiseUpCurve(other.raiseUpCurve) {}

void DraggableObjectsController::OnCreate() {
  // The plane is fixed here: an underGroundDistance of 5 gives the plane y = 5 facing up, and
  // changing the field later does not move it.
  _intersectionPlane = platform::Plane(Vector3(0, 1, 0), Vector3(0, underGroundDistance, 0));
  _dragObjectsLayer = platform::LayerMask::NameToLayer(dragObjectsLayerName);
}

void DraggableObjectsController::SetLevel(Level* level) {
  _cachedLevel = level;
  _cachedCameraController = level ? level->CameraController() : nullptr;
}

bool DraggableObjectsController::PointerRay(platform::Ray& ray) const {
  // The camera is looked up for every ray, so a switch of the current camera takes effect on the
  // next pointer call.
  const ::CameraController* controller = _cachedCameraController.Get();
  const platform::Camera* camera = controller ? controller->CurrentCamera() : nullptr;
  if (!camera) return false;
  ray = camera->ScreenPointToRay(platform::Input::MousePosition());
  return true;
}

bool DraggableObjectsController::MeetPlane(const platform::Ray& ray, Vector3& point) const {
  float enter = 0.0f;
  if (!_intersectionPlane.Raycast(ray, enter)) return false;
  point = ray.GetPoint(enter);
  return true;
}

void DraggableObjectsController::PointerDown(const Vector3&) {
  platform::Ray ray;
  if (!PointerRay(ray) || _dragObjectsLayer < 0) return;
  platform::RaycastHit hit;
  // The mask has a single bit, for example layer 8 gives 1 << 8 = 256, so colliders on other
  // layers are not tested.
  if (!platform::Physics::Raycast(ray, hit, platform::Physics::INFINITE_DISTANCE,
                                  1 << _dragObjectsLayer)) {
    return;
  }
  platform::Rigidbody* body = hit.collider ? hit.collider->AttachedRigidbody() : nullptr;
  ::Draggable* draggable = body ? body->GetGameObject().GetComponent<::Draggable>() : nullptr;
  if (!draggable) return;
  Vector3 p;
  // This is the last test before any state changes, so a failed press leaves the current object as
  // it was.
  if (!MeetPlane(ray, p)) return;
  _currentDraggableObject = draggable;
  draggable->SetIntersectionPosition(p);
  // Taken before RaiseUp starts moving the object. An object at (2, 0, 3) with the finger at (1.5,
  // 5, 3.2) gives (0.5, -5, -0.2); with y zeroed, it rises to (2, 5, 3), straight above where it
  // lay.
  Vector3 offset = draggable->GetTransform().Position() - p;
  offset.y = 0.0f;
  draggable->RaiseUp(raiseUpDuration, raiseUpCurve, offset);
}

void DraggableObjectsController::Drag(const Vector3&) {
  ::Draggable* held = _currentDraggableObject.Get();
  platform::Ray ray;
  Vector3 p;
  if (!held || !PointerRay(ray) || !MeetPlane(ray, p)) return;
  held->SetIntersectionPosition(p);
}

void DraggableObjectsController::PointerUp(const Vector3&) {
  ::Draggable* held = _currentDraggableObject.Get();
  platform::Ray ray;
  Vector3 p;
  if (!held || !PointerRay(ray) || !MeetPlane(ray, p)) return;
  // The release point is recorded before Put, and the handle is cleared last, so later drags find
  // nothing held.
  held->SetIntersectionPosition(p);
  held->Put();
  _currentDraggableObject = nullptr;
}

// Needs no ray, so it also drops an object while the pointer is off the plane; with nothing held
// it does nothing.
void DraggableObjectsController::ReleaseHeld() {
  if (::Draggable* held = _currentDraggableObject.Get()) held->Put();
  _currentDraggableObject = nullptr;
}
