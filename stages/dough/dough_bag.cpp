/*
 * Pours a counted supply of dough drops while a press lasts and lets the bag follow the finger.
 * SetDropsCount fills the bag, StartInteract enables the mover, and PointerDown starts a repeating
 * timer whose DropTick spends one drop, updates the progress and casts a ray to place a clone.
 * PointerUp stops the timer, while StopInteract also clears away the drops made. Separately, a
 * routine slides the bag to its finishing place and then calls back.
 */
#include "stages/dough/dough_bag.h"

#include "game/level.h"
#include "game/mover.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/scene/timers.h"
#include "platform/time/time.h"
#include "stages/dough/dough_drop.h"

using platform::Vector3;

// The count, progress, timer, made drops and subscribers start fresh in a clone. The copied
// handles still point at the source's objects until RemapReferences redirects them.
DoughBag::DoughBag(const DoughBag& other)
    : Component(other),
      dropsTransform(other.dropsTransform),
      dropsParticleSystem(other.dropsParticleSystem),
      spawnDropsDelay(other.spawnDropsDelay),
      dropTemplate(other.dropTemplate),
      finishBagTransform(other.finishBagTransform),
      showBagMoveVelocity(other.showBagMoveVelocity),
      showBagMoveAnimationCurve(other.showBagMoveAnimationCurve) {}

void DoughBag::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(dropsTransform);
  map.RemapInPlace(dropsParticleSystem);
  map.RemapInPlace(dropTemplate);
  map.RemapInPlace(finishBagTransform);
}

void DoughBag::OnCreate() {
  _mover = GetGameObject().GetComponent<MoverBase>();
  // The mover stays off until StartInteract, so the bag cannot be dragged before its turn.
  if (MoverBase* mover = _mover.Get()) mover->SetEnable(false);
  Level* level = GetComponentInParent<Level>(true);
  _cachedLevel = level ? level : platform::GameObject::FindFirstObjectOfType<Level>();
  _progress.SetValue(0.0f);
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(spawnDropsDelay > 0.0f)) {
    platform::LogError(GetGameObject().Name(), ": drop period ", spawnDropsDelay,
                       " is not above 0; using 0.1 s");
    spawnDropsDelay = 0.1f;
  }
  if (!(showBagMoveVelocity > 0.0f)) {
    // A zero speed would make the bag's move last forever.
    platform::LogError(GetGameObject().Name(), ": bag speed ", showBagMoveVelocity,
                       " is not above 0; the bag is placed at once");
  }
}

IMover* DoughBag::Mover() const { return _mover.Get(); }

void DoughBag::SetDropsCount(int count) {
  _currentDropsCount = count;
  _maxDropsCount = count;
  _progress.SetValue(0.0f);
}

void DoughBag::StartInteract() {
  if (MoverBase* mover = _mover.Get()) mover->SetEnable(true);
}

void DoughBag::StopInteract() {
  StopDrop();
  // A drop may have been destroyed elsewhere, in which case its handle yields null and is skipped.
  for (const platform::Handle<DoughDrop>& drop : _doughDrops) {
    if (DoughDrop* live = drop.Get()) platform::Destroy(&live->GetGameObject());
  }
  _doughDrops.clear();
  if (MoverBase* mover = _mover.Get()) mover->SetEnable(false);
}

void DoughBag::PointerDown(const Vector3& position) {
  StartDrop();
  if (MoverBase* mover = _mover.Get()) mover->PointerDown(position);
}

void DoughBag::Drag(const Vector3& position) {
  if (MoverBase* mover = _mover.Get()) mover->Drag(position);
}

void DoughBag::PointerUp(const Vector3& position) {
  StopDrop();
  if (MoverBase* mover = _mover.Get()) mover->PointerUp(position);
}

void DoughBag::StartDrop() {
  if (platform::ParticleSystem* effect = dropsParticleSystem.Get()) effect->Play();
  _cakePanLayer = platform::LayerMask::NameToLayer(CAKE_PAN_LAYER);
  // Ends a timer left over from a press without a release, so two timers never spend drops
  // together.
  _spawnDropsDisposable.Dispose();
  _spawnDropsDisposable = platform::Timers::Repeat(this, spawnDropsDelay, [this] { DropTick(); });
}

void DoughBag::StopDrop() {
  if (platform::ParticleSystem* effect = dropsParticleSystem.Get()) effect->Stop();
  _spawnDropsDisposable.Dispose();
}

// With 100 drops, the 25th tick leaves 75 and sets progress to 1 - 75 / 100 = 0.25. The early
// return keeps a bag filled with 0 from ever dividing by zero, and makes ticks after the last drop
// harmless.
void DoughBag::DropTick() {
  if (_currentDropsCount <= 0) return;
  --_currentDropsCount;
  _progress.SetValue(1.0f -
                     static_cast<float>(_currentDropsCount) / static_cast<float>(_maxDropsCount));
  const platform::Transform* origin = dropsTransform.Get();
  const DoughDrop* templ = dropTemplate.Get();
  platform::RaycastHit hit;
  // The layer check comes first because shifting by a negative layer number is undefined.
  if (origin && templ && _cakePanLayer >= 0 &&
      platform::Physics::Raycast(platform::Ray(origin->Position(), Vector3(0, -1, 0)), hit,
                                 platform::Physics::INFINITE_DISTANCE, 1 << _cakePanLayer)) {
    const platform::Vector2 c = platform::Random::InsideUnitCircle();
    const Vector3 at = hit.point + Vector3(c.x * DROP_SPREAD, DROP_HEIGHT, c.y * DROP_SPREAD);
    Level* level = _cachedLevel.Get();
    platform::GameObject* drop = platform::Instantiate(
        templ->GetGameObject(), at, origin->Rotation(), level ? &level->GetTransform() : nullptr);
    if (DoughDrop* made = drop ? drop->GetComponent<DoughDrop>() : nullptr) {
      _doughDrops.emplace_back(made);
    }
  }
  if (_currentDropsCount <= 0) {
    // Listeners are dropped after the one call, so whoever refills the bag has to subscribe again.
    onBecomeEmpty.Raise();
    onBecomeEmpty.RemoveAll();
  }
}

void DoughBag::MoveBagToDoughSpace(Callback onFinishCallback) {
  _moveBagRoutine.Stop();
  const platform::Transform* finish = finishBagTransform.Get();
  if (!finish) {
    if (onFinishCallback) onFinishCallback();
    return;
  }
  // The curve and callback are passed by value, so the coroutine holds its own copies across
  // frames.
  _moveBagRoutine =
      StartRoutine(MoveBagRoutine(&GetTransform(), finish->Position(), showBagMoveVelocity,
                                  showBagMoveAnimationCurve, std::move(onFinishCallback)));
}

platform::Routine DoughBag::MoveBagRoutine(platform::Transform* bag, Vector3 end, float velocity,
                                           platform::AnimationCurve curve,
                                           Callback onFinishCallback) {
  const Vector3 start = bag->Position();
  // A distance of 10 at speed 5 takes 2 s. A speed of 0 gives duration 0, which skips the loop and
  // its division and goes straight to the end position.
  const float duration = velocity > 0.0f ? Vector3::Distance(start, end) / velocity : 0.0f;
  float timer = 0.0f;
  while (timer < duration) {
    bag->SetPosition(Vector3::LerpUnclamped(start, end, curve.Evaluate(timer / duration)));
    co_await platform::WaitForNextFrame();
    timer += platform::Time::DeltaTime();
  }
  // The last frame usually oversteps the duration, so the end of the curve is applied explicitly.
  bag->SetPosition(Vector3::LerpUnclamped(start, end, curve.Evaluate(1.0f)));
  if (onFinishCallback) onFinishCallback();
}
