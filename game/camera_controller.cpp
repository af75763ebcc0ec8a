/*
 * Two transforms are driven here: the TranslateTo family moves the controller's own, while
 * SetPreset and the follow mode move rootCameraTransform. A timed move turns distance and speed
 * into a duration with GlideDuration, then hands copied target values to a coroutine. StopGlides
 * and IsMoving see running moves only through the stored handles, so each StartRoutine result has
 * to be kept, guarded by _moveGeneration where a callback may start a further move. Following
 * needs a target first; LateTick then asks FollowPoint for each new root position.
 */
#include "game/camera_controller.h"

#include <algorithm>
#include <utility>

#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/time/time.h"

namespace {

// Seconds a glide of `amount` takes at `speed`; false (logged) for a speed that never arrives.
bool GlideDuration(float amount, float speed, const char* what, float& duration) {
  // Written as a negated test so that NaN is refused along with zero and negative speeds. duration
  // then keeps the caller's value.
  if (!(speed > 0.0f)) {
    platform::LogError("CameraController: ", what, " ", speed,
                       " is not positive; the camera moves at once");
    return false;
  }
  // A distance of 6 at speed 2 gives 3 seconds. An amount of 0 gives 0, which ends the coroutine
  // on its first step.
  duration = amount / speed;
  return true;
}

void Call(const CameraController::Callback& callback) {
  if (callback) callback();
}

}  // namespace

// Fields missing from this list start at their defaults, so a new design field must be added by
// hand. The copied handles still refer to the source's objects until RemapReferences redirects
// them.
CameraController::CameraController(const CameraController& other)
    : platform::Component(other),
      currentCamera(other.currentCamera),
      targetOffset(other.targetOffset),
      moveRightDamping(other.moveRightDamping),
      moveForwardDamping(other.moveForwardDamping),
      moveUpdDamping(other.moveUpdDamping),
      rootCameraTransform(other.rootCameraTransform),
      presets(other.presets) {}

bool CameraController::IsMoving() const {
  return _positionRoutine.IsRunning() || _rotationRoutine.IsRunning() ||
         _changeCameraPresetRoutine.IsRunning();
}

void CameraController::StopGlides() {
  // Counts up even when nothing is running. A caller that saved 4 before StartRoutine and reads 5
  // afterwards knows that a callback began another move in between.
  ++_moveGeneration;
  _positionRoutine.Stop();
  _rotationRoutine.Stop();
  _changeCameraPresetRoutine.Stop();
}

void CameraController::TranslateTo(const platform::Transform* toTransform,
                                   const CameraTranslateSettings& settings, bool immediately,
                                   Callback onFinishCallback) {
  // Comes before the null test, so a call with no target still ends the running move.
  StopGlides();
  if (!toTransform) {
    platform::LogError("CameraController: TranslateTo without a target transform");
    Call(onFinishCallback);
    return;
  }
  // The pose is copied now: toTransform may be the rig itself or a child that moves with it, and
  // later changes to it don't bend the glide.
  const platform::Vector3 targetPosition = toTransform->Position();
  const platform::Quaternion targetRotation = toTransform->Rotation();
  platform::Transform& rig = GetTransform();
  float positionDuration = 0.0f;
  float rotationDuration = 0.0f;
  const bool glidePosition =
      !immediately && GlideDuration(platform::Vector3::Distance(rig.Position(), targetPosition),
                                    settings.velocity, "velocity", positionDuration);
  const bool glideRotation =
      !immediately && GlideDuration(platform::Quaternion::Angle(rig.Rotation(), targetRotation),
                                    settings.angularVelocity, "angular velocity", rotationDuration);
  // Jumps are applied before any routine starts, because a position move of zero length runs the
  // callback inside StartRoutine, and that callback should find the rotation in place.
  if (!glideRotation) rig.SetRotation(targetRotation);
  if (!glidePosition) {
    rig.SetPosition(targetPosition);
  }
  const int generation = _moveGeneration;
  if (glideRotation) {
    platform::RoutineHandle handle =
        StartRoutine(RotationMove(targetRotation, rotationDuration, settings.angularVelocityCurve));
    if (generation == _moveGeneration) _rotationRoutine = handle;
  }
  // The callback is tied to the position alone, so here it runs while the rotation may still be
  // turning.
  if (!glidePosition) {
    Call(onFinishCallback);
    return;
  }
  platform::RoutineHandle handle = StartRoutine(PositionMove(
      targetPosition, positionDuration, settings.velocityCurve, std::move(onFinishCallback)));
  // PositionMove can finish inside StartRoutine and its callback can start a new glide.
  // Overwriting that newer handle would put the glide out of reach of StopGlides.
  if (generation == _moveGeneration) _positionRoutine = handle;
}

void CameraController::TranslateTo(const platform::Vector3& finishPosition,
                                   const platform::Quaternion& finishRotation,
                                   const CameraTranslateSettings& settings, bool immediately,
                                   Callback onFinishCallback) {
  StopGlides();
  platform::Transform& rig = GetTransform();
  float duration = 0.0f;
  // Only distance sets the time, and angularVelocity isn't read. With the rig already at
  // finishPosition the duration is 0 and the rotation lands within the call.
  if (immediately || !GlideDuration(platform::Vector3::Distance(rig.Position(), finishPosition),
                                    settings.velocity, "velocity", duration)) {
    rig.SetPositionAndRotation(finishPosition, finishRotation);
    Call(onFinishCallback);
    return;
  }
  const int generation = _moveGeneration;
  platform::RoutineHandle handle =
      StartRoutine(PoseMove(finishPosition, finishRotation, duration, settings.velocityCurve,
                            std::move(onFinishCallback)));
  if (generation == _moveGeneration) _positionRoutine = handle;
}

void CameraController::TranslateToTransformPose(const platform::Transform* toTransform,
                                                const CameraTranslateSettings& settings,
                                                bool immediately, Callback onFinishCallback) {
  if (!toTransform) {
    StopGlides();
    platform::LogError("CameraController: TranslateTo without a target transform");
    Call(onFinishCallback);
    return;
  }
  TranslateTo(toTransform->Position(), toTransform->Rotation(), settings, immediately,
              std::move(onFinishCallback));
}

void CameraController::SetPreset(LevelStageType type, bool immediately) {
  const auto it = std::find_if(presets.begin(), presets.end(),
                               [type](const CameraPreset& preset) { return preset.type == type; });
  // Leaves before Stop, so an unknown stage kind lets a running preset move carry on.
  if (it == presets.end()) return;
  _changeCameraPresetRoutine.Stop();
  _currentCameraPreset = *it;
  platform::Transform* root = rootCameraTransform.Get();
  const platform::Transform* view = it->cameraTransform.Get();
  if (!root || !view) {
    platform::LogError("CameraController: the preset of stage kind ", static_cast<int>(type),
                       " needs a root and a view transform");
    return;
  }
  float duration = 0.0f;
  if (immediately || !GlideDuration(platform::Vector3::Distance(root->Position(), view->Position()),
                                    it->velocity, "preset velocity", duration)) {
    root->SetPositionAndRotation(view->Position(), view->Rotation());
    return;
  }
  _changeCameraPresetRoutine =
      StartRoutine(PresetMove(view->Position(), view->Rotation(), duration, it->curve));
}

void CameraController::StartFollowingTarget(platform::Transform* target) {
  _followingTarget = target;
  if (target) _startFollowingTargetPosition = target->Position();
}

void CameraController::SetTargetImmediately(platform::Transform* target) {
  _followingTarget = target;
  if (!target) return;
  _startFollowingTargetPosition = target->Position();
  // Fractions of 1 close the whole gap in one step. The shift goes to the rig, not to the root as
  // in LateTick.
  platform::Vector3 p = FollowPoint(GetTransform().Position(), 1.0f, 1.0f, 1.0f);
  p.y = targetOffset.y;
  GetTransform().SetPosition(p);
}

void CameraController::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(currentCamera);
  map.RemapInPlace(rootCameraTransform);
  for (CameraPreset& preset : presets) map.RemapInPlace(preset.cameraTransform);
}

void CameraController::LateTick() {
  if (!_followingTarget) return;
  platform::Transform* root = rootCameraTransform.Get();
  if (!root) return;
  const float dt = platform::Time::UnscaledDeltaTime();
  // Damping times dt is the share of the gap closed this frame: 20 at 1/60 s closes a third, 1
  // closes about 1.7 percent.
  platform::Vector3 p = FollowPoint(root->Position(), moveRightDamping * dt,
                                    moveForwardDamping * dt, moveUpdDamping * dt);
  p.y = std::max(p.y, targetOffset.y);
  root->SetPosition(p);
}

platform::Vector3 CameraController::FollowPoint(const platform::Vector3& from, float rightFraction,
                                                float forwardFraction, float upFraction) const {
  using platform::Vector3;
  const platform::Transform* target = _followingTarget.Get();
  if (!target) return from;
  const platform::Camera* camera = currentCamera.Get();
  const platform::Transform& view = camera ? camera->GetTransform() : GetTransform();
  const Vector3 r = view.Right();
  const Vector3 f = view.Forward();
  const Vector3 u = Vector3::Up;
  const Vector3 targetPosition = target->Position();
  // The gap is measured at the view but applied to `from`, so the camera has to move along with
  // the shifted transform for the gap to close.
  const Vector3 d = view.Position() - (targetPosition + targetOffset);
  Vector3 p = from;
  // With the view 3 units left of its place, Dot(d, r) is -3 and p moves 3 to the right at a full
  // share. Clamp01 stops a long frame from overshooting.
  p = Vector3::Lerp(p, p - r * Vector3::Dot(d, r), platform::Mathf::Clamp01(rightFraction));
  p = Vector3::Lerp(p, p - f * Vector3::Dot(d, f), platform::Mathf::Clamp01(forwardFraction));
  // The target's current position cancels out, leaving view minus offset minus start position, so
  // a target that rises doesn't lift the camera. Start y 0, offset y 2, view y 2, target now y 1:
  // d.y is -1 and e.y is 0.
  const Vector3 e = d + targetPosition - _startFollowingTargetPosition;
  p = Vector3::Lerp(p, p - u * Vector3::Dot(e, u), platform::Mathf::Clamp01(upFraction));
  return p;
}

platform::Routine CameraController::PositionMove(platform::Vector3 target, float duration,
                                                 platform::AnimationCurve curve,
                                                 Callback callback) {
  const platform::Vector3 start = GetTransform().Position();
  float timer = 0.0f;
  while (true) {
    timer += platform::Time::DeltaTime();
    // Tested before the division, so a duration of 0 never divides and the curve gets times below
    // 1.
    if (timer >= duration) break;
    GetTransform().SetPosition(
        platform::Vector3::Lerp(start, target, curve.Evaluate(timer / duration)));
    co_await platform::WaitForNextFrame();
  }
  GetTransform().SetPosition(target);
  // Last, since the callback may start another glide and a later write here would disturb it.
  Call(callback);
}

platform::Routine CameraController::RotationMove(platform::Quaternion target, float duration,
                                                 platform::AnimationCurve curve) {
  const platform::Quaternion start = GetTransform().Rotation();
  float timer = 0.0f;
  while (true) {
    timer += platform::Time::DeltaTime();
    if (timer >= duration) break;
    GetTransform().SetRotation(
        platform::Quaternion::Lerp(start, target, curve.Evaluate(timer / duration)));
    co_await platform::WaitForNextFrame();
  }
  GetTransform().SetRotation(target);
}

platform::Routine CameraController::PoseMove(platform::Vector3 targetPosition,
                                             platform::Quaternion targetRotation, float duration,
                                             platform::AnimationCurve curve, Callback callback) {
  const platform::Vector3 startPosition = GetTransform().Position();
  const platform::Quaternion startRotation = GetTransform().Rotation();
  float timer = 0.0f;
  while (true) {
    timer += platform::Time::DeltaTime();
    if (timer >= duration) break;
    const float a = curve.Evaluate(timer / duration);
    GetTransform().SetPositionAndRotation(
        platform::Vector3::Lerp(startPosition, targetPosition, a),
        platform::Quaternion::Lerp(startRotation, targetRotation, a));
    co_await platform::WaitForNextFrame();
  }
  GetTransform().SetPositionAndRotation(targetPosition, targetRotation);
  Call(callback);
}

platform::Routine CameraController::PresetMove(platform::Vector3 targetPosition,
                                               platform::Quaternion targetRotation, float duration,
                                               platform::AnimationCurve curve) {
  platform::Transform* root = rootCameraTransform.Get();
  if (!root) co_return;
  const platform::Vector3 startPosition = root->Position();
  const platform::Quaternion startRotation = root->Rotation();
  float timer = 0.0f;
  while (true) {
    timer += platform::Time::DeltaTime();
    // Fetched again after every wait, since the root may have been destroyed meanwhile. It
    // precedes the break so that the final write uses a live pointer.
    root = rootCameraTransform.Get();
    if (!root) co_return;
    if (timer >= duration) break;
    const float a = curve.Evaluate(timer / duration);
    root->SetPositionAndRotation(platform::Vector3::Lerp(startPosition, targetPosition, a),
                                 platform::Quaternion::Lerp(startRotation, targetRotation, a));
    co_await platform::WaitForNextFrame();
  }
  root->SetPositionAndRotation(targetPosition, targetRotation);
}
