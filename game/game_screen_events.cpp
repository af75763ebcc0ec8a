#include "game/game_screen_events.h"

#include "platform/events/test_reset.h"

namespace {

struct TouchEvents {
  platform::Event<platform::Vector3> pointerDown;
  platform::Event<platform::Vector3> draggedPosition;
  platform::Event<platform::Vector3> pointerUp;
  platform::Event<platform::Vector3> joystickDown;
  platform::Event<platform::Vector3> joystickUp;
  platform::Event<platform::Vector2> joystickDrag;
};

TouchEvents& Events() {
  static TouchEvents events;
  static const bool registered = [] {
    platform::RegisterTestReset([] {
      events.pointerDown.RemoveAll();
      events.draggedPosition.RemoveAll();
      events.pointerUp.RemoveAll();
      events.joystickDown.RemoveAll();
      events.joystickUp.RemoveAll();
      events.joystickDrag.RemoveAll();
    });
    return true;
  }();
  (void)registered;
  return events;
}

}  // namespace

platform::Event<platform::Vector3>& GameScreenEvents::OnPointerDownEvent() {
  return Events().pointerDown;
}
platform::Event<platform::Vector3>& GameScreenEvents::OnDraggedPositionEvent() {
  return Events().draggedPosition;
}
platform::Event<platform::Vector3>& GameScreenEvents::OnPointerUpEvent() {
  return Events().pointerUp;
}
platform::Event<platform::Vector3>& GameScreenEvents::OnJoystickDownEvent() {
  return Events().joystickDown;
}
platform::Event<platform::Vector3>& GameScreenEvents::OnJoystickUpEvent() {
  return Events().joystickUp;
}
platform::Event<platform::Vector2>& GameScreenEvents::OnJoystickDragEvent() {
  return Events().joystickDrag;
}
