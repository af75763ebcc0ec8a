/*
 * Steers a pan and moves the food in it. Joystick drags add up in _moveDirection, PhysicsTick
 * turns that into a camera-relative direction, and SetRotation eases the pan root toward the tilt
 * and the level toward the opposite one. StartInteract stores the gravity and the rest poses and
 * opens this path; StopInteract closes it, after which the same tick eases the level home.
 * Tossing, pushing and freeing work on CookedObjects, while the drag ramp and the wake-up after
 * unloading go through LiveCuttables.
 */
#include "stages/pan/pan.h"

#include <algorithm>
#include <cmath>

#include "cutting/particle_system_auto_destroy.h"
#include "foundation/pool/pool_manager.h"
#include "foundation/pool/template_pool.h"
#include "foundation/util/game_layers.h"
#include "game/camera_controller.h"
#include "game/level.h"
#include "game/live_cuttables.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "stages/serving/drag_ramp.h"

using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

namespace {

// Each axis is clamped on its own, so a diagonal may reach (1, 1), a length of about 1.41.
Vector2 Clamp11(Vector2 v) { return {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)}; }

float Clamp01(float v) { return platform::Mathf::Clamp01(v); }

}  // namespace

// Members left out here start from their in-class values, so a copy holds no listener id, saved
// gravity or drag routine of its source.
Pan::Pan(const Pan& other)
    : TablewareContainer(other),
      grill(other.grill),
      panTransform(other.panTransform),
      panViewTransform(other.panViewTransform),
      maxTiltDegrees(other.maxTiltDegrees),
      panTrigger(other.panTrigger),
      panGrip(other.panGrip),
      torque(other.torque),
      panRadius(other.panRadius),
      objectsDrag(other.objectsDrag),
      objectsAngularDrag(other.objectsAngularDrag),
      changeDragCurve(other.changeDragCurve),
      changeDragDuration(other.changeDragDuration),
      panStatesInfos(other.panStatesInfos),
      levelTransform(other.levelTransform),
      unloadAnimation(other.unloadAnimation),
      eventTween(other.eventTween),
      idleAnimationRotateRoot(other.idleAnimationRotateRoot),
      unloadParticleSystem(other.unloadParticleSystem),
      pushForce(other.pushForce),
      pushTilt(other.pushTilt) {}

// Covers each handle the copy constructor takes over, including those nested in panStatesInfos; a
// new handle field has to be added in both places.
void Pan::RemapReferences(const platform::CloneMap& map) {
  TablewareContainer::RemapReferences(map);
  map.RemapInPlace(grill);
  map.RemapInPlace(panTransform);
  map.RemapInPlace(panViewTransform);
  map.RemapInPlace(panTrigger);
  map.RemapInPlace(panGrip);
  for (PanStateInfo& info : panStatesInfos) {
    for (auto& object : info.activateObjects) map.RemapInPlace(object);
  }
  map.RemapInPlace(levelTransform);
  map.RemapInPlace(unloadAnimation);
  map.RemapInPlace(eventTween);
  map.RemapInPlace(idleAnimationRotateRoot);
  map.RemapInPlace(unloadParticleSystem);
}

void Pan::OnCreate() {
  TablewareContainer::OnCreate();
  // ApplyForceToObjects divides by panRadius. The negated test also catches NaN, which a plain "<=
  // 0" would let through.
  if (!(panRadius > 0.0f)) {
    platform::LogError(GetGameObject().Name(), ": panRadius must be above 0, not ", panRadius,
                       "; using ", DEFAULT_PAN_RADIUS);
    panRadius = DEFAULT_PAN_RADIUS;
  }
  SetState(PanState::Default);
  if (MTweens::MTweenAnimation* unload = unloadAnimation.Get()) unload->SetBeginState();
}

void Pan::OnFirstFrame() {
  // _canRotate starts out true, so PhysicsTick can ease the root toward this pose even before
  // StartInteract, which then takes it anew.
  if (platform::Transform* root = idleAnimationRotateRoot.Get()) _startRotation = root->Rotation();
}

void Pan::OnRemove() {
  if (TriggerHandler* trigger = panTrigger.Get()) {
    trigger->OnContactEnterEvent().RemoveAll();
    trigger->OnContactExitEvent().RemoveAll();
  }
  // Only the pan's own listener is taken off here, by its id, so others on this handler stay; 0
  // means none was added.
  if (TriggerHandler* detect = DetectObjectsTriggerHandler(); detect && _unloadExitListener) {
    detect->OnContactExitEvent().Remove(_unloadExitListener);
  }
  TablewareContainer::OnRemove();
}

::CameraController* Pan::Camera() {
  // The lookup is repeated on each call until it finds a controller.
  if (!_cachedCameraController) {
    Level* level = CachedLevel();
    _cachedCameraController = level ? level->CameraController() : nullptr;
  }
  return _cachedCameraController.Get();
}

void Pan::SetCanPlayerRotate(bool value) {
  // JoystickDrag keeps adding to _moveDirection while the flag is off. Without this reset the pan
  // would swing to that stored tilt as soon as steering is allowed again.
  _joystickDelta = {};
  _moveDirection = {};
  _canPlayerRotate = value;
}

void Pan::SetState(PanState state) {
  _currentState = state;
  // Everything is hidden before anything is shown, because one object may be listed under several
  // states and a single pass could hide it again after showing it.
  for (const PanStateInfo& info : panStatesInfos) {
    for (const auto& object : info.activateObjects) {
      if (platform::GameObject* o = object.Get()) o->SetActive(false);
    }
  }
  for (const PanStateInfo& info : panStatesInfos) {
    if (info.state != state) continue;
    for (const auto& object : info.activateObjects) {
      if (platform::GameObject* o = object.Get()) o->SetActive(true);
    }
    // Only the first entry for a state counts; a second one with the same state is never shown.
    break;
  }
}

void Pan::StartInteract() {
  _defaultGravity = platform::Physics::Gravity();
  _gravitySaved = true;
  if (platform::Transform* root = idleAnimationRotateRoot.Get()) _startRotation = root->Rotation();
  // A level still easing back from the last interaction is not at rest. Reading its pose then
  // would make the leftover lean the new rest pose, so the earlier one is kept.
  if (platform::Transform* level = levelTransform.Get(); level && !_levelLeaning) {
    _levelRestRotation = level->Rotation();
  }
  _levelLeaning = true;
  _canRotate = true;
  _canPlayerRotate = true;
}

// Clearing _canRotate is what makes PhysicsTick start easing the level back. Gravity is restored
// only if StartInteract saved it; otherwise _defaultGravity holds no real value.
void Pan::StopInteract() {
  _canRotate = false;
  _canPlayerRotate = false;
  if (_gravitySaved) platform::Physics::SetGravity(_defaultGravity);
  StopGrill();
}

void Pan::StartGrill() {
  if (::Grill* g = grill.Get()) g->StartGrill();
}

void Pan::StopGrill() {
  if (::Grill* g = grill.Get()) g->StopGrill();
}

void Pan::PhysicsTick() {
  if (!_canRotate) {
    // After the interaction the level eases back to where it rested.
    if (_levelLeaning) EaseLevelBack(platform::Time::FixedDeltaTime() * 5.0f);
    return;
  }
  if (!_enableIdleAnimation) return;
  Vector3 right = Vector3::Right;
  Vector3 forward = Vector3::Forward;
  if (::CameraController* camera = Camera()) {
    if (platform::Camera* view = camera->CurrentCamera()) {
      right = view->GetTransform().Right();
      forward = view->GetTransform().Forward();
    }
  }
  // The camera's forward also has a vertical part, which SetRotation ignores. With a view pitched
  // 60 degrees down, full forward steering has a z of 0.5 and so gives half of maxTiltDegrees.
  const Vector3 dir = right * _moveDirection.x + forward * _moveDirection.y;
  if (dir.SqrMagnitude() > 0.0f && _canPlayerRotate) {
    SetRotation(dir);
  } else {
    SetRotation(Vector3::Up);
  }
}

void Pan::EaseLevelBack(float factor) {
  platform::Transform* level = levelTransform.Get();
  if (!level) {
    _levelLeaning = false;
    return;
  }
  // With a 0.02 s physics step the factor is 0.1, so each tick covers about a tenth of the angle
  // left. That alone would never quite arrive, so the last 0.01 is closed by a snap, which also
  // ends the easing.
  const Quaternion now = Quaternion::Lerp(level->Rotation(), _levelRestRotation, Clamp01(factor));
  if (Quaternion::Angle(now, _levelRestRotation) < 0.01f) {
    level->SetRotation(_levelRestRotation);
    _levelLeaning = false;
    return;
  }
  level->SetRotation(now);
}

void Pan::SetRotation(const Vector3& r) {
  if (!_canRotate) return;
  const float step = platform::Time::FixedDeltaTime();
  // Euler applies z first, then x; r's y takes no part and world up gives the identity.
  const Quaternion q = Quaternion::Euler(r.z * maxTiltDegrees, 0.0f, -r.x * maxTiltDegrees);
  if (platform::Transform* root = idleAnimationRotateRoot.Get()) {
    // The tilt stands left of the rest pose, so it turns about the world axes whatever way the pan
    // faces. In a 0.02 s step the root covers 10% of the remaining way and the level below 2%.
    root->SetRotation(Quaternion::Lerp(root->Rotation(), q * _startRotation, Clamp01(step * 5.0f)));
  }
  if (platform::Transform* level = levelTransform.Get()) {
    level->SetRotation(Quaternion::Lerp(
        level->Rotation(), Quaternion::Inverse(q) * _levelRestRotation, Clamp01(step)));
  }
  _prevRotation = q;
}

void Pan::ApplyForceToObjects(const Vector3& force, const MinMaxFloat& tossPushForce,
                              const MinMaxFloat& tossPushTilt) {
  (void)force;
  (void)tossPushTilt;
  const platform::Transform* view = panViewTransform.Get();
  const platform::Transform* grip = panGrip.Get();
  if (!view || !grip) return;
  const Vector3 dir = (view->Position() - grip->Position()).Normalized();
  // A horizontal axis at right angles to the throw, so the food tumbles along its path and does
  // not spin flat.
  const Vector3 spinAxis = -Vector3::Cross(Vector3::Up, dir).Normalized();
  for (platform::Rigidbody* body : CookedObjects()) {
    if (!body || body->IsDestroyed()) continue;
    const float d = Vector3::Distance(body->GetTransform().Position(), grip->Position());
    // k runs from 0 at the grip to 1 at two radii away, the far rim. Food near the grip is mostly
    // thrown along dir, food at the rim mostly upward. For radius 1, distance 0.5, a maximum force
    // of 4 and mass 0.5, k is 0.25: the impulse is 0.5 up and 1.5 along dir. The mass factor makes
    // the change of speed the same for light and heavy pieces, here 1 and 3.
    const float k = Clamp01(d / (2.0f * panRadius));
    const float m = body->Mass();
    body->AddTorque(spinAxis * (k * torque.max * m), platform::ForceMode::kImpulse);
    body->AddForce(
        Vector3::Up * (k * tossPushForce.max * m) + dir * ((1.0f - k) * tossPushForce.max * m),
        platform::ForceMode::kImpulse);
  }
}

void Pan::SetObjectsDrag() {
  _changeDragRoutine.Stop();
  // Each body draws its own pair of drag values, so the pieces do not all slow down alike.
  for (const LiveCuttable& cuttable : LiveCuttables::List()) {
    if (!cuttable.body) continue;
    _changeDragRoutine = StartRoutine(DragRamp::RampBody(cuttable.body, objectsDrag.Random(),
                                                         objectsAngularDrag.Random(),
                                                         changeDragDuration, changeDragCurve));
  }
}

void Pan::UnloadCookedObjects(ITablewareContainer* target, Callback onFinishCallback) {
  (void)target;
  if (TriggerHandler* trigger = panTrigger.Get()) trigger->GetGameObject().SetActive(false);
  MTweens::MTween* tween = eventTween.Get();
  // Kept apart from the listener because it has two callers: the tween's end and, without a tween,
  // the end of this method. Waking the bodies lets those the physics has put to sleep react to
  // their new surroundings before the callback runs.
  auto finish = [callback = std::move(onFinishCallback)] {
    for (const LiveCuttable& cuttable : LiveCuttables::List()) {
      if (cuttable.body) cuttable.body->WakeUp();
    }
    if (callback) callback();
  };
  if (tween) {
    platform::Handle<MTweens::MTween> handle(tween);
    // Works once: it clears the end event when it fires, which drops other listeners on that event
    // as well. The handle covers a tween destroyed in the meantime.
    tween->OnSetEndState().Add(*this, [handle, finish] {
      if (MTweens::MTween* live = handle.Get()) live->OnSetEndState().RemoveAll();
      finish();
    });
  } else {
    platform::LogError(GetGameObject().Name(), ": pan has no event tween to end its unloading");
  }

  // Stays null without an effect or a PoolManager; the exit listener then shows no particles, and
  // unloading goes on.
  TemplatePool* pool = nullptr;
  if (platform::ParticleSystem* effect = unloadParticleSystem.Get()) {
    if (PoolManager* manager = PoolManager::Instance()) {
      pool = manager->GetTemplatePool(UNLOAD_PARTICLES_POOL, {&effect->GetGameObject()});
    }
  }
  if (TriggerHandler* detect = DetectObjectsTriggerHandler()) {
    detect->GetGameObject().SetActive(true);
    // Without this, a second unloading would leave two listeners and pop two effects for each body
    // that leaves.
    if (_unloadExitListener) detect->OnContactExitEvent().Remove(_unloadExitListener);
    _unloadExitListener =
        detect->OnContactExitEvent().Add([pool](TriggerHandler*, platform::Collider* leaving) {
          platform::Rigidbody* body = leaving ? leaving->AttachedRigidbody() : nullptr;
          if (!body || body->IsKinematic() || !pool) return;
          platform::GameObject* effect = pool->Pop(nullptr);
          if (!effect) return;
          auto* particles = effect->GetComponent<platform::ParticleSystem>();
          if (!particles) return;
          // An effect popped again may still carry the component from its earlier use.
          if (!effect->GetComponent<ParticleSystemAutoDestroy>()) {
            effect->AddComponent<ParticleSystemAutoDestroy>();
          }
          // Parented so that the particles follow the falling piece. The false keeps the local
          // pose, so the position has to be set to the body's own afterwards.
          effect->GetTransform().SetParent(&body->GetTransform(), false);
          effect->GetTransform().SetPosition(body->GetTransform().Position());
          particles->Play();
        });
  }
  // Started only after the listeners are in place, so an early end or exit is not missed. When
  // unloadAnimation plays, eventTween is not started here, yet finish still waits for its end.
  if (MTweens::MTweenAnimation* animation = unloadAnimation.Get()) {
    animation->PlayForwardFromStart();
  } else if (tween) {
    tween->PlayForwardFromStart();
  }
  // With no tween to wait for, the caller is told at once, even if the animation has only just
  // begun.
  if (!tween) finish();
}

void Pan::TriggerSetActive(bool isActive) {
  if (TriggerHandler* trigger = panTrigger.Get()) trigger->GetGameObject().SetActive(isActive);
}

void Pan::FreeObjects() {
  TriggerSetActive(false);
  const int obstacle = platform::LayerMask::NameToLayer(GameLayers::OBSTACLE);
  Level* level = CachedLevel();
  // The loop must come before RemoveCookedObjects, which gives up the list it walks. The layer is
  // changed only if its name is known, and the true in SetParent keeps each piece where it is in
  // the world.
  for (platform::Rigidbody* body : CookedObjects()) {
    if (!body || body->IsDestroyed()) continue;
    if (obstacle >= 0) body->GetGameObject().SetLayer(obstacle);
    body->GetTransform().SetParent(level ? &level->GetTransform() : nullptr, true);
  }
  RemoveCookedObjects();
  if (_gravitySaved) platform::Physics::SetGravity(_defaultGravity);
}

void Pan::CheckDeltaTilt(float deltaTilt, const Vector3& direction, const Vector3& forceFirection) {
  if (!(deltaTilt > pushTilt.min)) return;
  const platform::Transform* pan = panTransform.Get();
  if (!pan) return;
  const float range = pushTilt.max - pushTilt.min;
  // With pushTilt 10 to 30 and pushForce 1 to 5, a deltaTilt of 15 gives t = 0.25 and a strength
  // of 2. Equal limits would divide by zero, so they give full strength.
  const float t = range != 0.0f ? Clamp01((deltaTilt - pushTilt.min) / range) : 1.0f;
  const float strength = platform::Mathf::Lerp(pushForce.min, pushForce.max, t);
  for (platform::Rigidbody* body : CookedObjects()) {
    if (!body || body->IsDestroyed()) continue;
    // Pieces ahead of the pan's centre along direction are left alone; those behind it or level
    // with it are pushed.
    const float side = Vector3::Dot(direction, body->GetTransform().Position() - pan->Position());
    if (side > 0.0f) continue;
    body->AddForce(forceFirection * (body->Mass() * strength), platform::ForceMode::kImpulse);
  }
}

void Pan::JoystickPointerDown(const Vector3&) {}

void Pan::JoystickDrag(const Vector2& joystick) {
  // delta is old minus new and is subtracted again, so the tilt follows the stick: from 0.2 to 0.5
  // gives -0.3 and raises _moveDirection by 0.3. Whatever goes past 1 is dropped, so pulling back
  // takes effect at once.
  const Vector2 delta = _lastOffset - joystick;
  _joystickDelta = delta;
  _moveDirection = Clamp11(_moveDirection - delta);
  _lastOffset = joystick;
}

// The next touch measures from zero again; keeping the old offset would subtract it from the first
// drag.
void Pan::JoystickPointerUp(const Vector3&) { _lastOffset = {}; }
