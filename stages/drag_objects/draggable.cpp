/*
 * Lifts an object to the finger's point and then holds it there. RaiseUp starts a per-frame
 * routine that ends in Follow, a timer on physics steps; Put stops whichever is running and hands
 * the body back to physics. Both movers read _intersectionPosition afresh at each step, so a
 * finger that moves during the lift is followed too.
 */
#include "stages/drag_objects/draggable.h"

#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/timers.h"
#include "platform/time/time.h"

using platform::Vector3;

void Draggable::RaiseUp(float duration, const platform::AnimationCurve& raiseUpCurve,
                        const Vector3& offset) {
  _duration = duration;
  _raiseUpCurve = raiseUpCurve;
  _draggableOffset = offset;
  if (auto* body = GetGameObject().GetComponent<platform::Rigidbody>()) body->SetIsKinematic(true);
  // An earlier lift or follow must end first, or two movers would set the position in turn.
  StopRoutines();
  _riseUpRoutine = StartRoutine(RiseUpRoutine());
}

void Draggable::Put() {
  StopRoutines();
  if (auto* body = GetGameObject().GetComponent<platform::Rigidbody>()) body->SetIsKinematic(false);
}

void Draggable::StopRoutines() {
  _riseUpRoutine.Stop();
  _riseUpRoutine = {};
  _dragDisposable.Dispose();
}

void Draggable::OnRemove() { _dragDisposable.Dispose(); }

platform::Routine Draggable::RiseUpRoutine() {
  const Vector3 start = GetTransform().Position();
  float timer = 0.0f;
  // A duration of 0 or less skips the loop, so nothing is divided by zero and the follow starts at
  // once.
  while (timer < _duration) {
    GetTransform().SetPosition(Vector3::LerpUnclamped(start,
                                                      _intersectionPosition + _draggableOffset,
                                                      _raiseUpCurve.Evaluate(timer / _duration)));
    co_await platform::WaitForNextFrame();
    timer += platform::Time::DeltaTime();
  }
  Follow();
}

void Draggable::Follow() {
  _dragDisposable.Dispose();
  _dragDisposable = platform::Timers::EveryPhysicsStep(
      this, [this] { GetTransform().SetPosition(_intersectionPosition + _draggableOffset); });
}
