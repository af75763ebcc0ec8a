// The on-screen touch area of the cooking screen: turns a press, its drags and its release into
// pointer positions (screen pixels) and a joystick vector (components in -1..1).
//
// At a press the listeners see, in order: the drag events (joystick vector, move, dragged
// position), then joystick down, pointer down and dragged position; at a release: joystick up
// with the last vector as (x, y, 0), the vector back to zero, then pointer up. A background of
// zero size or a canvas scale of 0 (or no canvas) gives the zero vector.
#pragma once

#include "game/interactable.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/rect_transform.h"
#include "ui/joystick_event_source.h"

enum class AxisOptions : int { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public platform::Component,
                 public platform::IPointerDownHandler,
                 public platform::IDragHandler,
                 public platform::IPointerUpHandler,
                 public IJoystickEventSource {
  PLATFORM_COMPONENT(Joystick)

 public:
  static constexpr const char* NO_CANVAS_ERROR = "The Joystick is not placed inside a canvas";

  Joystick() = default;
  // Design data only; the vector and the events' listeners never copy.
  Joystick(const Joystick& other);

  PointerPositionEvent draggedPositionEvent;
  PointerPositionEvent onPointerDownEvent;
  PointerPositionEvent onPointerUpEvent;
  JoystickPositionEvent onJoystickPointerDownEvent;
  JoystickPositionEvent onJoystickPointerUpEvent;
  JoystickPositionEvent onJoystickPointerMoveEvent;
  JoystickDragEvent onJoystickPointerDragEvent;
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;
  bool snapY = false;
  platform::Handle<platform::RectTransform> background;
  platform::Handle<platform::RectTransform> handle;

  // The cooking screen relays these class-wide.
  PointerPositionEvent& DraggedPositionEvent() override { return draggedPositionEvent; }
  PointerPositionEvent& PointerDownEvent() override { return onPointerDownEvent; }
  PointerPositionEvent& PointerUpEvent() override { return onPointerUpEvent; }
  JoystickPositionEvent& JoystickPointerDownEvent() override { return onJoystickPointerDownEvent; }
  JoystickPositionEvent& JoystickPointerUpEvent() override { return onJoystickPointerUpEvent; }
  JoystickDragEvent& JoystickPointerDragEvent() override { return onJoystickPointerDragEvent; }

  float HandleRange() const { return _handleRange; }
  void SetHandleRange(float value);  // stores the absolute value
  float DeadZone() const { return _deadZone; }
  void SetDeadZone(float value);  // stores the absolute value

  float Horizontal() const;
  float Vertical() const;
  platform::Vector2 Direction() const { return {Horizontal(), Vertical()}; }
  platform::Vector2 Input() const { return _input; }

  // The joystick vector of a pointer against the background's centre and radius (pixels).
  static platform::Vector2 ComputeInput(platform::Vector2 pointer, platform::Vector2 centre,
                                        platform::Vector2 radius, float scaleFactor,
                                        AxisOptions axisOptions, float deadZone);
  // Snaps one component of `input` to -1, 0 or 1; snapAxis names the component (Horizontal: x,
  // Vertical: y).
  static float SnapFloat(float value, AxisOptions snapAxis, AxisOptions axisOptions,
                         platform::Vector2 input);

  void OnPointerDown(platform::PointerEventData& data) override;
  void OnDrag(platform::PointerEventData& data) override;
  void OnPointerUp(platform::PointerEventData& data) override;

  void OnFirstFrame() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void Drag(platform::Vector2 pointer);

  float _handleRange = 1.0f;
  float _deadZone = 0.0f;
  platform::Handle<platform::RectTransform> _baseRect;
  platform::Handle<platform::Canvas> _canvas;
  platform::Handle<platform::Camera> _cam;
  platform::Vector2 _input;
};

// A joystick whose area stays where the layout puts it; no behaviour of its own.
class FixedJoystick : public Joystick {
  PLATFORM_COMPONENT(FixedJoystick)

 public:
  FixedJoystick() = default;
  FixedJoystick(const FixedJoystick&) = default;
};
