// DraggableObjectsController: the drag-objects stage's input receiver. A press whose ray (from
// the current camera through the pointer, as the input system reports it) hits a Draggable's
// body on the drag layer lifts that object onto the horizontal drag plane at
// underGroundDistance, keeping its horizontal offset from the finger; drags move it; a release
// over the plane puts it back into physics. Rays that miss the plane are ignored, so a release
// off the plane leaves the object held.
#pragma once

#include <string>

#include "game/interactable.h"
#include "platform/math/animation_curve.h"
#include "platform/math/plane.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "stages/drag_objects/ilevel_object.h"

class CameraController;
class Draggable;

class DraggableObjectsController : public platform::Component,
                                   public IInteractable,
                                   public ILevelObject {
  PLATFORM_COMPONENT(DraggableObjectsController)

 public:
  DraggableObjectsController() = default;
  // Design data only.
  DraggableObjectsController(const DraggableObjectsController& other);

  float underGroundDistance = 5.0f;
  std::string dragObjectsLayerName;
  float raiseUpDuration = 1.0f;
  platform::AnimationCurve raiseUpCurve = platform::AnimationCurve::DefaultEaseInOut();

  void SetLevel(Level* level) override;
  ::Draggable* CurrentDraggableObject() const { return _currentDraggableObject.Get(); }
  const platform::Plane& IntersectionPlane() const { return _intersectionPlane; }

  // Puts a held object back into physics at once (the stage's finish).
  void ReleaseHeld();

  void PointerDown(const platform::Vector3& position) override;
  void Drag(const platform::Vector3& position) override;
  void PointerUp(const platform::Vector3& position) override;

  void OnCreate() override;

 private:
  bool PointerRay(platform::Ray& ray) const;
  bool MeetPlane(const platform::Ray& ray, platform::Vector3& point) const;

  platform::Plane _intersectionPlane;
  platform::Handle<::Draggable> _currentDraggableObject;
  platform::Handle<::Level> _cachedLevel;
  platform::Handle<::CameraController> _cachedCameraController;
  int _dragObjectsLayer = -1;
};
