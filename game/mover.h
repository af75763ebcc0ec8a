// The two tool movers. Mover steps every frame on the world position and yaws from the
// joystick; MoverPosition steps every physics step on the local position, tilts the tool while
// it is held (its tilt timeline) and yaws from its own x position.
//
// Tools hold their movers and forward the pointer calls to the one in use; SetEnable switches a
// mover's step on and off. A step of 0 s does nothing.
#pragma once

#include "foundation/tween/mtween_animation.h"
#include "game/imover.h"
#include "game/interactable.h"
#include "platform/math/plane.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class CameraController;

// The state and design data both movers share.
class MoverBase : public platform::Component, public IMover, public IJoystickInteractable {
 public:
  // Design data.
  float rotationDamping = 5.0f;
  float velocityDamping = 5.0f;
  float maxVelocity = 50.0f;
  float xInputMultiplier = 1.0f;
  float zInputMultiplier = 1.0f;
  float maxLeftRotate = 0.0f;  // degrees
  float maxRightRotate = 0.0f;
  ::RestrictiveArea restrictiveArea;

  platform::GameObject& SceneObject() const override { return GetGameObject(); }
  platform::Vector3 StartDragPosition() const override { return _startDragPosition; }
  platform::Vector3 PreviousTouchPosition() const override { return _previousTouchPosition; }
  platform::Vector3 InputDelta() const override { return _inputDelta; }
  ::RestrictiveArea& RestrictiveArea() override { return restrictiveArea; }
  void SetEnable(bool enable) override { SetEnabled(enable); }
  void PointerDown(const platform::Vector3& position) override;
  void Drag(const platform::Vector3& position) override;
  void PointerUp(const platform::Vector3& position) override;

  void JoystickPointerDown(const platform::Vector3& position) override { (void)position; }
  void JoystickPointerUp(const platform::Vector3& joystick) override { (void)joystick; }

  platform::Vector3 Velocity() const { return _newVel; }
  platform::Quaternion NextRotation() const { return _nextRotation; }

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  MoverBase() = default;
  // Design data only.
  MoverBase(const MoverBase& other);

  // One movement step of dt seconds on the world pose (local = false) or the local pose.
  void StepMovement(float dt, bool local);
  // The rotation looking along the rig camera's flattened up axis turned by `degrees` about
  // the world up axis; identity without a camera.
  platform::Quaternion YawRotation(float degrees) const;

  platform::Vector3 _inputDelta;
  platform::Vector3 _previousTouchPosition;
  platform::Quaternion _nextRotation = platform::Quaternion::Identity;

 private:
  // Where the pointer ray meets the plane; false when there is no camera or the ray misses.
  bool RaycastTouch(platform::Vector3& hit);
  CameraController* FindCameraController() const;

  platform::Vector3 _lastPreviousTouchPosition;
  platform::Vector3 _newVel;
  platform::Vector3 _startDragPosition;
  platform::Plane _plane{platform::Vector3::Up, 0.0f};
  mutable platform::Handle<CameraController> _cameraController;
  platform::Vector3 _startPosition;  // last press and drag positions (nothing reads them)
  platform::Vector3 _endPosition;
};

class Mover : public MoverBase {
  PLATFORM_COMPONENT(Mover)

 public:
  Mover() = default;
  Mover(const Mover& other) = default;

  // Yaw limit × v.x degrees from the camera's flattened up axis.
  void JoystickDrag(const platform::Vector2& joystick) override;
  // One frame's step (Tick calls it with the scaled frame delta).
  void Step(float dt) { StepMovement(dt, false); }

  void Tick() override;
};

class MoverPosition : public MoverBase {
  PLATFORM_COMPONENT(MoverPosition)

 public:
  MoverPosition() = default;
  MoverPosition(const MoverPosition& other) = default;

  platform::Handle<MTweens::MTweenAnimation> tiltAnimation;
  float maxRightPosition = 5.0f;
  float maxLeftPosition = 5.0f;

  void SetEnable(bool enable) override;
  void PointerDown(const platform::Vector3& position) override;
  void PointerUp(const platform::Vector3& position) override;
  // Yaw from the tool's local x; the joystick vector is not used.
  void JoystickDrag(const platform::Vector2& joystick) override;
  // The tool's world position one unit up.
  platform::Vector3 RaycastPosition() const;
  // One physics step (PhysicsTick calls it with the fixed delta).
  void Step(float dt) { StepMovement(dt, true); }

  void PhysicsTick() override;
  void RemapReferences(const platform::CloneMap& map) override;
};
