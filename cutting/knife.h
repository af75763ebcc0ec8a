// Knife: the player's knife on the cutting board and the template kind of the shop's knives.
//
// Modes: None (idle, blade colliders off), Cut (holding the pointer lowers the knife and fires
// timed cuts through its blade cutter at the current rage level's period; every few successful
// passes the next rage level speeds the chop up and turns the blade) and Clean (while held, the
// knife sorts every cuttable by the side of its blade onto two layers and lifts or lowers itself
// by the drag direction). The stage registers the knife as the pointer receiver and the mode's
// mover (Mover in Cut, MoverPosition in Clean) as the joystick receiver.
//
// Design data is checked at creation: an empty rage list, an animationTime of 0 or less and a
// chop timeline without duration are logged as errors and replaced by safe defaults.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cutting/cuttable_event.h"
#include "cutting/rage_settings.h"
#include "foundation/tween/mtween_animation.h"
#include "foundation/util/contact_handlers.h"
#include "game/interactable.h"
#include "game/tableware_container_types.h"
#include "platform/events/subscription.h"
#include "platform/math/animation_curve.h"
#include "platform/math/plane.h"
#include "platform/physics/box_collider.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

class CameraController;
class HandPlace;
class IMover;
class MoverBase;
class TirggerCutter;

class Knife : public platform::Component, public IInteractable {
  PLATFORM_COMPONENT(Knife)

 public:
  using Callback = std::function<void()>;
  enum class KnifeBehaviorType : int { None = 0, Cut = 1, Clean = 2 };

  // Used for a chop timeline without a duration.
  static constexpr float DEFAULT_CHOP_DURATION = 0.5f;

  Knife() = default;
  // Design data only.
  Knife(const Knife& other);

  // Design data.
  CuttablesEvent onCutObjectEvent;
  platform::Handle<platform::BoxCollider> physicsBoxCollider;
  platform::Handle<platform::BoxCollider> physicsBoxColliderBack;
  platform::Handle<platform::BoxCollider> physicsBoxColliderForward;
  std::vector<RageSettings> rageSettings;
  RageSettings cleanSettings;
  platform::Handle<platform::Transform> rotateTransform;
  platform::Handle<MTweens::MTweenAnimation> moveAnimation;  // forward lowers, backward raises
  platform::Handle<MTweens::MTweenAnimation> cutAnimation;   // one chop
  platform::Handle<TirggerCutter> cutter;
  float pushForce = 20.0f;  // not read
  float smallestValidLength = 1e-5f;
  float smallestValidRatio = 5e-5f;
  TranslateSettings moveToCleanBoardTransformSettings;
  std::string forwardCuttableLayerName = "CuttableForward";
  std::string backwardCuttableLayerName = "CuttableBackward";
  std::string defaultCuttableLayerName = "Default";
  platform::Handle<CollisionHandler> collisionHandler;
  platform::Handle<::HandPlace> handPlace;
  float showKnifeMoveVelocity = 5.0f;
  platform::AnimationCurve showKnifeMoveAnimationCurve;  // empty: linear
  // Carried for the stages; the knife does not read them.
  platform::Handle<platform::Transform> cleanBoardKnifeTransform;
  platform::Handle<platform::Transform> finishKnifeTransform;
  platform::Handle<platform::ParticleSystem> unloadParticleSystem;

  CuttablesEvent& OnCutObjectEvent() { return onCutObjectEvent; }
  ::HandPlace* HandPlace() const { return handPlace.Get(); }
  KnifeBehaviorType CurrentKnifeBehaviorType() const { return _currentKnifeBehaviorType; }
  const RageSettings& CurrentRageSettings() const { return _currentRageSettings; }
  int CutCounter() const { return _cutCounter; }
  // Index of the current level in rageSettings; -1 for the clean settings.
  int CurrentRageIndex() const { return _currentRageIndex; }
  IMover* CurrentMover() const;
  bool IsPointerDown() const { return _isPointerDown; }
  bool IsCutTimerRunning() const { return !_cutDisposable.IsDisposed(); }
  // Seconds between two cuts: 2 × chop duration / chop time scale.
  float CutPeriod() const;
  const platform::Plane& CutPlane() const { return _cutPlane; }

  void PointerDown(const platform::Vector3& position) override;
  void Drag(const platform::Vector3& position) override;
  void PointerUp(const platform::Vector3& position) override;

  void SetKnifeBehaviorType(KnifeBehaviorType type);
  void MoveUp();
  void MoveDown();
  void Cut();
  void SetNewRageSettings(const RageSettings& settings);
  // The entrance: to the finish transform's position at showKnifeMoveVelocity.
  void MoveKnifeToCutSpace(const platform::Transform* finishTransform, Callback onFinishCallback);
  // To the sweeping pose (local position and rotation of the target).
  void MoveKnifeToCleanTransform(const platform::Transform* target, Callback onFinishCallback);
  void TriggerCutterOnOnCut(TirggerCutter* cutter);
  void SetBladeCollidersEnabled(bool enabled);

  void OnCreate() override;
  void OnRemove() override;
  void Tick() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void ValidateDesignData();
  void StartCutTimer();
  void StopCutTimer();
  void DisableMovers();
  template <class T>
  T* FindMover() const;
  platform::Routine RotateRoutine(platform::Quaternion from, platform::Quaternion to,
                                  float duration, platform::AnimationCurve curve);
  platform::Routine EntranceRoutine(platform::Vector3 from, platform::Vector3 to, float duration,
                                    Callback onFinishCallback);
  platform::Routine CleanMoveRoutine(platform::Vector3 fromPosition,
                                     platform::Quaternion fromRotation,
                                     platform::Vector3 toPosition, platform::Quaternion toRotation,
                                     float duration, Callback onFinishCallback);
  CameraController* FindCameraController();

  KnifeBehaviorType _currentKnifeBehaviorType = KnifeBehaviorType::None;
  RageSettings _currentRageSettings;
  platform::Subscription _cutDisposable;
  platform::Plane _cutPlane;
  platform::RoutineHandle _rotateRoutine;
  platform::RoutineHandle _entranceRoutine;
  platform::Handle<MoverBase> _currentMover;
  int _cutCounter = 0;
  int _currentRageIndex = -1;
  platform::Handle<CameraController> _cameraController;
  int _forwardLayer = -1;
  int _backwardLayer = -1;
  int _defaultLayer = 0;
  bool _isPointerDown = false;
};
