// The utensil base: the cutting board, the pan, the blender, the glass, the dough container, the
// oven's tray and the plate each derive from it.
//
// A utensil is created with its stage (state Loading), holds the food bodies it carries (weakly:
// a destroyed body simply drops out), switches visible parts by state and moves only through
// TranslateTo. Its level comes from its stage (SetLevel) or, until then, from its own parents.
// The hand-over (PutObjectsFromTablewareContainer on the receiving utensil) ends exactly once;
// food it takes in passes through the giving utensil only once it has left that one's trigger.
// Loose food that enters the giving utensil's trigger during the hand-over counts as held by it
// until it leaves again, so nothing is left lying on a utensil that is carried away.
// Every kind supplies UnloadCookedObjects and calls its callback at most once.
#pragma once

#include <vector>

#include "game/itableware_container.h"
#include "platform/events/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

class Level;

class TablewareContainer : public platform::Component, public ITablewareContainer {
 public:
  TablewareContainer() = default;
  // Design data only: held bodies, moves and listeners never copy.
  TablewareContainer(const TablewareContainer& other);

  // Design data.
  std::vector<TablewareContainerStateInfo> tablewareContainerStateInfo;
  platform::Handle<platform::Transform> defaultTransform;
  platform::Handle<platform::Transform> unloadTransform;
  platform::Handle<platform::Transform> objectParentTransform;
  platform::Handle<platform::Transform> unloadContainerTransform;
  ::CameraTranslateSettings cameraTranslateSettings;
  platform::Handle<platform::Transform> unloadCameraTransform;
  platform::Handle<platform::Transform> defaultCameraTransform;
  platform::Handle<TriggerHandler> detectObjectsTriggerHandler;
  platform::Vector3 removeOffset;
  TranslateSettings removeTranslateSettings;

  // ITransform: the pose of the current anchor.
  platform::Vector3 Position() const override;
  void SetPosition(const platform::Vector3& position) override;
  platform::Quaternion Rotation() const override;
  void SetRotation(const platform::Quaternion& rotation) override;

  TriggerHandler* DetectObjectsTriggerHandler() const override;
  std::vector<platform::Collider*> ContainerColliders() const override;
  const ::CameraTranslateSettings& CameraTranslateSettings() const override {
    return cameraTranslateSettings;
  }
  platform::Transform* CurrentTransform() const override;
  platform::Transform* UnloadCameraTransform() const override {
    return unloadCameraTransform.Get();
  }
  platform::Transform* DefaultCameraTransform() const override {
    return defaultCameraTransform.Get();
  }
  platform::Transform* UnloadContainerTransform() const override {
    return unloadContainerTransform.Get();
  }
  std::vector<platform::Rigidbody*> CookedObjects() const override;
  platform::Vector3 RemoveOffset() const override { return removeOffset; }
  const TranslateSettings& RemoveTranslateSettings() const override {
    return removeTranslateSettings;
  }
  TablewareContainerState CurrentContainerState() const { return _currentContainerState; }
  Level* CachedLevel() const;
  // Whether a timed move is running.
  bool IsMoving() const { return _moveRoutine.IsRunning(); }

  // The stage hands its level over when it is initialised.
  void SetLevel(Level* level);
  void SetParent(platform::Transform* parent) override;
  void SetState(TablewareContainerState state) override;
  void PutCookedObjectsInside(const std::vector<platform::Rigidbody*>& bodies) override;
  void RemoveCookedObjects() override;
  void RemoveTriggerEventsListeners() override;
  void IgnoreCollisionForAllCookedObjects(bool ignore) override;
  void PutCookedObjectsInsideTrigger(Callback onFinishCallback) override;
  void PutObjectsFromTablewareContainer(ITablewareContainer* other,
                                        Callback onFinishCallback) override;

  // Timed moves on scaled game time; the first step runs in the frame of the call, the last
  // applies t = 1 exactly, then the anchor is the default transform again and the callback runs.
  // A missing target calls back at once; the curve move takes up to three transforms (none: the
  // callback at once; one: a straight move to it).
  void TranslateTo(const platform::Transform* toTransform, TransformType transformType,
                   const TranslateSettings& settings, Callback onFinishCallback) override;
  void TranslateTo(const platform::Vector3& toPosition, TransformType transformType,
                   const TranslateSettings& settings, Callback onFinishCallback) override;
  void TranslateTo(const std::vector<const platform::Transform*>& transitionTransforms,
                   TransformType transformType, const TranslateSettings& settings,
                   Callback onFinishCallback) override;

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  // The food list itself (kinds that add or drop bodies directly).
  std::vector<platform::Handle<platform::Rigidbody>>& Objects() { return _objects; }
  bool Holds(const platform::Rigidbody* body) const;
  // Adopts a loose body: re-parents its object under objectParentTransform (world pose kept) and
  // adds it; false for a missing, kinematic or already held body.
  bool TryAdopt(platform::Rigidbody* body);

 private:
  enum class MoveKind { kToTransform, kToPosition, kAlongCurve };
  struct MovePlan {
    MoveKind kind = MoveKind::kToTransform;
    platform::Vector3 targetPosition;
    platform::Quaternion targetRotation;
    std::vector<platform::Vector3> waypoints;  // the curve's points after the start
  };

  void SetAnchor(TransformType transformType);
  platform::Transform* Anchor() const;
  void StartMove(MovePlan plan, TransformType transformType, const TranslateSettings& settings,
                 Callback onFinishCallback);
  platform::Routine MoveRoutine(MovePlan plan, platform::Vector3 startPosition,
                                platform::Quaternion startRotation, TranslateSettings settings,
                                Callback onFinishCallback);
  void ApplyMove(const MovePlan& plan, const platform::Vector3& startPosition,
                 const platform::Quaternion& startRotation, float a);

  platform::Handle<Level> _cachedLevel;
  platform::Handle<platform::Transform> _anchorTransform;
  std::vector<platform::Handle<platform::Rigidbody>> _objects;
  TablewareContainerState _currentContainerState = TablewareContainerState::None;
  std::vector<platform::Handle<platform::Collider>> _containerColliders;
  platform::RoutineHandle _moveRoutine;
  platform::ScopedSubscription _triggerWait;
  platform::ScopedSubscription _handOverWatch;
  unsigned _moveGeneration = 0;
};
