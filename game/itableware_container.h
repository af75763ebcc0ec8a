// The utensil interface: a thing that holds food bodies, moves along timed curves and hands its
// contents to the next stage's utensil.
//
// Position and Rotation read and write the pose of the current anchor (see TransformType);
// moving the anchor moves the whole utensil. A new timed move cancels the running one, whose
// callback then never comes.
#pragma once

#include <functional>
#include <vector>

#include "game/camera_translate_settings.h"
#include "game/tableware_container_types.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace platform {
class Collider;
class Rigidbody;
class Transform;
}  // namespace platform

class TriggerHandler;

class ITransform {
 public:
  virtual ~ITransform() = default;
  virtual platform::Vector3 Position() const = 0;
  virtual void SetPosition(const platform::Vector3& position) = 0;
  virtual platform::Quaternion Rotation() const = 0;
  virtual void SetRotation(const platform::Quaternion& rotation) = 0;
};

class ITablewareContainer : public ITransform {
 public:
  using Callback = std::function<void()>;

  virtual TriggerHandler* DetectObjectsTriggerHandler() const = 0;
  // Every collider under the utensil (inactive ones included), gathered at creation.
  virtual std::vector<platform::Collider*> ContainerColliders() const = 0;
  virtual const ::CameraTranslateSettings& CameraTranslateSettings() const = 0;
  // The utensil's own transform.
  virtual platform::Transform* CurrentTransform() const = 0;
  virtual platform::Transform* UnloadCameraTransform() const = 0;
  virtual platform::Transform* DefaultCameraTransform() const = 0;
  virtual platform::Transform* UnloadContainerTransform() const = 0;
  // The live food bodies the utensil holds (destroyed ones are dropped).
  virtual std::vector<platform::Rigidbody*> CookedObjects() const = 0;
  virtual platform::Vector3 RemoveOffset() const = 0;
  virtual const TranslateSettings& RemoveTranslateSettings() const = 0;
  virtual void SetParent(platform::Transform* parent) = 0;
  virtual void PutCookedObjectsInsideTrigger(Callback onFinishCallback) = 0;
  virtual void SetState(TablewareContainerState state) = 0;
  virtual void IgnoreCollisionForAllCookedObjects(bool ignore) = 0;
  virtual void RemoveTriggerEventsListeners() = 0;
  virtual void PutCookedObjectsInside(const std::vector<platform::Rigidbody*>& bodies) = 0;
  virtual void RemoveCookedObjects() = 0;
  // The giving side of the hand-over: empty towards target, then call back (or never, when the
  // food leaving the trigger ends the hand-over).
  virtual void UnloadCookedObjects(ITablewareContainer* target, Callback onFinishCallback) = 0;
  // The receiving side of the hand-over; calls back exactly once.
  virtual void PutObjectsFromTablewareContainer(ITablewareContainer* other,
                                                Callback onFinishCallback) = 0;
  virtual void TranslateTo(const platform::Transform* toTransform, TransformType transformType,
                           const TranslateSettings& settings, Callback onFinishCallback) = 0;
  virtual void TranslateTo(const platform::Vector3& toPosition, TransformType transformType,
                           const TranslateSettings& settings, Callback onFinishCallback) = 0;
  virtual void TranslateTo(const std::vector<const platform::Transform*>& transitionTransforms,
                           TransformType transformType, const TranslateSettings& settings,
                           Callback onFinishCallback) = 0;
};
