/*
 * Turns a mass into scales feedback in two independent ways: one component raises an event when
 * the clamped mass moves into or out of a target range, the other maps masses linearly to local x
 * to place a band and slide an arrow. Both work from the ranges stored by Initialize, so that call
 * comes before any mass is fed in. The arrow advances by a limited step per ProcessMass call, so
 * it needs a call each frame to keep moving.
 */
#include "stages/fridge/kitchen_scales.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"

void KitchenScales::Initialize(const MinMaxFloat& totalMassRange,
                               const MinMaxFloat& targetMassRange) {
  _totalMassRange = totalMassRange;
  _targetMassRange = targetMassRange;
}

void KitchenScales::UpdateMass(float mass) {
  // Clamping lets an overload count as a full load: with a total range of 0 to 10 and a target of
  // 8 to 10, a mass of 12 becomes 10 and is still reached.
  const float clamped = _totalMassRange.Clamp(mass);
  SetIsTargetMassReached(_targetMassRange.ContainsValue(clamped));
}

void KitchenScales::SetIsTargetMassReached(bool reached) {
  if (reached == _isTargetMassReached) return;
  // Stored before the event is raised, so a listener that asks IsTargetMassReached gets the new
  // value.
  _isTargetMassReached = reached;
  OnTargetMassReachChanged.Raise(reached);
}

KitchenScalesWeightIndicator::KitchenScalesWeightIndicator(
    const KitchenScalesWeightIndicator& other)
    : platform::Component(other),
      arrowPositionByXRange(other.arrowPositionByXRange),
      arrowTransform(other.arrowTransform),
      arrowMovementSpeed(other.arrowMovementSpeed),
      movementAreaBorders(other.movementAreaBorders),
      targetMassIndicator(other.targetMassIndicator) {}

void KitchenScalesWeightIndicator::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(arrowTransform);
  map.RemapInPlace(targetMassIndicator);
}

float KitchenScalesWeightIndicator::Relative(float mass) const {
  const float span = _totalMassRange.max - _totalMassRange.min;
  // Guards the division below; the negated test also catches a NaN span.
  if (!(span > 0.0f)) return 0.0f;
  return platform::Mathf::Clamp01((mass - _totalMassRange.min) / span);
}

void KitchenScalesWeightIndicator::Initialize(const MinMaxFloat& totalMassRange,
                                              const MinMaxFloat& targetMassRange) {
  _totalMassRange = totalMassRange;
  _targetMassRange = targetMassRange;
  UpdateTargetMassIndicator();
  if (platform::Transform* arrow = arrowTransform.Get()) {
    platform::Vector3 p = arrow->LocalPosition();
    p.x = arrowPositionByXRange.min;
    arrow->SetLocalPosition(p);
  }
}

void KitchenScalesWeightIndicator::UpdateTargetMassIndicator() {
  platform::MeshFilter* indicator = targetMassIndicator.Get();
  if (!indicator) return;
  platform::Transform& t = indicator->GetTransform();
  const float mid = (_targetMassRange.min + _targetMassRange.max) / 2.0f;
  platform::Vector3 p = t.LocalPosition();
  p.x = platform::Mathf::Lerp(movementAreaBorders.min, movementAreaBorders.max, Relative(mid));
  t.SetLocalPosition(p);
  const float span = _totalMassRange.max - _totalMassRange.min;
  const platform::Mesh* mesh = indicator->SharedMesh().get();
  const float width = mesh ? mesh->GetBounds().Size().x : 0.0f;
  // The band has already been moved by now; without a usable span or mesh width it just keeps its
  // old scale.
  if (!(span > 0.0f) || !(width > 0.0f)) return;  // nothing sensible to scale by
  platform::Vector3 s = t.LocalScale();
  // With borders -1 to 1, a total range of 0 to 10, a target of 4 to 6 and a mesh 0.5 wide, this
  // gives 2 * 2 / 10 / 0.5 = 0.8. The scale is assigned, not multiplied in, so repeated calls do
  // not compound.
  s.x = (movementAreaBorders.max - movementAreaBorders.min) *
        (_targetMassRange.max - _targetMassRange.min) / span / width;
  t.SetLocalScale(s);
}

void KitchenScalesWeightIndicator::ProcessMass(float mass) {
  platform::Transform* arrow = arrowTransform.Get();
  if (!arrow) return;
  const float goal =
      platform::Mathf::Lerp(arrowPositionByXRange.min, arrowPositionByXRange.max, Relative(mass));
  platform::Vector3 p = arrow->LocalPosition();
  p.x = platform::Mathf::MoveTowards(p.x, goal, arrowMovementSpeed * platform::Time::DeltaTime());
  arrow->SetLocalPosition(p);
}
