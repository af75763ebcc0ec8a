/*
 * Turns each kind of timer request into a TimerRecord and hands it to the current world. The
 * public methods differ only in the kind, delay and time mode they pass to Make, which returns an
 * empty Subscription when nothing can be started.
 */
#include "platform/scene/timers.h"

#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
using detail::TimerRecord;

Subscription Make(const Component* owner, TimerRecord::Kind kind, double delay,
                  std::function<void()> fn, TimeMode mode) {
  detail::World* world = detail::World::Current();
  if (!world) {
    LogError("Timer started with no engine");
    return {};
  }
  if (!fn) return {};
  if (owner && owner->IsDestroyed()) return {};
  auto t = std::make_shared<TimerRecord>();
  t->kind = kind;
  t->mode = mode;
  t->fn = std::move(fn);
  // The id and type name are stored instead of the pointer, so the record does not depend on the
  // component staying alive.
  if (owner) {
    t->owner = owner->Id();
    t->hasOwner = true;
    t->ownerType = owner->TypeName();
  }
  GameClock& clock = world->Clock();
  if (kind == TimerRecord::Kind::kEveryPhysicsStep) {
    // The stamp notes the counter at the start, in physics steps or frames to match the kind.
    t->stamp = clock.FixedStepCount();
  } else {
    t->stamp = clock.FrameCount();
  }
  // NaN fails every comparison, so the negated test catches it where a plain delay < 0 would not.
  if (!(delay >= 0.0)) delay = 0.0;  // negative and NaN
  double now = mode == TimeMode::kScaled ? clock.TimeSinceStart() : clock.UnscaledTimeSinceStart();
  t->interval = delay;
  // With the chosen clock at 3.0 and a delay of 0.5, the timer is due at 3.5.
  t->due = now + delay;
  // Built before the move below, which leaves t null.
  Subscription sub(t);
  world->AddTimer(std::move(t));
  return sub;
}
}  // namespace

Subscription Timers::Once(const Component* owner, float seconds, Callback fn, TimeMode mode) {
  return Make(owner, TimerRecord::Kind::kOnce, seconds, std::move(fn), mode);
}

Subscription Timers::Repeat(const Component* owner, float interval, Callback fn, TimeMode mode) {
  return Make(owner, TimerRecord::Kind::kRepeat, interval, std::move(fn), mode);
}

Subscription Timers::EveryFrame(const Component* owner, Callback fn) {
  return Make(owner, TimerRecord::Kind::kEveryFrame, 0.0, std::move(fn), TimeMode::kScaled);
}

Subscription Timers::EveryPhysicsStep(const Component* owner, Callback fn) {
  return Make(owner, TimerRecord::Kind::kEveryPhysicsStep, 0.0, std::move(fn), TimeMode::kScaled);
}

Subscription Timers::NextFrame(const Component* owner, Callback fn) {
  return Make(owner, TimerRecord::Kind::kNextFrame, 0.0, std::move(fn), TimeMode::kScaled);
}

std::size_t Timers::ActiveCount() {
  detail::World* world = detail::World::Current();
  return world ? world->ActiveTimerCount() : 0;
}

}  // namespace platform
