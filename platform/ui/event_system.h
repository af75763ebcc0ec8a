// EventSystem: the UI input dispatcher. It turns the pointers of Input into pointer events of
// UI elements.
//
// Every frame (its Tick) it hit-tests each new press for the top-most raycast target: canvases
// by sort order (higher first), then elements by hierarchy order (later siblings and children
// on top). Down goes to the nearest down handler up from the target; up goes to the element
// that took the press; click only when the release is over the same click handler that was
// pressed; a pointer that moves farther than DragThreshold pixels from its press begins a drag
// (a tap never drags). While the dispatcher is not active and enabled no UI pointer event is
// sent; switching it off mid-press cancels the press: the receiver gets its up (and end drag)
// without a click, so nothing is left held.
#pragma once

#include <vector>

#include "platform/math/vector2.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_event_data.h"

namespace platform {

class Graphic;

class EventSystem : public Component {
  PLATFORM_COMPONENT(EventSystem)

 public:
  static constexpr float DEFAULT_DRAG_THRESHOLD = 10.0f;

  EventSystem() = default;
  EventSystem(const EventSystem& other) : Component(other), _dragThreshold(other._dragThreshold) {}

  // The dispatcher that is active and enabled (the last one switched on), or null.
  static EventSystem* Current();

  float DragThreshold() const { return _dragThreshold; }
  void SetDragThreshold(float pixels) { _dragThreshold = pixels < 0.0f ? 0.0f : pixels; }

  // The top-most raycast target under a screen point, or null.
  static Graphic* RaycastTopMost(Vector2 screen);
  // Whether a pointer (by id; -1: any) is over a UI raycast target now.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // Whether a pointer is pressed on a UI element.
  bool IsPressed(int pointerId) const;

  void Tick() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  struct Pointer {
    PointerEventData data;
    bool seen = false;
    Handle<GameObject> press;
    Handle<GameObject> drag;
    Handle<GameObject> click;
  };
  Pointer* FindPointer(int id);
  // Handlers may switch the dispatcher off: these work on copies and check it after calls.
  void Press(int pointerId);
  void Move(int pointerId, Vector2 position);
  void Release(Pointer p, bool cancelled);

  float _dragThreshold = DEFAULT_DRAG_THRESHOLD;
  std::vector<Pointer> _pointers;
};

}  // namespace platform
