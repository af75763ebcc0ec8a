// IngameToUICollectable: flies a world object toward a UI element while shrinking it. After a
// random delay it drifts along its up vector, slowing down, while it is drawn toward the finish
// position and scaled to nothing over a random duration; the callback runs at the end. The
// finish position moves by SetTargetTransform relative to its last value (the origin at first).
#pragma once

#include <functional>
#include <memory>

#include "foundation/util/min_max.h"
#include "platform/events/subscription.h"
#include "platform/math/animation_curve.h"
#include "platform/math/vector3.h"
#include "platform/scene/handle.h"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

class IIngameCollectable {
 public:
  virtual ~IIngameCollectable() = default;
  virtual void SetCameras(platform::Camera* gameCamera, platform::Camera* uiCamera) = 0;
  virtual void SetTargetTransform(platform::Transform* finishTransform) = 0;
  virtual void Collect(std::function<void()> onFinishCallback) = 0;
};

class IngameToUICollectable : public IIngameCollectable {
 public:
  struct ObjectDesc {
    float distanceToCamera = 26.77f;
    MinMaxFloat collectDelay{0.0f, 0.1f};
    MinMaxFloat collectDuration{0.8f, 1.2f};
    MinMaxFloat velocity{1.0f, 2.0f};
    MinMaxFloat velocityDamping{2.0f, 4.0f};
    platform::AnimationCurve collectVelocityCurve = platform::AnimationCurve::DefaultEaseInOut();
    platform::AnimationCurve scaleCurve = platform::AnimationCurve::DefaultEaseInOut();
  };

  IngameToUICollectable(ObjectDesc desc, platform::Transform* objectTransform);
  ~IngameToUICollectable() override;

  const platform::Vector3& FinishPosition() const { return _finishPosition; }

  void SetCameras(platform::Camera* gameCamera, platform::Camera* uiCamera) override;
  void SetTargetTransform(platform::Transform* finishTransform) override;
  // Runs on the frame loop; a second Collect replaces the first (its callback is dropped).
  void Collect(std::function<void()> onFinishCallback) override;

 private:
  struct Flight;

  ObjectDesc _desc;
  platform::Handle<platform::Transform> _object;
  platform::Vector3 _finishPosition;
  platform::Handle<platform::Camera> _gameCamera;
  platform::Handle<platform::Camera> _uiCamera;
  std::shared_ptr<Flight> _flight;
  platform::Subscription _frames;
};
