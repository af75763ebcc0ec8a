/*
 * Turns pointer input into knife work in two modes, cutting and cleaning. In Cut mode a press
 * lowers the blade and starts a repeating timer that asks the TirggerCutter for cuts; finished
 * cuts come back through the static OnCut event, are counted, and can move the knife to the next
 * rage level with its own chop speed, period and blade angle. In Clean mode Tick sorts the
 * ingredients onto two layers and lowers or lifts the blade by the drag direction. OnCreate has to
 * run first, since it repairs the settings, and SetKnifeBehaviorType has to choose a mover before
 * pointer events can move the knife.
 */
#include "cutting/knife.h"

#include "cutting/cuttable.h"
#include "cutting/cuttables_controller.h"
#include "cutting/hand.h"
#include "cutting/slicing/fast_hull.h"
#include "cutting/tirgger_cutter.h"
#include "foundation/util/game_layers.h"
#include "game/camera_controller.h"
#include "game/mover.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/timers.h"
#include "platform/time/time.h"

using platform::Quaternion;
using platform::Vector3;

namespace {

// An empty curve stands for a straight line.
float EvaluateOrLinear(const platform::AnimationCurve& curve, float t) {
  // Only the straight line is clamped to 0..1; a filled curve may overshoot, which the unclamped
  // lerps of the two move routines pass on.
  return curve.Length() == 0 ? platform::Mathf::Clamp01(t) : curve.Evaluate(t);
}

}  // namespace

// Copies the design data only. The current mover, the cut timer, the running routines and the
// listeners of onCutObjectEvent start fresh in the clone. A new design field has to be added here,
// or clones silently get its default.
Knife::Knife(const Knife& other)
    : platform::Component(other),
      physicsBoxCollider(other.physicsBoxCollider),
      physicsBoxColliderBack(other.physicsBoxColliderBack),
      physicsBoxColliderForward(other.physicsBoxColliderForward),
      rageSettings(other.rageSettings),
      cleanSettings(other.cleanSettings),
      rotateTransform(other.rotateTransform),
      moveAnimation(other.moveAnimation),
      cutAnimation(other.cutAnimation),
      cutter(other.cutter),
      pushForce(other.pushForce),
      smallestValidLength(other.smallestValidLength),
      smallestValidRatio(other.smallestValidRatio),
      moveToCleanBoardTransformSettings(other.moveToCleanBoardTransformSettings),
      forwardCuttableLayerName(other.forwardCuttableLayerName),
      backwardCuttableLayerName(other.backwardCuttableLayerName),
      defaultCuttableLayerName(other.defaultCuttableLayerName),
      collisionHandler(other.collisionHandler),
      handPlace(other.handPlace),
      showKnifeMoveVelocity(other.showKnifeMoveVelocity),
      showKnifeMoveAnimationCurve(other.showKnifeMoveAnimationCurve),
      cleanBoardKnifeTransform(other.cleanBoardKnifeTransform),
      finishKnifeTransform(other.finishKnifeTransform),
      unloadParticleSystem(other.unloadParticleSystem) {}

// The copied handles still name the source knife's objects. Each handle to a part of the knife
// needs a line here, or the clone would drive the blade, timelines or cutter of its source.
void Knife::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(physicsBoxCollider);
  map.RemapInPlace(physicsBoxColliderBack);
  map.RemapInPlace(physicsBoxColliderForward);
  map.RemapInPlace(rotateTransform);
  map.RemapInPlace(moveAnimation);
  map.RemapInPlace(cutAnimation);
  map.RemapInPlace(cutter);
  map.RemapInPlace(collisionHandler);
  map.RemapInPlace(handPlace);
  map.RemapInPlace(cleanBoardKnifeTransform);
  map.RemapInPlace(finishKnifeTransform);
  map.RemapInPlace(unloadParticleSystem);
}

// Repairs the data that later code relies on: after this the level list has a front element and
// the animation times are above zero, as the time scale 1 / animationTime needs.
void Knife::ValidateDesignData() {
  const std::string& name = GetGameObject().Name();
  if (rageSettings.empty()) {
    platform::LogError("Knife '", name, "': no rage levels; using one default level");
    rageSettings.emplace_back();
  }
  for (RageSettings& level : rageSettings) {
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    if (!(level.animationTime > 0.0f)) {
      platform::LogError("Knife '", name, "': rage level ", level.rageIndex, " has animationTime ",
                         level.animationTime, "; using 0.2");
      level.animationTime = RageSettings{}.animationTime;
    }
  }
  if (!(cleanSettings.animationTime > 0.0f)) {
    platform::LogError("Knife '", name, "': clean settings have animationTime ",
                       cleanSettings.animationTime, "; using 0.2");
    cleanSettings.animationTime = RageSettings{}.animationTime;
  }
  const MTweens::MTweenAnimation* chop = cutAnimation.Get();
  // Reported but not changed: CutPeriod puts in DEFAULT_CHOP_DURATION each time it is asked.
  if (!chop || !(chop->Duration() > 0.0f)) {
    platform::LogError("Knife '", name, "': the chop timeline has no duration; cutting every ",
                       2.0f * DEFAULT_CHOP_DURATION, " s x animationTime");
  }
}

template <class T>
T* Knife::FindMover() const {
  return GetGameObject().GetComponentInChildren<T>(true);
}

IMover* Knife::CurrentMover() const { return _currentMover.Get(); }

// Searches again whenever the cached handle is empty, so a camera rig that appears after the
// knife, or replaces an old one, is still found.
CameraController* Knife::FindCameraController() {
  if (CameraController* rig = _cameraController.Get()) return rig;
  _cameraController = platform::GameObject::FindFirstObjectOfType<CameraController>();
  return _cameraController.Get();
}

void Knife::OnCreate() {
  // Has to come first, because the next line takes the front of the level list.
  ValidateDesignData();
  SetNewRageSettings(rageSettings.front());
  DisableMovers();
  // OnCut is shared by all cutters, so the handler also hears other knives and has to compare the
  // source with its own cutter.
  TirggerCutter::OnCut().Subscribe(*this, [this](TirggerCutter* c) { TriggerCutterOnOnCut(c); });
  if (MTweens::MTweenAnimation* move = moveAnimation.Get()) {
    // The chop starts when the lowering timeline has reached its end. The mode is tested at that
    // moment, because the same timeline also lowers the blade in Clean mode, where no chop may
    // follow.
    move->OnSetEndState().Subscribe(*this, [this] {
      if (_currentKnifeBehaviorType != KnifeBehaviorType::Cut) return;
      if (MTweens::MTweenAnimation* chop = cutAnimation.Get()) chop->PlayForward();
    });
  }
  // Static settings of the hull code: the knife created last decides them for every user of
  // FastHull.
  Kerfwright::FastHull::smallestValidLength = smallestValidLength;
  Kerfwright::FastHull::smallestValidRatio = smallestValidRatio;
  _cutPlane = platform::Plane(Vector3::Up, Vector3::Zero);
  _cameraController = platform::GameObject::FindFirstObjectOfType<CameraController>();
  _forwardLayer = platform::LayerMask::NameToLayer(forwardCuttableLayerName);
  _backwardLayer = platform::LayerMask::NameToLayer(backwardCuttableLayerName);
  _defaultLayer = platform::LayerMask::NameToLayer(defaultCuttableLayerName);
  if (_forwardLayer < 0 || _backwardLayer < 0) {
    platform::LogWarning("Knife '", GetGameObject().Name(), "': cuttable layers '",
                         forwardCuttableLayerName, "' / '", backwardCuttableLayerName,
                         "' are not named; the sweep leaves layers alone");
  }
  // Only the default layer has a fallback, layer 0. The other two stay negative when unnamed, and
  // Tick then skips the sorting.
  if (_defaultLayer < 0) _defaultLayer = 0;
}

void Knife::OnRemove() {
  StopCutTimer();
  onCutObjectEvent.RemoveAll();
  if (CollisionHandler* handler = collisionHandler.Get())
    handler->OnCollideEnterEvent().RemoveAll();
}

void Knife::DisableMovers() {
  for (MoverBase* mover : GetGameObject().GetComponentsInChildren<MoverBase>(true)) {
    mover->SetEnable(false);
  }
}

void Knife::SetBladeCollidersEnabled(bool enabled) {
  for (const auto& box : {physicsBoxCollider, physicsBoxColliderBack, physicsBoxColliderForward}) {
    if (platform::BoxCollider* collider = box.Get()) collider->SetEnabled(enabled);
  }
}

// Switches the movers off before one is chosen, so that two never move the knife together.
// Choosing Cut does not start cutting; PointerDown starts the timer.
void Knife::SetKnifeBehaviorType(KnifeBehaviorType type) {
  _currentKnifeBehaviorType = type;
  DisableMovers();
  // A pending blade request must never cut in another mode (the sweep above all).
  if (TirggerCutter* blade = cutter.Get()) blade->Disarm();
  switch (type) {
    case KnifeBehaviorType::Clean:
      _currentMover = FindMover<MoverPosition>();
      if (MoverBase* mover = _currentMover.Get()) mover->SetEnable(true);
      SetBladeCollidersEnabled(false);
      // Stopped before the settings change, because SetNewRageSettings restarts a timer that is
      // still running.
      StopCutTimer();
      SetNewRageSettings(cleanSettings);
      break;
    case KnifeBehaviorType::None:
      SetBladeCollidersEnabled(false);
      StopCutTimer();
      break;
    case KnifeBehaviorType::Cut:
      _currentMover = FindMover<Mover>();
      if (MoverBase* mover = _currentMover.Get()) mover->SetEnable(true);
      SetBladeCollidersEnabled(false);
      SetNewRageSettings(rageSettings.front());
      // Takes back the forward and backward layers that Tick gave out during cleaning.
      for (Cuttable* cuttable : CuttablesController::Cuttables()) {
        cuttable->GetGameObject().SetLayer(_defaultLayer);
      }
      break;
  }
}

// Time for one chop down and up. With a timeline of 0.5 s and animationTime 0.2 the time scale is
// 1 / 0.2 = 5, so one way takes 0.1 s and the period is 2 * 0.5 * 0.2 = 0.2 s. It has to match the
// time scale set in SetNewRageSettings, or cuts and chop drift apart.
float Knife::CutPeriod() const {
  const MTweens::MTweenAnimation* chop = cutAnimation.Get();
  const float duration = chop && chop->Duration() > 0.0f ? chop->Duration() : DEFAULT_CHOP_DURATION;
  return 2.0f * duration * _currentRageSettings.animationTime;
}

void Knife::StartCutTimer() {
  StopCutTimer();
  _cutDisposable = platform::Timers::Repeat(this, CutPeriod(), [this] { Cut(); });
}

void Knife::StopCutTimer() { _cutDisposable.Dispose(); }

void Knife::SetNewRageSettings(const RageSettings& settings) {
  // Which level of the list this is (-1 for any other record, e.g. the clean settings).
  _currentRageIndex = -1;
  for (std::size_t i = 0; i < rageSettings.size(); ++i) {
    // Compared by address, not by content: the caller has to pass the list element itself. A copy
    // of a level would give -1, and TriggerCutterOnOnCut could not advance from there.
    if (&rageSettings[i] == &settings) _currentRageIndex = static_cast<int>(i);
  }
  _currentRageSettings = settings;
  if (!(_currentRageSettings.animationTime > 0.0f)) {
    _currentRageSettings.animationTime = RageSettings{}.animationTime;
  }
  if (MTweens::MTweenAnimation* chop = cutAnimation.Get()) {
    chop->SetTimeScale(1.0f / _currentRageSettings.animationTime);
  }
  // The period is fixed when the timer starts, so a running timer is restarted to take on the new
  // animationTime. A stopped one stays stopped.
  if (IsCutTimerRunning()) StartCutTimer();
  // Two rotation routines would both write the blade's rotation. The new one starts from the
  // current angle, so a turn that is cut short goes on without a jump.
  _rotateRoutine.Stop();
  if (platform::Transform* blade = rotateTransform.Get()) {
    const Quaternion target =
        Quaternion::AngleAxis(_currentRageSettings.yAxisRotationAngle, Vector3::Up);
    _rotateRoutine = StartRoutine(RotateRoutine(blade->LocalRotation(), target,
                                                _currentRageSettings.rotateDuration,
                                                _currentRageSettings.rotateCurve));
  }
}

// The curve comes by value because the routine lives across frames, while the current settings it
// was taken from can be replaced. A duration of zero skips the loop, and with it the division, and
// sets the target at once.
platform::Routine Knife::RotateRoutine(Quaternion from, Quaternion to, float duration,
                                       platform::AnimationCurve curve) {
  float elapsed = 0.0f;
  while (elapsed < duration) {
    // The handle is resolved anew each frame, since the blade can disappear while the routine
    // waits.
    if (platform::Transform* blade = rotateTransform.Get()) {
      blade->SetLocalRotation(
          Quaternion::Lerp(from, to, EvaluateOrLinear(curve, elapsed / duration)));
    }
    co_await platform::WaitForNextFrame();
    elapsed += platform::Time::DeltaTime();
  }
  if (platform::Transform* blade = rotateTransform.Get()) blade->SetLocalRotation(to);
}

void Knife::Cut() {
  TirggerCutter* blade = cutter.Get();
  if (!blade) return;
  // The answer can arrive later, when an armed request is met. The lambda therefore holds a handle
  // and not a raw pointer, and does nothing if the knife is gone by then.
  platform::Handle<Knife> self = this;
  blade->Cut(_currentRageSettings.pushForce, 0.0f,
             [self](bool anyCut, const std::vector<Cuttable*>& pieces) {
               Knife* knife = self.Get();
               // Listeners hear only of requests that cut something; a chop into empty space
               // raises no event.
               if (knife && anyCut) knife->onCutObjectEvent.Raise(pieces);
             });
}

void Knife::PointerDown(const Vector3& position) {
  // Kept in every mode, because Tick reads it to sweep only while the finger is down.
  _isPointerDown = true;
  MoveDown();
  if (MoverBase* mover = _currentMover.Get()) mover->PointerDown(position);
  if (_currentKnifeBehaviorType == KnifeBehaviorType::Cut) StartCutTimer();
}

void Knife::Drag(const Vector3& position) {
  if (MoverBase* mover = _currentMover.Get()) mover->Drag(position);
}

void Knife::PointerUp(const Vector3& position) {
  _isPointerDown = false;
  MoveUp();
  StopCutTimer();
  // A request armed by the last chop must not cut after the finger is lifted.
  if (TirggerCutter* blade = cutter.Get()) blade->Disarm();
  if (MoverBase* mover = _currentMover.Get()) mover->PointerUp(position);
}

void Knife::MoveDown() {
  MTweens::MTweenAnimation* move = moveAnimation.Get();
  // Tick calls this every frame of a sweep; the state test keeps a timeline that already plays
  // forward from being started again.
  if (move && move->CurrentState() != MTweens::MTweenState::PlayedForward) move->PlayForward();
}

void Knife::MoveUp() {
  MTweens::MTweenAnimation* move = moveAnimation.Get();
  if (move && move->CurrentState() != MTweens::MTweenState::PlayedBackward) move->PlayBackward();
  MTweens::MTweenAnimation* chop = cutAnimation.Get();
  // A paused chop is left alone; in any other state it is sent back so that the blade does not
  // stay down.
  if (!chop || chop->CurrentState() == MTweens::MTweenState::Pause) return;
  const float length = chop->TimeScale() != 0.0f ? chop->Duration() / chop->TimeScale() : 0.0f;
  // Folds a time that has run over several rounds into one round before reversing. For a duration
  // of 0.5 at time scale 5 the length is 0.1, so a time of 0.23 becomes 0.03. The test above
  // avoids a division by a zero time scale.
  if (length > 0.0f) chop->SetTime(platform::Mathf::Repeat(chop->CurrentTime(), length));
  chop->PlayBackward();
}

void Knife::TriggerCutterOnOnCut(TirggerCutter* source) {
  if (!source || source != cutter.Get()) return;
  ++_cutCounter;
  if (_currentKnifeBehaviorType != KnifeBehaviorType::Cut) return;
  // With cutCountToNextRage at 3, counts 1 and 2 return here and the third goes on to the next
  // level.
  if (_cutCounter < _currentRageSettings.cutCountToNextRage) return;
  // Reset on the last level too, where the settings then stay as they are.
  _cutCounter = 0;
  if (_currentRageIndex >= 0 && _currentRageIndex + 1 < static_cast<int>(rageSettings.size())) {
    SetNewRageSettings(rageSettings[static_cast<std::size_t>(_currentRageIndex) + 1]);
  }
}

void Knife::Tick() {
  if (_currentKnifeBehaviorType != KnifeBehaviorType::Clean || !_isPointerDown) return;
  if (platform::BoxCollider* box = physicsBoxCollider.Get()) {
    // The plane follows the blade's box, with its forward axis as the normal. Without the box the
    // plane of an earlier frame stays in use.
    _cutPlane = platform::Plane(box->GetTransform().Forward(), box->GetTransform().Position());
  }
  if (_forwardLayer >= 0 && _backwardLayer >= 0) {
    const int frying = platform::LayerMask::NameToLayer(GameLayers::FRYING_PLANE_OBJECTS);
    for (Cuttable* cuttable : CuttablesController::Cuttables()) {
      platform::GameObject& object = cuttable->GetGameObject();
      // Objects on the frying layer keep it; if that layer has no name, the negative index skips
      // nothing.
      if (frying >= 0 && object.Layer() == frying) continue;
      // The side is taken from the ingredient's centre, so a piece that straddles the blade still
      // gets exactly one layer.
      object.SetLayer(_cutPlane.GetSide(cuttable->Center()) ? _forwardLayer : _backwardLayer);
    }
  }
  Vector3 delta;
  if (MoverBase* mover = _currentMover.Get()) delta = mover->InputDelta();
  CameraController* rig = FindCameraController();
  platform::Camera* camera = rig ? rig->CurrentCamera() : nullptr;
  const Vector3 forward = camera ? camera->GetTransform().Forward() : Vector3::Forward;
  // A drag along the camera's view lifts the blade and frees the ingredients; any other drag
  // pushes them. With forward (0, 0, 1) a delta of (0, 0, 0.1) gives 0.1 and lifts, while (0, 0,
  // -0.1) lowers. A delta of zero gives 0, so a resting finger keeps the blade down and its
  // colliders on.
  if (Vector3::Dot(delta, forward) > 0.0f) {
    MoveUp();
    SetBladeCollidersEnabled(false);
  } else {
    MoveDown();
    SetBladeCollidersEnabled(true);
  }
}

void Knife::MoveKnifeToCutSpace(const platform::Transform* finishTransform,
                                Callback onFinishCallback) {
  // A move that is replaced here never reaches its callback; only the latest request reports its
  // arrival.
  _entranceRoutine.Stop();
  const Vector3 from = GetTransform().Position();
  // Without a finish transform the distance is zero, so the knife stays put and the callback runs
  // at once.
  const Vector3 to = finishTransform ? finishTransform->Position() : from;
  const float distance = Vector3::Distance(from, to);
  // No speed or no way to go: the knife arrives at once.
  if (!(showKnifeMoveVelocity > 0.0f) || !(distance > 0.0f)) {
    GetTransform().SetPosition(to);
    if (onFinishCallback) onFinishCallback();
    return;
  }
  _entranceRoutine =
      StartRoutine(EntranceRoutine(from, to, distance / showKnifeMoveVelocity, onFinishCallback));
}

platform::Routine Knife::EntranceRoutine(Vector3 from, Vector3 to, float duration,
                                         Callback onFinishCallback) {
  float elapsed = 0.0f;
  while (elapsed < duration) {
    const float a = EvaluateOrLinear(showKnifeMoveAnimationCurve, elapsed / duration);
    GetTransform().SetPosition(Vector3::LerpUnclamped(from, to, a));
    co_await platform::WaitForNextFrame();
    elapsed += platform::Time::DeltaTime();
  }
  // The end point is the curve's value at 1, not simply the target: a curve that ends at 0.9 stops
  // the knife after 90 % of the way.
  GetTransform().SetPosition(
      Vector3::LerpUnclamped(from, to, EvaluateOrLinear(showKnifeMoveAnimationCurve, 1.0f)));
  if (onFinishCallback) onFinishCallback();
}

void Knife::MoveKnifeToCleanTransform(const platform::Transform* target,
                                      Callback onFinishCallback) {
  // Comes before SetNewRageSettings, which starts the turn to the clean angle; in the other order
  // that turn would be stopped too. The timer is stopped first for a like reason, as the new
  // settings would restart it.
  StopAllRoutines();
  StopCutTimer();
  SetNewRageSettings(cleanSettings);
  platform::Transform& t = GetTransform();
  if (!target) {
    if (onFinishCallback) onFinishCallback();
    return;
  }
  // The distance, and so the duration, is measured in world space, but the pose is taken over in
  // local space. The knife therefore lands on the target only if both have the same parent space.
  const float distance = Vector3::Distance(t.Position(), target->Position());
  const float velocity = moveToCleanBoardTransformSettings.velocity;
  if (!(velocity > 0.0f) || !(distance > 0.0f)) {
    t.SetLocalPosition(target->LocalPosition());
    t.SetLocalRotation(target->LocalRotation());
    if (onFinishCallback) onFinishCallback();
    return;
  }
  _entranceRoutine = StartRoutine(CleanMoveRoutine(t.LocalPosition(), t.LocalRotation(),
                                                   target->LocalPosition(), target->LocalRotation(),
                                                   distance / velocity, onFinishCallback));
}

platform::Routine Knife::CleanMoveRoutine(Vector3 fromPosition, Quaternion fromRotation,
                                          Vector3 toPosition, Quaternion toRotation, float duration,
                                          Callback onFinishCallback) {
  // A reference to the knife's own settings, so a change to the curve during the move takes effect
  // at once, unlike in RotateRoutine.
  const platform::AnimationCurve& curve = moveToCleanBoardTransformSettings.curve;
  float elapsed = 0.0f;
  while (elapsed < duration) {
    const float a = EvaluateOrLinear(curve, elapsed / duration);
    GetTransform().SetLocalPosition(Vector3::LerpUnclamped(fromPosition, toPosition, a));
    GetTransform().SetLocalRotation(Quaternion::LerpUnclamped(fromRotation, toRotation, a));
    co_await platform::WaitForNextFrame();
    elapsed += platform::Time::DeltaTime();
  }
  // One more step at exactly 1, because the loop ends at the first frame past the duration and
  // would leave the knife slightly short. The callback comes after it, so listeners find the knife
  // in its final pose.
  const float a = EvaluateOrLinear(curve, 1.0f);
  GetTransform().SetLocalPosition(Vector3::LerpUnclamped(fromPosition, toPosition, a));
  GetTransform().SetLocalRotation(Quaternion::LerpUnclamped(fromRotation, toRotation, a));
  if (onFinishCallback) onFinishCallback();
}
