// UIDraggedActiveArea: a touch area that reports pointer positions (x, y, 0 in screen pixels)
// and the direction of a finished swipe. It needs a raycast-target graphic on its object; while
// the component is disabled it receives nothing.
#pragma once

#include "platform/events/event.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_event_data.h"
#include "ui/direction.h"

class UIDraggedActiveArea : public platform::Component,
                            public platform::IPointerDownHandler,
                            public platform::IPointerUpHandler,
                            public platform::IBeginDragHandler,
                            public platform::IDragHandler,
                            public platform::IEndDragHandler {
  PLATFORM_COMPONENT(UIDraggedActiveArea)

 public:
  using DragDirectionEvent = platform::Event<Direction>;
  using PointerPositionEvent = platform::Event<platform::Vector3>;

  DragDirectionEvent draggedDirectionEvent;
  PointerPositionEvent draggedPositionEvent;
  PointerPositionEvent onPointerDownEvent;
  PointerPositionEvent onPointerUpEvent;

  UIDraggedActiveArea() = default;
  UIDraggedActiveArea(const UIDraggedActiveArea& other) : platform::Component(other) {}

  DragDirectionEvent& OnDragDirection() { return draggedDirectionEvent; }
  PointerPositionEvent& OnDraggedPositionEvent() { return draggedPositionEvent; }
  PointerPositionEvent& OnPointerDownEvent() { return onPointerDownEvent; }
  PointerPositionEvent& OnPointerUpEvent() { return onPointerUpEvent; }

  // Horizontal when |x| > |y| (Right for x > 0, else Left); otherwise Up for y > 0, else Down.
  // Never None.
  static Direction GetDragDirection(platform::Vector2 dragVector);

  void OnPointerDown(platform::PointerEventData& data) override;
  void OnPointerUp(platform::PointerEventData& data) override;
  void OnBeginDrag(platform::PointerEventData& data) override { (void)data; }
  void OnDrag(platform::PointerEventData& data) override;
  void OnEndDrag(platform::PointerEventData& data) override;
};
