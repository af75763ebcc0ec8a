/*
 * Turns pointer drags into damped, limited movement of a tool, and joystick input or the tool's
 * own position into a yaw. Pointer calls cast a ray onto the plane y = 0 and leave a delta in
 * _inputDelta; JoystickDrag leaves a target in _nextRotation. StepMovement later consumes both,
 * called from Tick by Mover and from PhysicsTick by MoverPosition. Input and movement meet only in
 * these fields, so several steps may run on one drag.
 */
#include "game/mover.h"

#include "game/camera_controller.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/scene/clone_map.h"
#include "platform/time/time.h"

using platform::Mathf;
using platform::Quaternion;
using platform::Vector3;

// Drag state, velocity, target rotation and the cached rig are left at their defaults, so a clone
// starts at rest and looks up the rig itself. A new design field has to be added here by hand, or
// clones lose its value.
MoverBase::MoverBase(const MoverBase& other)
    : platform::Component(other),
      rotationDamping(other.rotationDamping),
      velocityDamping(other.velocityDamping),
      maxVelocity(other.maxVelocity),
      xInputMultiplier(other.xInputMultiplier),
      zInputMultiplier(other.zInputMultiplier),
      maxLeftRotate(other.maxLeftRotate),
      maxRightRotate(other.maxRightRotate),
      restrictiveArea(other.restrictiveArea) {}

void MoverBase::OnCreate() { _cameraController = FindCameraController(); }

void MoverBase::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(restrictiveArea.areaTransform);
}

// The scene is searched only when the cached handle yields nothing, so a rig that appears later is
// still found. The cache is mutable because the const YawRotation needs it too.
CameraController* MoverBase::FindCameraController() const {
  if (CameraController* rig = _cameraController.Get()) return rig;
  _cameraController = platform::GameObject::FindFirstObjectOfType<CameraController>();
  return _cameraController.Get();
}

// The pointer is read from the input system; the positions passed to PointerDown and Drag take no
// part. On false, hit is left untouched.
bool MoverBase::RaycastTouch(Vector3& hit) {
  CameraController* rig = FindCameraController();
  platform::Camera* camera = rig ? rig->CurrentCamera() : nullptr;
  if (!camera) return false;
  const platform::Vector2 pointer = platform::Input::MousePosition();
  const platform::Ray ray = camera->ScreenPointToRay(pointer);
  float enter = 0.0f;
  if (!_plane.Raycast(ray, enter)) return false;
  hit = ray.GetPoint(enter);
  return true;
}

void MoverBase::PointerDown(const Vector3& position) {
  _startPosition = position;
  Vector3 hit;
  // On a miss the earlier start and touch points stay as they were.
  if (RaycastTouch(hit)) {
    _startDragPosition = hit;
    _previousTouchPosition = hit;
  }
}

void MoverBase::Drag(const Vector3& position) {
  _endPosition = position;
  Vector3 hit;
  if (RaycastTouch(hit)) {
    _inputDelta = hit - _previousTouchPosition;
    _previousTouchPosition = hit;
  } else {
    // A miss stops the tool at once but keeps the last touch point, from which the next hit is
    // measured.
    _inputDelta = Vector3::Zero;
    _newVel = Vector3::Zero;
  }
}

void MoverBase::PointerUp(const Vector3& position) {
  (void)position;
  _newVel = Vector3::Zero;
  _inputDelta = Vector3::Zero;
}

void MoverBase::StepMovement(float dt, bool local) {
  // Written as a negation so that NaN is refused along with zero and negative steps; dt is a
  // divisor below.
  if (!(dt > 0.0f)) return;
  platform::Transform& t = GetTransform();
  // The speed that would cover the drag within this step; the Lerp then goes only part of the way.
  // A delta of 0.1 at dt 0.02 asks for 5 units a second, and damping 5 gives 5 x 0.02 = 0.1 of
  // that, 0.5.
  Vector3 target = _inputDelta / dt;
  target.x *= xInputMultiplier;
  target.z *= zInputMultiplier;
  _newVel = Vector3::Lerp(_newVel, target, velocityDamping * dt);
  // Flattened before the limit, so that maxVelocity applies to horizontal speed alone.
  _newVel.y = 0.0f;
  _newVel = Vector3::ClampMagnitude(_newVel, maxVelocity);
  if (local) {
    t.SetLocalPosition(t.LocalPosition() + _newVel * dt);
  } else {
    t.SetPosition(t.Position() + _newVel * dt);
  }
  // The area limits the local position in both modes, after the move, so no step ends outside it.
  t.SetLocalPosition(restrictiveArea.ClampPosition(t.LocalPosition()));
  if (local) {
    t.SetLocalRotation(Quaternion::Lerp(t.LocalRotation(), _nextRotation, rotationDamping * dt));
  } else {
    t.SetRotation(Quaternion::Lerp(t.Rotation(), _nextRotation, rotationDamping * dt));
  }
  // Tells a resting finger from a moving one: if the touch point is the same as at the previous
  // step, no drag came in between. The check follows the move, so one more step is made with the
  // old delta before the tool stops.
  if (!Vector3::ApproxEqual(_previousTouchPosition, _lastPreviousTouchPosition)) {
    _lastPreviousTouchPosition = _previousTouchPosition;
  } else {
    _inputDelta = Vector3::Zero;
    _newVel = Vector3::Zero;
  }
}

Quaternion MoverBase::YawRotation(float degrees) const {
  CameraController* rig = FindCameraController();
  platform::Camera* camera = rig ? rig->CurrentCamera() : nullptr;
  if (!camera) return Quaternion::Identity;
  // A camera looking straight down has no horizontal forward, but its up axis then lies flat. For
  // a level camera the up axis flattens to zero, which is caught below.
  Vector3 base = camera->GetTransform().Up();
  base.y = 0.0f;
  base = base.Normalized();
  if (base == Vector3::Zero) return Quaternion::Identity;
  const Vector3 direction = Quaternion::AngleAxis(degrees, Vector3::Up) * base;
  return Quaternion::LookRotation(direction, Vector3::Up);
}

void Mover::JoystickDrag(const platform::Vector2& joystick) {
  // The sign comes from joystick.x: -0.5 with a left limit of 60 gives -30 degrees.
  const float limit = joystick.x > 0.0f ? maxRightRotate : maxLeftRotate;
  _nextRotation = YawRotation(joystick.x * limit);
}

void Mover::Tick() { Step(platform::Time::DeltaTime()); }

void MoverPosition::SetEnable(bool enable) {
  SetEnabled(enable);
  // A drag that follows without a new press is measured from the world origin.
  if (enable) _previousTouchPosition = Vector3::Zero;
}

void MoverPosition::PointerDown(const Vector3& position) {
  MoverBase::PointerDown(position);
  if (MTweens::MTweenAnimation* tilt = tiltAnimation.Get()) tilt->PlayForward();
}

void MoverPosition::PointerUp(const Vector3& position) {
  MoverBase::PointerUp(position);
  if (MTweens::MTweenAnimation* tilt = tiltAnimation.Get()) tilt->PlayBackward();
}

void MoverPosition::JoystickDrag(const platform::Vector2& joystick) {
  (void)joystick;
  // Each side has its own range and limit. With maxLeftPosition 2 and maxLeftRotate 20, x = -1
  // gives -1 / 2 x 20 = -10 degrees, and x = -4 is held at -2 and gives -20.
  const float c =
      Mathf::Clamp(GetTransform().LocalPosition().x, -maxLeftPosition, maxRightPosition);
  const bool right = c > 0.0f;
  const float limit = right ? maxRightRotate : maxLeftRotate;
  const float range = right ? maxRightPosition : maxLeftPosition;
  // The design data keeps both ranges positive; a zero range never turns.
  const float fraction = range != 0.0f ? c / range : 0.0f;
  _nextRotation = YawRotation(limit * fraction);
}

Vector3 MoverPosition::RaycastPosition() const { return GetTransform().Position() + Vector3::Up; }

void MoverPosition::PhysicsTick() { Step(platform::Time::FixedDeltaTime()); }

void MoverPosition::RemapReferences(const platform::CloneMap& map) {
  // The base call is needed as well, since it remaps the area's transform.
  MoverBase::RemapReferences(map);
  map.RemapInPlace(tiltAnimation);
}
