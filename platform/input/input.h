// Touch and mouse input: the pointers of the current frame.
//
// Mouse and touch share one path: a driver (the headless test driver, later a window) feeds
// pointer downs, moves and ups; they become visible at the next frame roll (the first read in a
// new engine frame, or an explicit Update()). A pointer that goes down and up before one roll
// is seen pressed for one frame and released the next, so no tap is lost. Pointer 0 doubles as
// the mouse (position and button 0). Positions are screen pixels, y up, origin bottom left.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vector2.h"

namespace platform {

enum class TouchPhase { kBegan, kMoved, kStationary, kEnded, kCanceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::kBegan;
};

class Input {
 public:
  // Pointers this frame, ended ones included for the frame they end in.
  static int TouchCount();
  // The touch at `index`; out of range logs an error and returns a default touch.
  static Touch GetTouch(int index);
  static bool TouchSupported();
  static void SetTouchSupported(bool supported);

  // The position of pointer 0 (its last position after release).
  static Vector2 MousePosition();
  // Pointer `button` is held / went down / went up this frame.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // Driver side: queue pointer events for the next roll.
  static void PointerDown(int id, Vector2 position);
  static void PointerMove(int id, Vector2 position);
  static void PointerUp(int id, Vector2 position);
  // Ends every pointer (focus lost); receivers get their up at the next roll.
  static void CancelAll();

  // Rolls to a new frame now (drivers without an engine frame, tests).
  static void Update();
  // Forgets every pointer and queued event (test reset).
  static void Reset();
};

}  // namespace platform
