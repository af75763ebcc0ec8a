// Two stand-alone parts of the scales family that no stage drives: a scales model that reports
// when the mass on it enters or leaves a target range, and a dial whose arrow follows the mass
// and whose band marks the target range.
#pragma once

#include "foundation/util/min_max.h"
#include "platform/events/event.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace platform {
class MeshFilter;
}

class KitchenScales : public platform::Component {
  PLATFORM_COMPONENT(KitchenScales)

 public:
  KitchenScales() = default;
  KitchenScales(const KitchenScales& other) : platform::Component(other) {}

  platform::Event<bool> OnTargetMassReachChanged;

  void Initialize(const MinMaxFloat& totalMassRange, const MinMaxFloat& targetMassRange);
  // The mass is clamped to the total range; reached while it lies in the target range (both
  // ends included).
  void UpdateMass(float mass);
  bool IsTargetMassReached() const { return _isTargetMassReached; }
  // Raises OnTargetMassReachChanged only on a change.
  void SetIsTargetMassReached(bool reached);

 private:
  MinMaxFloat _totalMassRange;
  MinMaxFloat _targetMassRange;
  bool _isTargetMassReached = false;
};

class KitchenScalesWeightIndicator : public platform::Component {
  PLATFORM_COMPONENT(KitchenScalesWeightIndicator)

 public:
  KitchenScalesWeightIndicator() = default;
  // Design data only.
  KitchenScalesWeightIndicator(const KitchenScalesWeightIndicator& other);

  // Design data, in declaration order.
  MinMaxFloat arrowPositionByXRange;
  platform::Handle<platform::Transform> arrowTransform;
  float arrowMovementSpeed = 1.0f;
  MinMaxFloat movementAreaBorders;
  platform::Handle<platform::MeshFilter> targetMassIndicator;

  // Stores the ranges, places the band and puts the arrow at its lowest place.
  void Initialize(const MinMaxFloat& totalMassRange, const MinMaxFloat& targetMassRange);
  void UpdateTargetMassIndicator();
  // Moves the arrow toward the mass's place by at most arrowMovementSpeed x frame time.
  void ProcessMass(float mass);

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  // Place of a mass in the total range, 0..1 (0 for an empty range).
  float Relative(float mass) const;

  MinMaxFloat _totalMassRange;
  MinMaxFloat _targetMassRange;
};
