// Draggable: an object the drag-objects stage can lift and carry. RaiseUp makes its body
// kinematic and eases it to the finger's point on the drag plane (plus its offset); from the
// end of the lift it sits at that point at every physics step until Put gives it back to
// physics. Its pointer calls only record where the finger meets the plane.
#pragma once

#include "game/interactable.h"
#include "platform/events/subscription.h"
#include "platform/math/animation_curve.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

class Draggable : public platform::Component, public IInteractable {
  PLATFORM_COMPONENT(Draggable)

 public:
  Draggable() = default;
  // Design data only.
  Draggable(const Draggable& other)
      : Component(other), _duration(other._duration), _raiseUpCurve(other._raiseUpCurve) {}

  void RaiseUp(float duration, const platform::AnimationCurve& raiseUpCurve,
               const platform::Vector3& offset);
  void Put();
  void StopRoutines();

  bool IsRaising() const { return _riseUpRoutine.IsRunning(); }
  bool IsFollowing() const { return !_dragDisposable.IsDisposed(); }
  const platform::Vector3& IntersectionPosition() const { return _intersectionPosition; }
  void SetIntersectionPosition(const platform::Vector3& p) { _intersectionPosition = p; }

  void PointerDown(const platform::Vector3& position) override { _intersectionPosition = position; }
  void Drag(const platform::Vector3& position) override { _intersectionPosition = position; }
  void PointerUp(const platform::Vector3& position) override { _intersectionPosition = position; }

  void OnRemove() override;

 private:
  platform::Routine RiseUpRoutine();
  void Follow();

  float _duration = 1.0f;
  platform::AnimationCurve _raiseUpCurve = platform::AnimationCurve::DefaultEaseInOut();
  platform::RoutineHandle _riseUpRoutine;
  platform::Subscription _dragDisposable;
  platform::Vector3 _intersectionPosition;
  platform::Vector3 _draggableOffset;
};
