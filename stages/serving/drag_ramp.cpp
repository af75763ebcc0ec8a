/*
 * Eases a body's two drag values frame by frame. RampBody captures the start values and a handle,
 * then gives Run a step that blends toward the targets; Run keeps the clock and evaluates the
 * curve.
 */
#include "stages/serving/drag_ramp.h"

#include <utility>

#include "platform/physics/rigidbody.h"
#include "platform/scene/handle.h"
#include "platform/time/time.h"

namespace DragRamp {

float Lerp(float from, float to, float t) {
  // Clamping stops a curve that overshoots from passing the target: from 2 to 6, a t of 1.2 gives
  // 6, not 6.8.
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return from + (to - from) * t;
}

platform::Routine Run(float duration, platform::AnimationCurve curve, Step step) {
  float timer = 0.0f;
  // A duration of 0 never enters the loop, so the division below cannot be by zero.
  while (timer < duration) {
    if (!step(curve.Evaluate(timer / duration))) co_return;
    co_await platform::WaitForNextFrame();
    timer += platform::Time::DeltaTime();
  }
  step(curve.Evaluate(1.0f));
}

platform::Routine RampBody(platform::Rigidbody* body, float targetDrag, float targetAngularDrag,
                           float duration, platform::AnimationCurve curve) {
  // Read at the call, not at the first step. A null body starts from 0, and its first step then
  // ends the ramp.
  const float startDrag = body ? body->Drag() : 0.0f;
  const float startAngularDrag = body ? body->AngularDrag() : 0.0f;
  platform::Handle<platform::Rigidbody> handle(body);
  return Run(duration, std::move(curve), [=](float a) {
    // Resolved again on each step, because the body may be removed between frames.
    platform::Rigidbody* live = handle.Get();
    if (!live) return false;
    live->SetDrag(Lerp(startDrag, targetDrag, a));
    live->SetAngularDrag(Lerp(startAngularDrag, targetAngularDrag, a));
    return true;
  });
}

}  // namespace DragRamp
