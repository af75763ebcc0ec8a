/*
 * Carries food bodies, takes them over from another utensil and moves itself along timed paths.
 * Food comes in through PutCookedObjectsInside or, by way of trigger contacts, through TryAdopt;
 * both fill _objects. In a hand-over the receiving side runs everything: it adopts what enters its
 * own trigger and strikes bodies off the giving list as they leave the other one. Moves work on an
 * anchor: SetAnchor picks the transform, StartMove reads its pose, and MoveRoutine places the root
 * each frame so that the anchor follows the path.
 */
#include "game/tableware_container.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "foundation/util/bezier.h"
#include "foundation/util/contact_handlers.h"
#include "game/level.h"
#include "game/live_cuttables.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/timers.h"
#include "platform/time/time.h"

using platform::Collider;
using platform::Handle;
using platform::Quaternion;
using platform::Rigidbody;
using platform::Transform;
using platform::Vector3;

// The handles copied here still point at the source's objects until RemapReferences has run. A new
// design field needs a line here, and a handle field needs one there as well.
TablewareContainer::TablewareContainer(const TablewareContainer& other)
    : platform::Component(other),
      tablewareContainerStateInfo(other.tablewareContainerStateInfo),
      defaultTransform(other.defaultTransform),
      unloadTransform(other.unloadTransform),
      objectParentTransform(other.objectParentTransform),
      unloadContainerTransform(other.unloadContainerTransform),
      cameraTranslateSettings(other.cameraTranslateSettings),
      unloadCameraTransform(other.unloadCameraTransform),
      defaultCameraTransform(other.defaultCameraTransform),
      detectObjectsTriggerHandler(other.detectObjectsTriggerHandler),
      removeOffset(other.removeOffset),
      removeTranslateSettings(other.removeTranslateSettings) {}

void TablewareContainer::RemapReferences(const platform::CloneMap& map) {
  for (TablewareContainerStateInfo& info : tablewareContainerStateInfo) {
    map.RemapInPlace(info.activateObjects);
  }
  map.RemapInPlace(defaultTransform);
  map.RemapInPlace(unloadTransform);
  map.RemapInPlace(objectParentTransform);
  map.RemapInPlace(unloadContainerTransform);
  map.RemapInPlace(unloadCameraTransform);
  map.RemapInPlace(defaultCameraTransform);
  map.RemapInPlace(detectObjectsTriggerHandler);
}

// ---- anchor and pose ----

void TablewareContainer::SetAnchor(TransformType transformType) {
  switch (transformType) {
    case TransformType::Unload:
      _anchorTransform = unloadTransform;
      break;
    case TransformType::Default:
      _anchorTransform = defaultTransform;
      break;
    case TransformType::Current:
      _anchorTransform = &GetTransform();
      break;
  }
}

Transform* TablewareContainer::Anchor() const {
  if (Transform* anchor = _anchorTransform.Get()) return anchor;
  return &GetTransform();  // a utensil without design anchors moves by its own transform
}

Vector3 TablewareContainer::Position() const { return Anchor()->Position(); }

// Moves the root so that the anchor lands on the given position. With the root at x = 2 and the
// anchor below it at x = 3, a target of 10 puts the root at 10 + (2 - 3) = 9 and so the anchor at
// 10.
void TablewareContainer::SetPosition(const Vector3& position) {
  Transform& self = GetTransform();
  self.SetPosition(position + (self.Position() - Anchor()->Position()));
}

Quaternion TablewareContainer::Rotation() const { return Anchor()->Rotation(); }

// Gives the root the turn that brings the anchor to the given rotation. About one axis, with the
// root at 30 degrees, the anchor at 50 and a target of 90, the root turns by 40 to 70 and the
// anchor, still 20 ahead, reaches 90.
void TablewareContainer::SetRotation(const Quaternion& rotation) {
  Transform& self = GetTransform();
  // Normalised: repeated moves must not let rounding shrink the rotation.
  self.SetRotation(Quaternion::Normalize(rotation * Quaternion::Inverse(Anchor()->Rotation()) *
                                         self.Rotation()));
}

// ---- look-ups ----

TriggerHandler* TablewareContainer::DetectObjectsTriggerHandler() const {
  return detectObjectsTriggerHandler.Get();
}

std::vector<Collider*> TablewareContainer::ContainerColliders() const {
  std::vector<Collider*> out;
  for (const Handle<Collider>& c : _containerColliders) {
    if (Collider* live = c.Get()) out.push_back(live);
  }
  return out;
}

Transform* TablewareContainer::CurrentTransform() const { return &GetTransform(); }

std::vector<Rigidbody*> TablewareContainer::CookedObjects() const {
  std::vector<Rigidbody*> out;
  for (const Handle<Rigidbody>& b : _objects) {
    if (Rigidbody* live = b.Get()) out.push_back(live);
  }
  return out;
}

Level* TablewareContainer::CachedLevel() const { return _cachedLevel.Get(); }

void TablewareContainer::SetLevel(Level* level) { _cachedLevel = level; }

bool TablewareContainer::Holds(const Rigidbody* body) const {
  // A handle to a destroyed body gives null, so a null argument would match it without this check.
  if (!body) return false;
  return std::any_of(_objects.begin(), _objects.end(),
                     [body](const Handle<Rigidbody>& b) { return b.Get() == body; });
}

// ---- state and contents ----

void TablewareContainer::SetParent(Transform* parent) { GetTransform().SetParent(parent, true); }

// All parts go off before any goes on, because an object may be listed under two states: in a
// single pass a later entry could switch off what the matching one had just switched on. The state
// is stored first, so listeners of onActiveEvent already read the new one. Only the first entry
// for the state is used.
void TablewareContainer::SetState(TablewareContainerState state) {
  _currentContainerState = state;
  for (const TablewareContainerStateInfo& info : tablewareContainerStateInfo) {
    for (const Handle<platform::GameObject>& o : info.activateObjects) {
      if (platform::GameObject* live = o.Get()) live->SetActive(false);
    }
  }
  for (TablewareContainerStateInfo& info : tablewareContainerStateInfo) {
    if (info.state != state) continue;
    for (const Handle<platform::GameObject>& o : info.activateObjects) {
      if (platform::GameObject* live = o.Get()) live->SetActive(true);
    }
    info.onActiveEvent.Raise();
    break;
  }
}

// Takes kinematic bodies too, unlike TryAdopt. The list grows inside the loop, so a body given
// twice is added once. Without a parent transform the body is held but keeps its place in the
// scene tree.
void TablewareContainer::PutCookedObjectsInside(const std::vector<Rigidbody*>& bodies) {
  Transform* parent = objectParentTransform.Get();
  for (Rigidbody* body : bodies) {
    if (!body || body->IsDestroyed() || Holds(body)) continue;
    _objects.emplace_back(body);
    if (parent) body->GetTransform().SetParent(parent, true);
  }
}

void TablewareContainer::RemoveCookedObjects() { _objects.clear(); }

bool TablewareContainer::TryAdopt(Rigidbody* body) {
  if (!body || body->IsDestroyed() || body->IsKinematic() || Holds(body)) return false;
  if (Transform* parent = objectParentTransform.Get()) body->GetTransform().SetParent(parent, true);
  _objects.emplace_back(body);
  return true;
}

// RemoveAll also drops listeners that a receiving utensil has put on this trigger, so a call
// during a hand-over leaves its end to the unload callback or the per-step watch.
void TablewareContainer::RemoveTriggerEventsListeners() {
  if (TriggerHandler* trigger = detectObjectsTriggerHandler.Get()) {
    trigger->OnContactEnterEvent().RemoveAll();
    trigger->OnContactExitEvent().RemoveAll();
  }
}

void TablewareContainer::IgnoreCollisionForAllCookedObjects(bool ignore) {
  const std::vector<Collider*> own = ContainerColliders();
  for (const LiveCuttable& cuttable : LiveCuttables::List()) {
    if (Holds(cuttable.body)) continue;
    for (Collider* c : own) {
      // Food that is part of the utensil itself (the pan's pie) is not paired with itself.
      if (c != cuttable.collider) platform::Physics::IgnoreCollision(c, cuttable.collider, ignore);
    }
  }
}

// Gathers loose food lying in the trigger: it is switched on for two physics steps, and each loose
// body that enters is adopted. Without a trigger the callback still comes after those two steps,
// so the caller goes on either way.
void TablewareContainer::PutCookedObjectsInsideTrigger(Callback onFinishCallback) {
  TriggerHandler* trigger = detectObjectsTriggerHandler.Get();
  if (trigger) {
    // Added before the object goes active, so a contact reported on activation is not missed.
    trigger->OnContactEnterEvent().Add(*this, [this](TriggerHandler*, Collider* other) {
      if (other) TryAdopt(other->AttachedRigidbody());
    });
    trigger->GetGameObject().SetActive(true);
  } else {
    platform::LogWarning(GetGameObject().Name(), ": utensil has no detect trigger to gather food");
  }
  auto steps = std::make_shared<int>(0);
  _triggerWait = platform::Timers::EveryPhysicsStep(
      this, [this, steps, callback = std::move(onFinishCallback)]() mutable {
        // The first step counts 1 and waits; the second counts 2 and ends the gathering. The
        // counter is shared so that copies of the closure count together.
        if (++*steps < 2) return;
        if (TriggerHandler* t = detectObjectsTriggerHandler.Get()) {
          t->OnContactEnterEvent().RemoveAll();
          t->GetGameObject().SetActive(false);
        }
        _triggerWait.Dispose();
        if (callback) {
          Callback done = std::move(callback);
          done();
        }
      });
}

// ---- the hand-over, receiving side ----

namespace {

struct HandOver {
  bool unloaded = false;
  ITablewareContainer::Callback callback;
  Handle<TriggerHandler> otherTrigger;
  std::vector<Handle<Collider>> otherColliders;
  // The giving utensil's own list when it is a TablewareContainer, else a copy of it.
  std::vector<Handle<Rigidbody>>* otherList = nullptr;
  Handle<platform::Component> otherOwner;
  std::vector<Handle<Rigidbody>> copiedList;
  // Colliders seen leaving the giving utensil's trigger (and not back in it since).
  std::vector<Handle<Collider>> left;

  // otherList points into the giving utensil, so it may be used only while that one lives.
  // Afterwards the copy serves, which keeps the watch and the listeners from following a dangling
  // pointer.
  std::vector<Handle<Rigidbody>>* List() {
    if (otherList && otherOwner.IsAlive()) return otherList;
    return &copiedList;
  }

  // The argument must not be null: a destroyed collider's handle also gives null and would match.
  bool HasLeft(const Collider* c) const {
    return std::any_of(left.begin(), left.end(),
                       [c](const Handle<Collider>& l) { return l.Get() == c; });
  }

  // From now on the giving utensil lets the piece through.
  void IgnoreGiving(Collider* piece) const {
    for (const Handle<Collider>& c : otherColliders) {
      if (Collider* live = c.Get(); live && live != piece) {
        platform::Physics::IgnoreCollision(live, piece, true);
      }
    }
  }
};

}  // namespace

void TablewareContainer::PutObjectsFromTablewareContainer(ITablewareContainer* other,
                                                          Callback onFinishCallback) {
  if (!other) {
    platform::LogError(GetGameObject().Name(), ": hand-over without a giving utensil");
    if (onFinishCallback) onFinishCallback();
    return;
  }
  other->SetState(TablewareContainerState::Unloading);
  SetState(TablewareContainerState::Loading);

  auto state = std::make_shared<HandOver>();
  state->callback = std::move(onFinishCallback);
  state->otherTrigger = other->DetectObjectsTriggerHandler();
  for (Collider* c : other->ContainerColliders()) state->otherColliders.emplace_back(c);
  // Sharing the list itself means that a body erased here is dropped by the giving utensil too.
  // For another kind of utensil only the copy shrinks.
  if (auto* giving = dynamic_cast<TablewareContainer*>(other)) {
    state->otherList = &giving->_objects;
    state->otherOwner = giving;
  } else {
    for (Rigidbody* b : other->CookedObjects()) state->copiedList.emplace_back(b);
  }

  Handle<TablewareContainer> self(this);
  // Three paths end here: the last body leaving the trigger, the last body destroyed, and the
  // unload callback. The flag lets only the first through. The listener on this utensil's own
  // trigger stays, so food that lands later can still be adopted.
  auto finish = [self, state] {
    if (state->unloaded) return;
    state->unloaded = true;
    if (TriggerHandler* t = state->otherTrigger.Get()) t->OnContactExitEvent().RemoveAll();
    if (TablewareContainer* receiving = self.Get()) receiving->_handOverWatch.Dispose();
    if (!self.IsAlive()) return;  // the receiving stage went with its level
    if (state->callback) {
      Callback done = std::move(state->callback);
      done();
    }
  };

  if (TriggerHandler* own = detectObjectsTriggerHandler.Get()) {
    own->GetGameObject().SetActive(true);
    // A piece can enter here before or after it leaves the giving trigger. If it left first, it is
    // in the left list and its collision is switched off now; if it entered first, it is held, and
    // the exit listener switches it off.
    own->OnContactEnterEvent().Add(*this, [this, state](TriggerHandler*, Collider* entering) {
      if (!entering || !TryAdopt(entering->AttachedRigidbody())) return;
      // This trigger may reach into the giving utensil: a piece still lying on it would drop
      // through it wherever it is, beside this utensil too. It is let through once it is off.
      if (state->HasLeft(entering)) state->IgnoreGiving(entering);
    });
  } else {
    platform::LogWarning(GetGameObject().Name(), ": utensil has no detect trigger to receive food");
  }

  if (TriggerHandler* giving = state->otherTrigger.Get()) {
    giving->GetGameObject().SetActive(true);
    giving->OnContactEnterEvent().Add(*this, [this, state](TriggerHandler*, Collider* entering) {
      // A collider that falls back in no longer counts as having left, so entering this utensil's
      // trigger alone does not let it through.
      std::erase_if(state->left, [entering](const Handle<Collider>& l) {
        return !l.IsAlive() || l.Get() == entering;
      });
      // Loose food that lies in the giving utensil (it was in the air when that one gathered,
      // or fell back onto it) is waited for like the food it holds.
      Rigidbody* body = entering ? entering->AttachedRigidbody() : nullptr;
      if (state->unloaded || !body || body->IsKinematic() || Holds(body)) return;
      std::vector<Handle<Rigidbody>>* list = state->List();
      if (std::none_of(list->begin(), list->end(),
                       [body](const Handle<Rigidbody>& b) { return b.Get() == body; })) {
        list->emplace_back(body);
      }
    });
    giving->OnContactExitEvent().Add(
        *this, [this, state, finish](TriggerHandler*, Collider* leaving) {
          Rigidbody* body = leaving ? leaving->AttachedRigidbody() : nullptr;
          if (!body || body->IsKinematic()) return;
          if (Holds(body)) {
            state->IgnoreGiving(leaving);
          } else if (!state->HasLeft(leaving)) {
            state->left.emplace_back(leaving);
          }
          std::vector<Handle<Rigidbody>>* list = state->List();
          auto it = std::find_if(list->begin(), list->end(),
                                 [body](const Handle<Rigidbody>& b) { return b.Get() == body; });
          if (it == list->end()) return;
          list->erase(it);
          // Destroyed bodies must not hold up the end. With two listed, one destroyed and one
          // leaving, the erase above leaves 1, this leaves 0, and the hand-over finishes.
          std::erase_if(*list, [](const Handle<Rigidbody>& b) { return !b.IsAlive(); });
          if (list->empty()) finish();
          if (!Holds(body)) {
            // Food that fell beside the utensil stays in the level and goes with it.
            Level* level = _cachedLevel.Get();
            body->GetTransform().SetParent(level ? &level->GetTransform() : nullptr, true);
          }
        });
  }

  // A held body destroyed on the way sends no exit: it counts as having left.
  _handOverWatch = platform::Timers::EveryPhysicsStep(this, [state, finish] {
    std::vector<Handle<Rigidbody>>* list = state->List();
    const std::size_t before = list->size();
    std::erase_if(*list, [](const Handle<Rigidbody>& b) { return !b.IsAlive(); });
    if (list->size() < before && list->empty()) finish();
  });

  // Started last: by now the listeners and the watch are in place, so food that leaves at once is
  // noticed, and a callback that comes within the call finds a watch to dispose.
  other->UnloadCookedObjects(this, [finish] { finish(); });
}

// ---- timed moves ----

void TablewareContainer::TranslateTo(const Transform* toTransform, TransformType transformType,
                                     const TranslateSettings& settings, Callback onFinishCallback) {
  if (!toTransform) {
    platform::LogWarning(GetGameObject().Name(), ": utensil move without a target");
    // A move under way is cancelled even though no new one starts, and the anchor stays as it was.
    _moveRoutine.Stop();
    if (onFinishCallback) onFinishCallback();
    return;
  }
  MovePlan plan;
  plan.kind = MoveKind::kToTransform;
  // The pose is read once, so a target that moves later is not followed.
  plan.targetPosition = toTransform->Position();
  plan.targetRotation = toTransform->Rotation();
  StartMove(std::move(plan), transformType, settings, std::move(onFinishCallback));
}

void TablewareContainer::TranslateTo(const Vector3& toPosition, TransformType transformType,
                                     const TranslateSettings& settings, Callback onFinishCallback) {
  MovePlan plan;
  plan.kind = MoveKind::kToPosition;
  plan.targetPosition = toPosition;
  StartMove(std::move(plan), transformType, settings, std::move(onFinishCallback));
}

// Null entries are dropped first, and the count of the rest picks the path. Together with the
// start, two transforms give a curve of three points and three give one of four.
void TablewareContainer::TranslateTo(const std::vector<const Transform*>& transitionTransforms,
                                     TransformType transformType, const TranslateSettings& settings,
                                     Callback onFinishCallback) {
  std::vector<const Transform*> live;
  for (const Transform* t : transitionTransforms) {
    if (t) live.push_back(t);
  }
  if (live.empty()) {
    _moveRoutine.Stop();
    if (onFinishCallback) onFinishCallback();
    return;
  }
  if (live.size() == 1) {
    TranslateTo(live.front(), transformType, settings, std::move(onFinishCallback));
    return;
  }
  MovePlan plan;
  plan.kind = MoveKind::kAlongCurve;
  for (std::size_t i = 0; i < live.size() && i < 3; ++i) {
    plan.waypoints.push_back(live[i]->Position());
  }
  plan.targetRotation = live.back()->Rotation();
  StartMove(std::move(plan), transformType, settings, std::move(onFinishCallback));
}

void TablewareContainer::StartMove(MovePlan plan, TransformType transformType,
                                   const TranslateSettings& settings, Callback onFinishCallback) {
  _moveRoutine.Stop();
  // Must come before the two reads below, which ask the anchor for its pose.
  SetAnchor(transformType);
  const Vector3 startPosition = Position();
  const Quaternion startRotation = Rotation();
  // Say this move is number 4 and its callback starts number 5 within StartRoutine. Back here 4 no
  // longer matches 5, so the newer handle is kept and a later Stop reaches the right move.
  const unsigned generation = ++_moveGeneration;
  platform::RoutineHandle handle = StartRoutine(MoveRoutine(
      std::move(plan), startPosition, startRotation, settings, std::move(onFinishCallback)));
  // A move that ended in its first step may have started the next one from its callback.
  if (generation == _moveGeneration) _moveRoutine = handle;
}

// Parameters are taken by value because the routine outlives the call. Time is added before the
// test: with a duration of 0.5 and frames of 0.2 the curve is read at 0.4, at 0.8 and then at 1. A
// duration of 0 goes straight to the end and never divides.
platform::Routine TablewareContainer::MoveRoutine(MovePlan plan, Vector3 startPosition,
                                                  Quaternion startRotation,
                                                  TranslateSettings settings,
                                                  Callback onFinishCallback) {
  float timer = 0.0f;
  while (true) {
    timer += platform::Time::DeltaTime();
    if (timer < settings.duration) {
      ApplyMove(plan, startPosition, startRotation,
                settings.curve.Evaluate(timer / settings.duration));
      co_await platform::WaitForNextFrame();
      continue;
    }
    ApplyMove(plan, startPosition, startRotation, settings.curve.Evaluate(1.0f));
    // Reset before the callback, since that may start a move with an anchor of its own.
    SetAnchor(TransformType::Default);
    if (onFinishCallback) onFinishCallback();
    co_return;
  }
}

void TablewareContainer::ApplyMove(const MovePlan& plan, const Vector3& startPosition,
                                   const Quaternion& startRotation, float a) {
  switch (plan.kind) {
    case MoveKind::kToTransform:
      // Rotation first: turning the root moves an off-centre anchor, the position then puts the
      // anchor exactly on the path.
      SetRotation(Quaternion::Lerp(startRotation, plan.targetRotation, a));
      SetPosition(Vector3::Lerp(startPosition, plan.targetPosition, a));
      break;
    case MoveKind::kToPosition:
      // Only the position is set, so the utensil keeps its rotation on this kind of move.
      SetPosition(Vector3::Lerp(startPosition, plan.targetPosition, a));
      break;
    case MoveKind::kAlongCurve: {
      const std::vector<Vector3>& w = plan.waypoints;
      const Vector3 point = w.size() >= 3 ? Bezier::GetPoint(startPosition, w[0], w[1], w[2], a)
                                          : Bezier::GetPoint(startPosition, w[0], w[1], a);
      SetRotation(Quaternion::Lerp(startRotation, plan.targetRotation, a));
      SetPosition(point);
      break;
    }
  }
}

// ---- life cycle ----

void TablewareContainer::OnCreate() {
  _anchorTransform = defaultTransform;
  SetState(TablewareContainerState::Loading);
  _containerColliders.clear();
  for (Collider* c : GetGameObject().GetComponentsInChildren<Collider>(true)) {
    _containerColliders.emplace_back(c);
  }
  // The stage hands the level over at initialisation; until then the utensil's own parents.
  if (!_cachedLevel) _cachedLevel = GetComponentInParent<Level>(true);
}

void TablewareContainer::OnRemove() { RemoveTriggerEventsListeners(); }
