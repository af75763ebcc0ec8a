// The cooking screen's class-wide touch events: the only path of touch input into the kitchen.
//
// They are the cooking screen's own events (GameScreen), named here for the kitchen; the
// player controller listens. Positions are screen pixels (z 0); the joystick vector has components
// in -1..1, and the joystick-up event carries the vector at release as (x, y, 0).
#pragma once

#include "platform/events/event.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

struct GameScreenEvents {
  static platform::Event<platform::Vector3>& OnPointerDownEvent();
  static platform::Event<platform::Vector3>& OnDraggedPositionEvent();
  static platform::Event<platform::Vector3>& OnPointerUpEvent();
  static platform::Event<platform::Vector3>& OnJoystickDownEvent();
  static platform::Event<platform::Vector3>& OnJoystickUpEvent();
  static platform::Event<platform::Vector2>& OnJoystickDragEvent();
};
