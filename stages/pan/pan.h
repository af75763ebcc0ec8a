// Pan: the frying pan, the utensil of the frying-pan and grill stages.
//
// It tilts under the player's joystick (relative steering: each drag adds the joystick's change
// since the last one, and a release keeps the tilt) in the physics step, while the level root
// leans the other way five times slower. Both are relative to the rest poses taken at
// StartInteract, and StopInteract eases the level back to its rest. It switches its grill,
// tosses its food when the controller asks, ramps the food's drag, and tips its contents into
// the next utensil with particles. Its visible parts follow PanState.
//
// A panRadius of 0 or less is design data the toss cannot use: it is reported at creation and
// 1 is used.
#pragma once

#include <vector>

#include "foundation/tween/mtween.h"
#include "foundation/tween/mtween_animation.h"
#include "foundation/util/contact_handlers.h"
#include "foundation/util/min_max.h"
#include "game/interactable.h"
#include "game/tableware_container.h"
#include "platform/math/animation_curve.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/render/particle_system.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"
#include "stages/pan/grill.h"

class CameraController;

enum class PanState : int { Default = 0, Loading = 1, Grill = 2, Unloading = 3 };

struct PanStateInfo {
  PanState state = PanState::Default;
  std::vector<platform::Handle<platform::GameObject>> activateObjects;
};

class Pan : public TablewareContainer, public IJoystickInteractable {
  PLATFORM_COMPONENT(Pan)

 public:
  static constexpr float DEFAULT_PAN_RADIUS = 1.0f;
  static constexpr const char* UNLOAD_PARTICLES_POOL = "unloadParticles";

  Pan() = default;
  // Design data only.
  Pan(const Pan& other);

  // Design data, in declaration order.
  platform::Handle<::Grill> grill;
  platform::Handle<platform::Transform> panTransform;
  platform::Handle<platform::Transform> panViewTransform;
  float maxTiltDegrees = 20.0f;
  platform::Handle<TriggerHandler> panTrigger;
  platform::Handle<platform::Transform> panGrip;
  MinMaxFloat torque;
  float panRadius = DEFAULT_PAN_RADIUS;
  MinMaxFloat objectsDrag;
  MinMaxFloat objectsAngularDrag;
  platform::AnimationCurve changeDragCurve = platform::AnimationCurve::DefaultEaseInOut();
  float changeDragDuration = 0.5f;
  std::vector<PanStateInfo> panStatesInfos;
  platform::Handle<platform::Transform> levelTransform;
  platform::Handle<MTweens::MTweenAnimation> unloadAnimation;
  platform::Handle<MTweens::MTween> eventTween;
  platform::Handle<platform::Transform> idleAnimationRotateRoot;
  platform::Handle<platform::ParticleSystem> unloadParticleSystem;
  MinMaxFloat pushForce;
  MinMaxFloat pushTilt;

  bool CanPlayerRotate() const { return _canPlayerRotate; }
  // Zeroes the steering (the last joystick vector is kept, so the next drag adds only its own
  // change), then stores the flag.
  void SetCanPlayerRotate(bool value);
  PanState CurrentState() const { return _currentState; }
  platform::Vector2 MoveDirection() const { return _moveDirection; }
  bool IsInteracting() const { return _canRotate; }

  void SetState(PanState state);
  void StartInteract();
  void StopInteract();
  void StartGrill();
  void StopGrill();
  // One tilt step toward the rotation for direction r (world up levels the pan).
  void SetRotation(const platform::Vector3& r);
  void ApplyForceToObjects(const platform::Vector3& force, const MinMaxFloat& tossPushForce,
                           const MinMaxFloat& tossPushTilt);
  void SetObjectsDrag();
  void UnloadCookedObjects(ITablewareContainer* target, Callback onFinishCallback) override;

  // For scene-bound events; nothing in the game calls them.
  void TriggerSetActive(bool isActive);
  void FreeObjects();
  void CheckDeltaTilt(float deltaTilt, const platform::Vector3& direction,
                      const platform::Vector3& forceFirection);

  void JoystickPointerDown(const platform::Vector3& position) override;
  void JoystickDrag(const platform::Vector2& joystick) override;
  void JoystickPointerUp(const platform::Vector3& joystick) override;

  void OnCreate() override;
  void OnFirstFrame() override;
  void PhysicsTick() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  ::CameraController* Camera();
  void EaseLevelBack(float factor);

  platform::Handle<::CameraController> _cachedCameraController;
  platform::Vector2 _joystickDelta;
  bool _canRotate = true;
  platform::Vector2 _lastOffset;
  platform::Vector2 _moveDirection;
  platform::Vector3 _defaultGravity;
  bool _gravitySaved = false;
  PanState _currentState = PanState::Default;
  platform::RoutineHandle _changeDragRoutine;
  platform::Quaternion _startRotation = platform::Quaternion::Identity;
  bool _canPlayerRotate = false;
  bool _enableIdleAnimation = true;
  platform::Quaternion _prevRotation = platform::Quaternion::Identity;
  platform::Quaternion _levelRestRotation = platform::Quaternion::Identity;
  bool _levelLeaning = false;
  platform::ListenerId _unloadExitListener = 0;
};
