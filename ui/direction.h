// The direction of a finished swipe.
#pragma once

enum class Direction : int {
  None = 0,
  Up = 1,
  Down = 2,
  Right = 3,
  Left = 4,
};
