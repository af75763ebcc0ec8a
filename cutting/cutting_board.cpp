/*
 * Runs a board that holds food and a knife: it switches the objects of each state, ramps the drag
 * of food bodies over time and sets up the unload sweep. The ramps and the sweep take their bodies
 * from CuttablesController, not from the board's own contents, so they reach every live registered
 * cuttable that has a body. The sweep clears the player's listeners first, then prepares food and
 * particles, and hands over the knife last.
 */
#include "cutting/cutting_board.h"

#include "cutting/cuttable.h"
#include "cutting/cuttables_controller.h"
#include "cutting/knife.h"
#include "cutting/particle_system_auto_destroy.h"
#include "foundation/pool/pool_manager.h"
#include "foundation/pool/template_pool.h"
#include "game/level.h"
#include "game/mover.h"
#include "game/player_controller.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "platform/scene/clone_map.h"
#include "platform/time/time.h"

// The routine handle is left out, so a clone does not hold the original's running ramp.
CuttingBoard::CuttingBoard(const CuttingBoard& other)
    : TablewareContainer(other),
      triggerHandler(other.triggerHandler),
      objectsTransform(other.objectsTransform),
      knife(other.knife),
      knifeTransform(other.knifeTransform),
      cuttingBoardStateInfos(other.cuttingBoardStateInfos),
      cutStateObjectsDrag(other.cutStateObjectsDrag),
      cutStateObjectsAngularDrag(other.cutStateObjectsAngularDrag),
      cutStateChangeDragCurve(other.cutStateChangeDragCurve),
      cutStateChangeDragDuration(other.cutStateChangeDragDuration),
      unloadStateObjectsDrag(other.unloadStateObjectsDrag),
      unloadStateObjectsAngularDrag(other.unloadStateObjectsAngularDrag),
      unloadStateChangeDragCurve(other.unloadStateChangeDragCurve),
      unloadStateChangeDragDuration(other.unloadStateChangeDragDuration),
      centerTransform(other.centerTransform),
      unloadParticleSystem(other.unloadParticleSystem),
      unloadParticlesPercent(other.unloadParticlesPercent) {}

void CuttingBoard::RemapReferences(const platform::CloneMap& map) {
  TablewareContainer::RemapReferences(map);
  map.RemapInPlace(triggerHandler);
  map.RemapInPlace(objectsTransform);
  map.RemapInPlace(knife);
  map.RemapInPlace(knifeTransform);
  for (CuttingBoardStateInfo& info : cuttingBoardStateInfos) map.RemapInPlace(info.activateObjects);
  map.RemapInPlace(centerTransform);
  map.RemapInPlace(unloadParticleSystem);
}

void CuttingBoard::OnCreate() {
  TablewareContainer::OnCreate();
  TriggerSetActive(false);
}

void CuttingBoard::OnFirstFrame() { SetState(CuttingBoardState::Default); }

void CuttingBoard::OnRemove() {
  // Drops every listener on this event, not just those the board may have added.
  if (TriggerHandler* own = triggerHandler.Get()) own->OnContactEnterEvent().RemoveAll();
  TablewareContainer::OnRemove();
}

void CuttingBoard::ShowKnife() {
  ::Knife* k = knife.Get();
  if (k && !k->GetGameObject().ActiveSelf()) k->GetGameObject().SetActive(true);
}

void CuttingBoard::HideKnife() {
  ::Knife* k = knife.Get();
  if (k && k->GetGameObject().ActiveSelf()) k->GetGameObject().SetActive(false);
}

void CuttingBoard::SetKnife(::Knife* newKnife) {
  knife = newKnife;
  // A null knife only clears the reference; the knife set before is neither destroyed nor
  // unparented here.
  if (!newKnife) return;
  platform::Transform& t = newKnife->GetTransform();
  t.SetParent(&GetTransform(), true);
  if (const platform::Transform* pose = knifeTransform.Get()) {
    // The world pose is set after parenting, so the change of parent cannot shift it.
    t.SetPositionAndRotation(pose->Position(), pose->Rotation());
  }
}

void CuttingBoard::SetState(CuttingBoardState state) {
  // Everything goes off before the match goes on, because an object may be listed under several
  // states. With one pass, an object listed under Default and Clear would be switched on for
  // Default and off again on reaching Clear. A state with no entry leaves all listed objects off.
  for (const CuttingBoardStateInfo& info : cuttingBoardStateInfos) {
    for (const auto& object : info.activateObjects) {
      if (platform::GameObject* o = object.Get()) o->SetActive(false);
    }
  }
  for (const CuttingBoardStateInfo& info : cuttingBoardStateInfos) {
    if (info.state != state) continue;
    for (const auto& object : info.activateObjects) {
      if (platform::GameObject* o = object.Get()) o->SetActive(true);
    }
    break;
  }
}

void CuttingBoard::TriggerSetActive(bool active) {
  if (TriggerHandler* own = triggerHandler.Get()) own->GetGameObject().SetActive(active);
}

void CuttingBoard::SetCutStateObjectsDrag() {
  StartDragRamps(cutStateObjectsDrag, cutStateObjectsAngularDrag, cutStateChangeDragCurve,
                 cutStateChangeDragDuration);
}

void CuttingBoard::SetUnlaodStateObjectsDrag() {
  StartDragRamps(unloadStateObjectsDrag, unloadStateObjectsAngularDrag, unloadStateChangeDragCurve,
                 unloadStateChangeDragDuration);
}

void CuttingBoard::StartDragRamps(const MinMaxFloat& drag, const MinMaxFloat& angularDrag,
                                  const platform::AnimationCurve& curve, float duration) {
  _changeDragRoutine.Stop();
  for (Cuttable* cuttable : CuttablesController::Cuttables()) {
    platform::Rigidbody* body = cuttable->CachedRigidbody();
    if (!body) continue;
    // Each body draws its own targets from the ranges, so pieces can settle differently. The
    // bodies are those alive at the call; a piece cut later gets no ramp from it.
    _changeDragRoutine =
        StartRoutine(DragRoutine(body, drag.Random(), angularDrag.Random(), curve, duration));
  }
}

// The body handle and the curve are taken by value because the routine runs on over later frames,
// when the caller's references may no longer be valid.
platform::Routine CuttingBoard::DragRoutine(platform::Handle<platform::Rigidbody> body,
                                            float targetDrag, float targetAngularDrag,
                                            platform::AnimationCurve curve, float duration) {
  platform::Rigidbody* start = body.Get();
  if (!start) co_return;
  const float startDrag = start->Drag();
  const float startAngularDrag = start->AngularDrag();
  float t = 0.0f;
  while (true) {
    // Written as a negation so that a duration of zero, below zero or NaN finishes on the first
    // step without dividing. With a duration of 0.5 and frames of 0.2, t goes 0, 0.2, 0.4, 0.6 and
    // the curve is read at 0, 0.4, 0.8 and exactly 1.
    const bool done = !(t < duration);
    const float a = curve.Evaluate(done ? 1.0f : t / duration);
    // Resolved again each frame, since the food can be destroyed during the ramp; the loop then
    // runs out without writing.
    if (platform::Rigidbody* b = body.Get()) {
      // Unclamped, so a curve that rises above 1 overshoots: from 1 to 3 at a curve value of 1.2
      // gives 3.4.
      b->SetDrag(platform::Mathf::LerpUnclamped(startDrag, targetDrag, a));
      b->SetAngularDrag(platform::Mathf::LerpUnclamped(startAngularDrag, targetAngularDrag, a));
    }
    if (done) co_return;
    co_await platform::WaitForNextFrame();
    t += platform::Time::DeltaTime();
  }
}

void CuttingBoard::UnloadCookedObjects(ITablewareContainer* target, Callback onFinishCallback) {
  (void)target;
  (void)onFinishCallback;  // the receiving utensil ends the hand-over by its trigger
  Level* level = CachedLevel();
  PlayerController* player = level ? level->PlayerController() : nullptr;
  // Receivers from the phase before must not react to the finger while it sweeps; the knife and
  // its mover are added at the end.
  if (player) player->RemoveAllListeners();

  // Stays null without an effect or a pool manager, which only turns the particles off: the food
  // is still woken.
  TemplatePool* pool = nullptr;
  if (platform::ParticleSystem* effect = unloadParticleSystem.Get()) {
    if (PoolManager* manager = PoolManager::Instance()) {
      pool = manager->GetTemplatePool(UNLOAD_PARTICLES_POOL, {&effect->GetGameObject()});
    }
  }
  for (Cuttable* cuttable : CuttablesController::Cuttables()) {
    platform::Rigidbody* body = cuttable->CachedRigidbody();
    if (!body) continue;
    body->WakeUp();
    // The setting is a fraction despite its name: with draws spread evenly from 0 to 1, the
    // default of 0.2 gives an effect to about one body in five.
    if (!pool || platform::Random::Value() > unloadParticlesPercent) continue;
    platform::GameObject* effect = pool->Pop(nullptr);
    if (!effect) continue;
    auto* particles = effect->GetComponent<platform::ParticleSystem>();
    if (!particles) continue;
    // An instance that comes back from the pool may already carry the component from an earlier
    // use, so it is added only when absent.
    if (!effect->GetComponent<ParticleSystemAutoDestroy>()) {
      effect->AddComponent<ParticleSystemAutoDestroy>();
    }
    effect->GetTransform().SetParent(&body->GetTransform(), false);
    // Parenting with false keeps the local values, so the world position is set afterwards to
    // place the effect on the body.
    effect->GetTransform().SetPosition(body->GetTransform().Position());
    particles->Play();
  }

  if (TriggerHandler* detect = DetectObjectsTriggerHandler()) {
    // Stops the effect once a piece leaves the detection trigger. It is found through the body's
    // children because it was parented there above; colliders without a body and kinematic bodies
    // are passed over.
    detect->OnContactExitEvent().Add(*this, [](TriggerHandler*, platform::Collider* leaving) {
      platform::Rigidbody* body = leaving ? leaving->AttachedRigidbody() : nullptr;
      if (!body || body->IsKinematic()) return;
      if (auto* particles = body->GetComponentInChildren<platform::ParticleSystem>()) {
        particles->Stop();
      }
    });
  }

  ::Knife* k = knife.Get();
  if (!k) return;
  k->SetKnifeBehaviorType(::Knife::KnifeBehaviorType::Clean);
  if (player) {
    // The knife and its mover are added through separate interfaces, one for pointer input and one
    // for the joystick, so the sweep needs both calls.
    player->AddListeners(std::vector<IInteractable*>{k});
    if (auto* mover = k->GetGameObject().GetComponentInChildren<MoverPosition>(true)) {
      player->AddListeners(std::vector<IJoystickInteractable*>{mover});
    }
  }
}
