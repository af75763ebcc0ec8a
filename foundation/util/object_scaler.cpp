/*
 * Runs the scaling as a routine that advances once per frame and ends by destroying the
 * component's object. The target is held by handle, so it may disappear midway without stopping
 * the countdown.
 */
#include "foundation/util/object_scaler.h"

#include "platform/scene/game_object.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"
#include "platform/time/time.h"

namespace {
platform::Routine ScaleRoutine(ObjectScaler* self, platform::Handle<platform::Transform> target,
                               float finishScale, float duration) {
  platform::Transform* t = target.Get();
  const platform::Vector3 start = t ? t->LocalScale() : platform::Vector3::One;
  const platform::Vector3 end = platform::Vector3::One * finishScale;
  float timer = 0.0f;
  while (true) {
    timer += platform::Time::DeltaTime();
    // Leaving before the division keeps a zero duration from dividing by zero. Shrinking from 1 to
    // 0 over 1 s in 0.25 s frames writes 0.75, 0.5 and 0.25, then destroys.
    if (timer >= duration) break;
    if (platform::Transform* live = target.Get()) {
      live->SetLocalScale(platform::Vector3::Lerp(start, end, timer / duration));
    }
    co_await platform::WaitForNextFrame();
  }
  platform::Destroy(&self->GetGameObject());
}
}  // namespace

void ObjectScaler::ScaleAndDestroy(platform::Transform* scaleTransform, float finishScale,
                                   float duration) {
  StartRoutine(ScaleRoutine(this, scaleTransform, finishScale, duration));
}
