// Timers and streams bound to a component.
//
// Scaled game time unless TimeMode::kUnscaled. Nothing here fires in the call that starts it: a
// 0 s timer fires on the next frame, every-frame streams start on the next frame and
// every-physics-step streams on the next step. Each belongs to its owner (a component, or
// nullptr for global ones) and never fires after the owner is destroyed. Dispose the returned
// subscription to stop it early; dropping the subscription does not stop it. Global timers end
// with the engine. An exception in a callback is logged and the timer goes on (a one-shot is
// spent).
#pragma once

#include <functional>

#include "platform/events/subscription.h"

namespace platform {

class Component;

enum class TimeMode { kScaled, kUnscaled };

class Timers {
 public:
  using Callback = std::function<void()>;

  // Fires once, on the first frame at least `seconds` later.
  static Subscription Once(const Component* owner, float seconds, Callback fn,
                           TimeMode mode = TimeMode::kScaled);
  // Fires every `interval` seconds, the first time one interval from now; at most once a frame.
  static Subscription Repeat(const Component* owner, float interval, Callback fn,
                             TimeMode mode = TimeMode::kScaled);
  // Every frame (after Tick), from the next frame on.
  static Subscription EveryFrame(const Component* owner, Callback fn);
  // Every fixed physics step (after PhysicsTick), from the next step on.
  static Subscription EveryPhysicsStep(const Component* owner, Callback fn);
  // Once, next frame.
  static Subscription NextFrame(const Component* owner, Callback fn);

  // Timers and streams not yet spent or disposed (all owners).
  static std::size_t ActiveCount();
};

}  // namespace platform
