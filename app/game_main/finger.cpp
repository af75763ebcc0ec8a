/*
 * Turns taps and drags into pointer events on one pointer id, with a frame countdown that lifts a
 * tap.
 */
#include "app/game_main/finger.h"

#include "platform/input/input.h"

namespace game_main {

bool Finger::BeforeFrame() {
  if (_releaseInFrames < 0) return false;
  // The test sees the value before the decrement: after a tap, successive calls see 2, 1 and 0,
  // and the third one lifts.
  if (_releaseInFrames-- == 0) Release();
  return true;
}

void Finger::Press(platform::Vector2 at) {
  platform::Input::PointerDown(POINTER_ID, at);
  _down = true;
  _position = at;
}

void Finger::MoveTo(platform::Vector2 at) {
  if (!_down) return;
  platform::Input::PointerMove(POINTER_ID, at);
  _position = at;
}

void Finger::Release() {
  _releaseInFrames = -1;
  if (!_down) return;
  platform::Input::PointerUp(POINTER_ID, _position);
  _down = false;
}

bool Finger::Tap(platform::Vector2 at, double now) {
  if (_down || now - _lastTap < RETAP_SECONDS) return false;
  Press(at);
  _releaseInFrames = 2;
  _lastTap = now;
  ++_taps;
  return true;
}

}  // namespace game_main
