/*
 * Forwards each kitchen touch event to the GameScreen event of the same name. The returned
 * reference is the screen's own event, so listeners added here hear what the screen raises, while
 * the UI header stays out of the kitchen's includes.
 */
#include "game/game_screen_events.h"

#include "ui/game_screen.h"

// The kitchen listens to the cooking screen's own class-wide events.
platform::Event<platform::Vector3>& GameScreenEvents::OnPointerDownEvent() {
  return GameScreen::OnPointerDownEvent();
}
platform::Event<platform::Vector3>& GameScreenEvents::OnDraggedPositionEvent() {
  return GameScreen::OnDraggedPositionEvent();
}
platform::Event<platform::Vector3>& GameScreenEvents::OnPointerUpEvent() {
  return GameScreen::OnPointerUpEvent();
}
platform::Event<platform::Vector3>& GameScreenEvents::OnJoystickDownEvent() {
  return GameScreen::OnJoystickDownEvent();
}
platform::Event<platform::Vector3>& GameScreenEvents::OnJoystickUpEvent() {
  return GameScreen::OnJoystickUpEvent();
}
platform::Event<platform::Vector2>& GameScreenEvents::OnJoystickDragEvent() {
  return GameScreen::OnJoystickDragEvent();
}
