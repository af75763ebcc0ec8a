/*
 * Turns a cut request into sliced pieces by passing state from contact callbacks to a frame loop
 * and then to a coroutine. Contacts fill the target list and raise a flag; Tick consumes the flag,
 * fixes the plane and starts the routine with its own copies of both. _canCut is the gate: it is
 * false from that Tick until FinishPass, so passes do not overlap. The target counter and the list
 * are changed and reset together, so the counter equals the list's size.
 */
#include "cutting/tirgger_cutter.h"

#include <algorithm>

#include "cutting/cuttable.h"
#include "game/level.h"
#include "platform/device/device.h"
#include "platform/events/test_reset.h"
#include "platform/math/random.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/clone_map.h"

using platform::Vector3;

namespace {

// A random horizontal unit vector (zero in the rare case the draw was vertical).
Vector3 RandomFlatDirection() {
  Vector3 d = platform::Random::OnUnitSphere();
  d.y = 0.0f;
  return d.Normalized();
}

void Push(platform::Rigidbody& body, const Vector3& impulse, float spread) {
  // The impulse acts 1.5 below the centre of mass and `spread` to a random side, so the body
  // tumbles as well as moves. With the centre at height 2 and spread 1, the point is at height
  // 0.5, one unit off the axis.
  const Vector3 point =
      body.WorldCenterOfMass() - Vector3(0.0f, 1.5f, 0.0f) + RandomFlatDirection() * spread;
  body.AddForceAtPosition(impulse, point, platform::ForceMode::kImpulse);
}

}  // namespace

platform::Event<TirggerCutter*>& TirggerCutter::OnCut() {
  static platform::Event<TirggerCutter*> event;
  static const bool hooked = [] {
    platform::RegisterTestReset([] { event.RemoveAll(); });
    return true;
  }();
  (void)hooked;
  return event;
}

// Flags, targets, the stored callback and onCutObject's listeners start at their defaults, so a
// copy taken during a pass is not stuck as busy.
TirggerCutter::TirggerCutter(const TirggerCutter& other)
    : platform::Component(other), collider(other.collider), maxTargets(other.maxTargets) {}

void TirggerCutter::RemapReferences(const platform::CloneMap& map) { map.RemapInPlace(collider); }

void TirggerCutter::OnCreate() {
  SetBoxActive(false);
  _cachedLevel = FindLevel();
}

void TirggerCutter::OnRemove() { onCutObject.RemoveAll(); }

void TirggerCutter::SetBoxActive(bool active) {
  if (platform::Collider* box = collider.Get()) box->SetEnabled(active);
}

bool TirggerCutter::IsArmed() const {
  const platform::Collider* box = collider.Get();
  return box && box->Enabled();
}

// The cached handle yields null once the level is destroyed, and the search then runs again,
// parents first. The result may be null; CutObject then leaves the pieces' parents alone.
Level* TirggerCutter::FindLevel() {
  if (Level* level = _cachedLevel.Get()) return level;
  Level* level = GetComponentInParent<Level>(true);
  if (!level) level = platform::GameObject::FindFirstObjectOfType<Level>();
  _cachedLevel = level;
  return level;
}

void TirggerCutter::Cut(float force, float maxDistance, CutFinishCallback onCutFinishCallback) {
  (void)maxDistance;
  // Pushes read this member when they happen, so a request made during a pass also changes the
  // force of that pass's remaining pushes.
  _cutForce = force;
  SetBoxActive(true);
  _onCutFinishCallback = std::move(onCutFinishCallback);
}

// _canCut and the callback stay as they are: a running pass works on its own copy of the targets
// and still reports at its end.
void TirggerCutter::Disarm() {
  SetBoxActive(false);
  _isCut = false;
  cut = false;
  _cuttableList.clear();
  _targetCounter = 0;
}

void TirggerCutter::OnContactEnter(platform::Collider* other) {
  if (!other || _targetCounter >= maxTargets) return;
  Cuttable* cuttable = other->GetGameObject().GetComponent<Cuttable>();
  if (!cuttable || !cuttable->CanBeCutted()) return;
  const bool known =
      std::any_of(_cuttableList.begin(), _cuttableList.end(),
                  [cuttable](const platform::Handle<Cuttable>& h) { return h.Get() == cuttable; });
  if (known) return;  // another collider of an object already collected
  ++_targetCounter;
  _cuttableList.emplace_back(cuttable);
  _isCut = true;
}

void TirggerCutter::OnContactStay(platform::Collider* other) {
  (void)other;
  if (!_isCut) return;
  // Cleared at once, so further stay reports for the same request do nothing. The cutting itself
  // is left to Tick.
  _isCut = false;
  SetBoxActive(false);
  cut = true;
}

void TirggerCutter::Tick() {
  // A cut flagged during a pass stays pending here until FinishPass sets _canCut again.
  if (!cut || !_canCut) return;
  _canCut = false;
  cut = false;
  const platform::Collider* box = collider.Get();
  const platform::Transform& t = box ? box->GetTransform() : GetTransform();
  const float r = platform::Random::Range(0.0f, 0.2f);
  // The tilt is at most about 11 degrees: with r = 0.2 the normal is (0.2, 0, 1) in the blade's
  // axes, normalised to roughly (0.196, 0, 0.981).
  const Vector3 n = (t.Forward() + t.Right() * r).Normalized();
  _cutPlane = platform::Plane(n, t.Position());
  StartRoutine(CutObjects(_cutPlane, _cuttableList));
}

platform::Routine TirggerCutter::CutObjects(platform::Plane plane,
                                            std::vector<platform::Handle<Cuttable>> targets) {
  // Held weakly: the pass spans frames and pieces may be destroyed meanwhile.
  std::vector<platform::Handle<Cuttable>> pieces;
  int count = 0;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    // The wait comes before the handle is resolved, so no raw target pointer is kept across
    // frames. The first target has no wait: three targets take three frames.
    if (i > 0) co_await platform::WaitForNextFrame();
    Cuttable* target = targets[i].Get();
    if (!target) continue;  // destroyed before its turn (by another cut): no push
    std::vector<Cuttable*> made;
    if (count < maxTargets && CutObject(plane, target, made)) {
      ++count;
      pieces.insert(pieces.end(), made.begin(), made.end());
      continue;
    }
    if (platform::Rigidbody* body = target->CachedRigidbody()) {
      // An uncut target goes away from the plane: on the normal's side it is pushed along the
      // normal, otherwise against it.
      const float side = plane.GetSide(target->Center()) ? 1.0f : -1.0f;
      Push(*body, plane.normal * side * _cutForce, 1.0f);
    }
  }
  std::vector<Cuttable*> live;
  for (const platform::Handle<Cuttable>& piece : pieces) {
    if (Cuttable* p = piece.Get()) live.push_back(p);
  }
  FinishPass(live, count);
}

void TirggerCutter::FinishPass(const std::vector<Cuttable*>& pieces, int count) {
  if (count > 0) {
    OnCut().Raise(this);
    onCutObject.Raise();
    platform::Device::Get().HapticLightTap();
  }
  if (_onCutFinishCallback) {
    // The callback may call Cut(), which replaces the stored function; calling a copy keeps the
    // running one alive. _canCut is still false here, so such a call only arms the box.
    CutFinishCallback callback = _onCutFinishCallback;
    callback(count > 0, pieces);
  }
  _cuttableList.clear();
  _canCut = true;
  _targetCounter = 0;
}

// `pieces` should come in empty, because everything in it is pushed and re-parented. The sign
// flips even for a piece without a body, so directions follow the position in the list.
bool TirggerCutter::CutObject(const platform::Plane& plane, Cuttable* cuttable,
                              std::vector<Cuttable*>& pieces) {
  if (!cuttable || !cuttable->TryCut(plane, pieces)) return false;
  Level* level = FindLevel();
  float sign = 1.0f;
  for (Cuttable* piece : pieces) {
    if (platform::Rigidbody* body = piece->CachedRigidbody()) {
      Push(*body, plane.normal * sign * _cutForce, 1.5f);
    }
    sign = -sign;
    if (level) piece->GetTransform().SetParent(&level->GetTransform(), true);
  }
  return true;
}
