/*
 * Forwards each call to whichever GameClock is current at that moment and keeps no state of its
 * own, so readings change as soon as another clock is made current.
 */
#include "platform/time/time.h"

#include "platform/log/log.h"
#include "platform/time/game_clock.h"

namespace platform {

float Time::DeltaTime() {
  GameClock* c = GameClock::Current();
  return c ? c->DeltaTime() : 0.0f;
}
float Time::UnscaledDeltaTime() {
  GameClock* c = GameClock::Current();
  return c ? c->UnscaledDeltaTime() : 0.0f;
}
float Time::FixedDeltaTime() {
  GameClock* c = GameClock::Current();
  return c ? c->FixedDeltaTime() : GameClock::DEFAULT_FIXED_DELTA;
}
double Time::TimeSinceStart() {
  GameClock* c = GameClock::Current();
  return c ? c->TimeSinceStart() : 0.0;
}
double Time::UnscaledTimeSinceStart() {
  GameClock* c = GameClock::Current();
  return c ? c->UnscaledTimeSinceStart() : 0.0;
}
double Time::TimeSinceSceneLoad() {
  GameClock* c = GameClock::Current();
  return c ? c->TimeSinceSceneLoad() : 0.0;
}
float Time::TimeScale() {
  GameClock* c = GameClock::Current();
  // 1 is also the scale a new GameClock starts with.
  return c ? c->TimeScale() : 1.0f;
}
void Time::SetTimeScale(float scale) {
  if (GameClock* c = GameClock::Current()) {
    c->SetTimeScale(scale);
  } else {
    // The value is not remembered: a clock made current later keeps its own scale.
    LogWarning("Time::SetTimeScale ignored: no game clock");
  }
}
std::int64_t Time::FrameCount() {
  GameClock* c = GameClock::Current();
  return c ? c->FrameCount() : 0;
}

}  // namespace platform
