// The restaurant's camera rig: the controller's own transform carries the level camera and is
// moved between views by timed glides or snaps; an inner root transform is moved between
// presets by stage kind and by the follow mode.
//
// Glides run once a frame on scaled game time, the first step in the frame of the call; the last
// step lands exactly on the target, then the callback runs. A new TranslateTo ends every
// running move (a preset move too) without its callback; a new SetPreset ends only the running
// preset move. A velocity of 0 or less makes the move immediate (logged as an error). The
// follow mode runs in LateTick on unscaled time while a target is set.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game/camera_translate_settings.h"
#include "game/model/game_types.h"
#include "platform/math/animation_curve.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

class CameraController : public platform::Component {
  PLATFORM_COMPONENT(CameraController)

 public:
  using Callback = std::function<void()>;

  struct CameraPreset {
    LevelStageType type = LevelStageType::None;
    platform::Handle<platform::Transform> cameraTransform;
    float velocity = 90.0f;
    platform::AnimationCurve curve = platform::AnimationCurve::DefaultEaseInOut();
  };

  CameraController() = default;
  // Design data only; running moves and the follow target never copy.
  CameraController(const CameraController& other);

  platform::Handle<platform::Camera> currentCamera;
  platform::Vector3 targetOffset;
  float moveRightDamping = 1.0f;
  float moveForwardDamping = 1.0f;
  float moveUpdDamping = 20.0f;
  platform::Handle<platform::Transform> rootCameraTransform;
  std::vector<CameraPreset> presets;

  platform::Camera* CurrentCamera() const { return currentCamera.Get(); }
  platform::Transform* FollowingTarget() const { return _followingTarget.Get(); }
  // A glide or preset move is running.
  bool IsMoving() const;

  // Glides the rig to the world pose of toTransform: position by velocity and velocityCurve,
  // rotation side by side by angularVelocity and angularVelocityCurve; the callback comes when
  // the position arrives. A missing transform: nothing moves, the callback comes at once.
  void TranslateTo(const platform::Transform* toTransform, const CameraTranslateSettings& settings,
                   bool immediately, Callback onFinishCallback = nullptr);
  // One move for both: duration = distance / velocity, both by velocityCurve.
  void TranslateTo(const platform::Vector3& finishPosition,
                   const platform::Quaternion& finishRotation,
                   const CameraTranslateSettings& settings, bool immediately,
                   Callback onFinishCallback = nullptr);
  // The one-move glide towards a transform's world pose.
  void TranslateToTransformPose(const platform::Transform* toTransform,
                                const CameraTranslateSettings& settings, bool immediately,
                                Callback onFinishCallback = nullptr);
  // Moves rootCameraTransform to the first preset of that stage kind; none: nothing happens.
  void SetPreset(LevelStageType type, bool immediately);

  void StartFollowingTarget(platform::Transform* target);
  void SetTargetImmediately(platform::Transform* target);

  void LateTick() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void StopGlides();
  platform::Vector3 FollowPoint(const platform::Vector3& from, float rightFraction,
                                float forwardFraction, float upFraction) const;
  platform::Routine PositionMove(platform::Vector3 target, float duration,
                                 platform::AnimationCurve curve, Callback callback);
  platform::Routine RotationMove(platform::Quaternion target, float duration,
                                 platform::AnimationCurve curve);
  platform::Routine PoseMove(platform::Vector3 targetPosition, platform::Quaternion targetRotation,
                             float duration, platform::AnimationCurve curve, Callback callback);
  platform::Routine PresetMove(platform::Vector3 targetPosition,
                               platform::Quaternion targetRotation, float duration,
                               platform::AnimationCurve curve);

  // Bumped by every new glide: a glide started from a finishing glide's callback keeps its handle.
  int _moveGeneration = 0;
  platform::RoutineHandle _positionRoutine;
  platform::RoutineHandle _rotationRoutine;
  platform::RoutineHandle _changeCameraPresetRoutine;
  std::optional<CameraPreset> _currentCameraPreset;
  platform::Handle<platform::Transform> _followingTarget;
  platform::Vector3 _startFollowingTargetPosition;
};
