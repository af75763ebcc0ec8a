// Pointer events of UI elements: the event record and the handler interfaces.
//
// A component that implements a handler interface receives that event when the pointer's
// target is its object or a child of it (the nearest object up the tree with an active, enabled
// handler). Positions are screen pixels, y up, origin bottom left.
#pragma once

#include "platform/math/vector2.h"

namespace platform {

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;                             // current
  Vector2 pressPosition;                        // where the press began
  Vector2 delta;                                // since the last event
  GameObject* pointerPress = nullptr;           // object that took the press
  GameObject* pointerDrag = nullptr;            // object that takes the drag
  GameObject* pointerCurrentRaycast = nullptr;  // top-most target under the pointer
  bool dragging = false;
  bool eligibleForClick = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace platform
