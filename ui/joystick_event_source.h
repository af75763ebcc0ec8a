// The six touch events of the cooking screen's on-screen joystick, as the screen relays them.
//
// The joystick component (kitchen input) implements this interface; the cooking screen finds it
// through its `joystick` reference and relays each event class-wide (see game_screen.h).
// Positions are screen pixels (x, y, 0); joystick vectors have components in -1..1.
#pragma once

#include "platform/events/event.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

class IJoystickEventSource {
 public:
  virtual ~IJoystickEventSource() = default;
  // Pointer position at every drag and at the end of a press.
  virtual platform::Event<platform::Vector3>& DraggedPositionEvent() = 0;
  virtual platform::Event<platform::Vector3>& PointerDownEvent() = 0;
  virtual platform::Event<platform::Vector3>& PointerUpEvent() = 0;
  virtual platform::Event<platform::Vector3>& JoystickPointerDownEvent() = 0;
  // The joystick vector at release as (x, y, 0).
  virtual platform::Event<platform::Vector3>& JoystickPointerUpEvent() = 0;
  virtual platform::Event<platform::Vector2>& JoystickPointerDragEvent() = 0;
};
