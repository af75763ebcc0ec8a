// Enumerations of the tween library: play states, loop kinds, easing methods and
// the directions in which a timed event fires.
#pragma once

#include "foundation/tween/easing.h"

namespace MTweens {

enum class MTweenState {
  None = 0,
  PlayedForward = 1,
  BeginState = 2,
  Pause = 3,
  PlayedBackward = 4,
  EndState = 5
};

enum class LoopType { None = 0, Loop = 1, PingPong = 2 };

enum class EasingMethod { None = 0, Curve = 1, EaseIn = 2, EaseOut = 3, EaseInOut = 4 };

// Bit flags: an event may fire forward, backward or both.
enum class ExecuteFlag { Forward = 2, Backward = 4 };

constexpr ExecuteFlag operator|(ExecuteFlag a, ExecuteFlag b) {
  return static_cast<ExecuteFlag>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(ExecuteFlag value, ExecuteFlag flag) {
  return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
}

}  // namespace MTweens
