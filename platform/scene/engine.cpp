/*
 * Runs the life of scene objects and components frame by frame. Step goes through first frames,
 * fixed physics steps, ticks, timers, routines, late ticks, destruction, scene loading, a second
 * destruction phase and list compaction, in that order. A destroy request marks and queues its
 * target, whose memory stays until the destruction phase. Component steps may create or destroy
 * things while the lists are being walked, so loops go by index, removal nulls an entry, and
 * Compact closes the gaps later. Engine owns one World and forwards to it.
 */
#include "platform/scene/engine.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/log/log.h"
#include "platform/scene/physics_world.h"
#include "platform/scene/world.h"

namespace platform {

namespace detail {

namespace {
// The world built last. Each world remembers the one before it and puts it back on destruction, so
// nested worlds must end in reverse order of creation.
World* g_world = nullptr;
// Float frame deltas summed in double: allow for their rounding at deadlines.
constexpr double TIME_EPSILON = 1e-6;
// End-of-frame destruction passes before giving up on steps that keep destroying.
constexpr int MAX_DESTRUCTION_PASSES = 64;

// Rethrows the exception in flight to read its text, so it may be called only from inside a catch
// block; elsewhere the bare throw would terminate the program.
std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Nulls the entry instead of erasing it, which keeps the other stored indices and any running loop
// valid. The index becomes -1, so a second call does nothing and a hole is counted once.
template <class T>
void NullEntry(std::vector<T*>& list, std::int32_t& index, std::size_t& holes) {
  if (index < 0) return;
  if (static_cast<std::size_t>(index) < list.size())
    list[static_cast<std::size_t>(index)] = nullptr;
  index = -1;
  ++holes;
}

// Counts the object and its whole subtree, inactive objects included.
void CountObjects(const GameObject& o, std::size_t& n) {
  ++n;
  const Transform& t = o.GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) CountObjects(t.GetChild(i)->GetGameObject(), n);
}
}  // namespace

World::World(Engine& engine, const EngineSettings& settings)
    : _engine(engine), _clock(settings.fixedDeltaTime, settings.maxDeltaTime) {
  _previous = g_world;
  g_world = this;
  _clock.MakeCurrent();
  _active = std::make_unique<Scene>("");
  _active->SetState(Scene::State::kLoaded);
  _persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  _persistent->SetState(Scene::State::kLoaded);
}

// Routines and timers go first so that none of them fires during teardown. Objects are then
// destroyed with their removal steps, in repeated passes because such a step may create new roots;
// the pass limit keeps this from going on forever.
World::~World() {
  _shuttingDown = true;
  for (auto& r : _routines) r->Stop();
  _routines.clear();
  _timers.clear();
  _physicsTimers.clear();
  _loads.clear();  // built scenes never ran a step: freed as they are
  for (int pass = 0; pass < MAX_DESTRUCTION_PASSES; ++pass) {
    DestroySceneObjects(*_active);
    DestroySceneObjects(*_persistent);
    RunDestructionPhase();
    if (_active->RootCount() == 0 && _persistent->RootCount() == 0) break;
  }
  // Removal steps may have started routines or timers of their own, so these are cleared again
  // before the scenes go.
  for (auto& r : _routines) r->Stop();
  _routines.clear();
  _timers.clear();
  _physicsTimers.clear();
  _active->ClearRoots();
  _persistent->ClearRoots();
  _active.reset();
  _persistent.reset();
  // Restored last: until here, removal steps and component destructors still find this world
  // through Current().
  g_world = _previous;
  if (_previous) _previous->_clock.MakeCurrent();
}

World* World::Current() { return g_world; }

// --- life cycle ------------------------------------------------------------------------------

void World::Awaken(GameObject& o) {
  // Objects in templates or in scenes still loading are not live, so their components stay
  // uncreated until the tree becomes part of a live scene.
  if (o.IsDestroyed() || !o._activeInHierarchy || !IsLive(o)) return;
  // The size is read again on each round, since OnCreate may add components to this same object;
  // those get their turn here unless they were created already.
  for (std::size_t i = 0; i < o._components.size(); ++i) {
    Component* c = o._components[i].get();
    if (!c->_created && !c->IsDestroyed()) Create(*c);
    // An OnCreate may have destroyed or deactivated the object; its other components and its
    // children then stay uncreated.
    if (o.IsDestroyed() || !o._activeInHierarchy) return;
  }
  auto& children = o._transform._children;
  for (std::size_t i = 0; i < children.size(); ++i) Awaken(*children[i]);
}

void World::Create(Component& c) {
  if (c._created || c.IsDestroyed()) return;
  // Set before OnCreate runs, so a nested activation triggered by that step cannot create the
  // component twice.
  c._created = true;
  c._world = this;
  // The mask decides which lists the component joins. A class overriding Tick and LateTick has 1 |
  // 2 = 3 and enters those two lists but not the physics one.
  c._steps = c.Steps();
  c._createdIndex = static_cast<std::int32_t>(_created.size());
  _created.push_back(&c);
  if (c._steps & STEP_TICK) {
    c._tickIndex = static_cast<std::int32_t>(_tick.size());
    _tick.push_back(&c);
  }
  if (c._steps & STEP_LATE_TICK) {
    c._lateTickIndex = static_cast<std::int32_t>(_lateTick.size());
    _lateTick.push_back(&c);
  }
  if (c._steps & STEP_PHYSICS_TICK) {
    c._physicsTickIndex = static_cast<std::int32_t>(_physicsTick.size());
    _physicsTick.push_back(&c);
  }
  // Copied first because OnCreate may destroy the component immediately; afterwards the id can be
  // checked without touching freed memory.
  const ObjectId id = c.Id();
  Guarded(c, "OnCreate", [&] { c.OnCreate(); });
  if (!EngineObject::IsAlive(id)) return;
  if (c._enabled && c._gameObject->_activeInHierarchy) ActivateComponent(c);
}

// Does nothing for a component that is already active, so callers need not check. The first
// activation also queues OnFirstFrame; one that happens in mid-frame may get it earlier, from
// RunList.
void World::ActivateComponent(Component& c) {
  if (c._activated || !c._created || c.IsDestroyed()) return;
  c._activated = true;
  const ObjectId id = c.Id();
  Guarded(c, "OnActivate", [&] { c.OnActivate(); });
  if (!EngineObject::IsAlive(id)) return;
  if (!c._firstFrameDone && !c._firstFramePending) {
    c._firstFramePending = true;
    _firstFrameQueue.push_back({&c, id});
  }
}

void World::DeactivateComponent(Component& c) {
  if (!c._activated) return;
  // Cleared before the call, so a step that disables its own component does not run OnDeactivate
  // again.
  c._activated = false;
  Guarded(c, "OnDeactivate", [&] { c.OnDeactivate(); });
}

// Writes the new active flags top down and records each object that changed. A child reads its
// parent's flag, so the parent's must be written before the recursion. With the parent switched
// off, a child whose own flag is on gets true && false = false. An unchanged object ends the
// descent, because nothing below it can have changed through it.
void World::CollectChanges(GameObject& o, std::vector<Changed>& out) {
  Transform* parent = o.GetTransform().Parent();
  bool parentActive = parent ? parent->GetGameObject().ActiveInHierarchy() : true;
  bool now = parentActive && o.ActiveSelf();
  if (now == o.ActiveInHierarchy()) return;
  out.push_back({&o, o.Id(), now});
  o._activeInHierarchy = now;
  Transform& t = o.GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i)
    CollectChanges(t.GetChild(i)->GetGameObject(), out);
}

// Works in two passes: first the flags of the whole subtree, then the steps, so that a step sees
// the final state of the hierarchy. A tree that is not live gets its flags only.
void World::RefreshHierarchy(GameObject& root) {
  std::vector<Changed> changed;
  CollectChanges(root, changed);
  if (changed.empty() || !IsLive(root)) return;
  for (const Changed& ch : changed) {
    if (!EngineObject::IsAlive(ch.id)) continue;
    GameObject& o = *ch.object;
    if (o._activeInHierarchy != ch.active) continue;  // a step changed it again
    for (std::size_t i = 0; i < o._components.size(); ++i) {
      Component& c = *o._components[i];
      if (c.IsDestroyed()) continue;
      if (ch.active) {
        // The first activation goes through Create, which also covers disabled components and
        // calls OnActivate itself when the component is enabled.
        if (!c._created) {
          Create(c);
        } else if (c._enabled) {
          ActivateComponent(c);
        }
      } else {
        DeactivateComponent(c);
      }
      // Stops when a step destroyed the object or toggled it back; that nested change has handled
      // the components itself.
      if (!EngineObject::IsAlive(ch.id) || o._activeInHierarchy != ch.active) break;
    }
  }
}

// --- destruction -----------------------------------------------------------------------------

void World::MarkDestroyed(GameObject& o) {
  // Marks the object with its components and children, so handles to any of them read as none at
  // once. An object already marked is skipped.
  if (o.IsDestroyed()) return;
  o.EngineObject::MarkDestroyed();
  for (auto& c : o._components) MarkDestroyed(*c);
  for (auto& child : o._transform._children) MarkDestroyed(*child);
}

void World::MarkDestroyed(Component& c) {
  if (c.IsDestroyed()) return;
  c.EngineObject::MarkDestroyed();
  // Done at marking rather than at freeing, so events raised later in the same frame no longer
  // reach the component.
  c._tracked.DisposeAll();
  if (!_routines.empty()) StopRoutines(c.Id());
}

void World::DestroyTemplateChild(GameObject& o) {
  Transform* parent = o._transform._parent;
  if (!parent) {
    LogError("Destroy('", o.Name(), "'): a template root is freed by its owner");
    return;
  }
  auto& list = parent->_children;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &o) {
      // Ownership moves to a local before the erase, so the object is destroyed on return, when
      // the parent's list is already consistent.
      std::unique_ptr<GameObject> owned = std::move(*it);
      list.erase(it);
      return;
    }
  }
}

void World::RequestDestroy(GameObject& o) {
  if (o.IsDestroyed()) return;
  if (o.IsTemplate()) {
    DestroyTemplateChild(o);
    return;
  }
  MarkDestroyed(o);
  // Set on the requested object alone: its children are marked but not queued, since they are
  // freed together with it.
  o._destroyPending = true;
  _pendingObjects.push_back(&o);
}

void World::RequestDestroy(Component& c) {
  if (c.IsDestroyed()) return;
  if (c._gameObject && c._gameObject->IsTemplate()) {
    DestroyNow(c);
    return;
  }
  MarkDestroyed(c);
  c._destroyPending = true;
  _pendingComponents.push_back(&c);
}

// OnDeactivate comes before OnRemove, and the flags let each run once at most on this path. A
// component that was never created gets neither.
void World::RunRemovalSteps(Component& c) {
  DeactivateComponent(c);
  if (c._created && !c._removed) {
    c._removed = true;
    Guarded(c, "OnRemove", [&] { c.OnRemove(); });
  }
}

// Parents run before their children. Both loops go by index because a removal step may still add
// to the lists.
void World::RunRemovalSteps(GameObject& o) {
  for (std::size_t i = 0; i < o._components.size(); ++i) RunRemovalSteps(*o._components[i]);
  auto& children = o._transform._children;
  for (std::size_t i = 0; i < children.size(); ++i) RunRemovalSteps(*children[i]);
}

void World::DestroyNow(GameObject& o) {
  if (o.IsTemplate()) {
    DestroyTemplateChild(o);
    return;
  }
  // The steps run while the object still hangs in its hierarchy; only then is it taken from its
  // parent or scene and freed. Marking comes first, so handles already read as none during those
  // steps.
  MarkDestroyed(o);
  if (o._destroyPending) ForgetPending(o);
  RunRemovalSteps(o);
  std::unique_ptr<GameObject> owned;
  if (Transform* parent = o._transform._parent) {
    auto& list = parent->_children;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() == &o) {
        owned = std::move(*it);
        list.erase(it);
        break;
      }
    }
  } else if (o._scene) {
    owned = o._scene->DetachRoot(&o);
  }
  // Frees the subtree too; each component's destructor takes it out of the world's lists.
  owned.reset();
}

void World::DestroyNow(Component& c) {
  MarkDestroyed(c);
  // A component that was queued and is now destroyed directly must leave the queue, or the
  // destruction phase would use it after it was freed.
  if (c._destroyPending) ForgetPending(c);
  RunRemovalSteps(c);
  GameObject* o = c._gameObject;
  if (!o) return;
  auto& list = o->_components;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &c) {
      std::unique_ptr<Component> owned = std::move(*it);
      list.erase(it);
      return;
    }
  }
}

// Replaces the entry with null instead of erasing it, because the destruction phase may be walking
// this queue by index right now.
void World::ForgetPending(GameObject& o) {
  o._destroyPending = false;
  std::replace(_pendingObjects.begin(), _pendingObjects.end(), &o,
               static_cast<GameObject*>(nullptr));
}

void World::ForgetPending(Component& c) {
  c._destroyPending = false;
  std::replace(_pendingComponents.begin(), _pendingComponents.end(), &c,
               static_cast<Component*>(nullptr));
}

// Called from the component's destructor, so no list is left pointing at freed memory.
void World::Unregister(Component& c) {
  NullEntry(_created, c._createdIndex, _createdHoles);
  NullEntry(_tick, c._tickIndex, _listHoles);
  NullEntry(_lateTick, c._lateTickIndex, _listHoles);
  NullEntry(_physicsTick, c._physicsTickIndex, _listHoles);
  if (c._destroyPending) ForgetPending(c);
}

// Empties both queues, components first. Removal steps may request more destruction: an entry
// added to the queue being walked is handled in the same loop, while a component queued during the
// object loop waits for the next pass.
void World::RunDestructionPhase() {
  for (int pass = 0; !_pendingObjects.empty() || !_pendingComponents.empty(); ++pass) {
    if (pass == MAX_DESTRUCTION_PASSES) {
      LogError("Destruction keeps requesting more destruction; the rest waits a frame");
      return;
    }
    for (std::size_t i = 0; i < _pendingComponents.size(); ++i) {
      Component* c = _pendingComponents[i];
      if (!c) continue;
      // The entry and the flag are cleared before the call, because the component is freed in it
      // and must not be looked up in the queue again.
      _pendingComponents[i] = nullptr;
      c->_destroyPending = false;
      DestroyNow(*c);
    }
    _pendingComponents.clear();
    for (std::size_t i = 0; i < _pendingObjects.size(); ++i) {
      GameObject* o = _pendingObjects[i];
      if (!o) continue;
      _pendingObjects[i] = nullptr;
      o->_destroyPending = false;
      DestroyNow(*o);
    }
    _pendingObjects.clear();
  }
}

void World::DestroySceneObjects(Scene& scene) {
  for (GameObject* root : scene.Roots()) DestroyNow(*root);
  // Roots already marked (pending) are in the list too.
  while (scene.RootCount() > 0) {
    // Also takes roots that removal steps created. If the count does not fall, say from 1 to 1
    // because OnRemove made a replacement, the loop gives up instead of spinning.
    std::size_t before = scene.RootCount();
    DestroyNow(*scene.Root(0));
    if (scene.RootCount() >= before) break;
  }
}

// --- frame -----------------------------------------------------------------------------------

void World::RunFirstFrame(Component& c) {
  if (c._firstFrameDone) return;
  // Set before the call, so an OnFirstFrame that throws is not tried again.
  c._firstFrameDone = true;
  c._firstFramePending = false;
  Guarded(c, "OnFirstFrame", [&] { c.OnFirstFrame(); });
}

void World::RunFirstFramePhase() {
  for (std::size_t i = 0; i < _firstFrameQueue.size(); ++i) {
    // Copied because a step may activate further components and grow the queue, which can move its
    // storage. Such additions are handled in this same loop.
    ComponentRef ref = _firstFrameQueue[i];
    if (!EngineObject::IsAlive(ref.id)) continue;
    Component& c = *ref.component;
    // Cleared even when the component is inactive now: it drops out of the queue, and its next
    // activation can queue it again.
    c._firstFramePending = false;
    if (c._firstFrameDone || !c.IsActiveAndEnabled()) continue;
    RunFirstFrame(c);
  }
  _firstFrameQueue.clear();
}

// Calls one per-frame step on the first n entries. Entries appended while the loop runs lie beyond
// n and wait for the next run of this list.
template <void (Component::*STEP)()>
void World::RunList(std::vector<Component*>& list, std::string_view name, std::size_t n) {
  n = std::min(n, list.size());
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->IsActiveAndEnabled()) continue;
    // Catches a component activated after the first-frame phase of this frame, so OnFirstFrame
    // still precedes its first step.
    if (!c->_firstFrameDone) {
      RunFirstFrame(*c);
      // The first-frame step may have destroyed the component, which nulls its entry, or switched
      // it off.
      if (list[i] != c || !c->IsActiveAndEnabled()) continue;
    }
    Guarded(*c, name, [c] { (c->*STEP)(); });
  }
}

// The clock decides how many steps run, possibly none. The list size is read anew for each step,
// so a component made in one step takes part in the next one of the same frame.
void World::RunFixedSteps() {
  while (_clock.BeginFixedStep()) {
    RunList<&Component::PhysicsTick>(_physicsTick, "PhysicsTick", _physicsTick.size());
    RunTimers(true);
    if (_physics) {
      // An exception is contained here so that EndFixedStep is still reached.
      try {
        _physics->Step(_clock.FixedDeltaTime());
      } catch (...) {
        LogError("Physics world step threw: ", CurrentExceptionText());
      }
    }
    _clock.EndFixedStep();
  }
}

void World::RunTimers(bool physicsStep) {
  auto& list = physicsStep ? _physicsTimers : _timers;
  if (list.empty()) return;
  // Physics timers count fixed steps and the others count frames; the stamp of a timer is compared
  // with the matching counter.
  const std::int64_t now = physicsStep ? _clock.FixedStepCount() : _clock.FrameCount();
  bool dirty = false;
  // Fixed before the loop, so timers added by callbacks wait for the next run.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    TimerRecord* t = list[i].get();
    if (t->IsDisposed()) {
      dirty = true;
      continue;
    }
    if (t->hasOwner && !EngineObject::IsAlive(t->owner)) {
      t->Dispose();
      dirty = true;
      continue;
    }
    if (now <= t->stamp) continue;
    switch (t->kind) {
      case TimerRecord::Kind::kOnce:
      case TimerRecord::Kind::kRepeat: {
        double time = t->mode == TimeMode::kScaled ? _clock.TimeSinceStart()
                                                   : _clock.UnscaledTimeSinceStart();
        if (time + TIME_EPSILON < t->due) continue;
        if (t->kind == TimerRecord::Kind::kOnce) {
          // Disposed before its callback runs, so a callback that throws is not called again.
          t->Dispose();
          dirty = true;
        } else {
          // Adding to the old due time keeps the rhythm: due 3.0, interval 1, fired at 3.2 gives
          // 4.0. After a long frame ending at 5.5, 4.0 has already passed, so the next is 5.5 + 1
          // = 6.5 and the missed calls are dropped.
          t->due += t->interval;
          if (t->due + TIME_EPSILON <= time) t->due = time + t->interval;
          t->stamp = now;  // at most once a frame
        }
        break;
      }
      case TimerRecord::Kind::kNextFrame:
        t->Dispose();
        dirty = true;
        break;
      case TimerRecord::Kind::kEveryFrame:
      case TimerRecord::Kind::kEveryPhysicsStep:
        break;
    }
    std::shared_ptr<TimerRecord> keep = list[i];  // a callback may drop every other reference
    try {
      keep->fn();
    } catch (...) {
      LogError("Timer of ", keep->hasOwner ? keep->ownerType : std::string_view("global"),
               " threw: ", CurrentExceptionText());
    }
  }
  if (dirty) {
    std::erase_if(list, [](const std::shared_ptr<TimerRecord>& t) {
      if (!t->IsDisposed()) return false;
      // Releases what the callback captured even if a handle elsewhere keeps the record alive.
      t->fn = nullptr;
      return true;
    });
  }
}

void World::RunRoutines() {
  if (_routines.empty()) return;
  const std::int64_t frame = _clock.FrameCount();
  bool dirty = false;
  // Routines started by a resumed body are appended beyond this count and wait for the next frame.
  const std::size_t n = _routines.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Holds the record through the resume, during which the list may grow and move.
    std::shared_ptr<RoutineRecord> keep = _routines[i];
    RoutineRecord& r = *keep;
    if (r.done || r.stopRequested) {
      dirty = true;
      continue;
    }
    if (r.hasOwner && !EngineObject::IsAlive(r.owner)) {
      r.Stop();
      dirty = true;
      continue;
    }
    // A routine stamped with the current frame has had its turn and waits for a later one.
    if (frame <= r.frameStamp) continue;
    bool ready = true;
    try {
      switch (r.wait) {
        case WaitKind::kNone:
        case WaitKind::kFrame:
          break;
        case WaitKind::kSeconds:
          ready = _clock.TimeSinceStart() + TIME_EPSILON >= r.deadline;
          break;
        case WaitKind::kSecondsUnscaled:
          ready = _clock.UnscaledTimeSinceStart() + TIME_EPSILON >= r.deadline;
          break;
        case WaitKind::kUntil:
          // A missing predicate counts as ready, so the routine goes on instead of waiting
          // forever.
          ready = !r.predicate || r.predicate();
          break;
        case WaitKind::kWhile:
          ready = !r.predicate || !r.predicate();
          break;
      }
    } catch (...) {
      LogError("Routine condition of ", r.hasOwner ? r.ownerType : std::string_view("global"),
               " threw: ", CurrentExceptionText());
      r.Stop();
      dirty = true;
      continue;
    }
    if (!ready) continue;
    if (r.done || r.stopRequested || !r.leaf) {  // the condition itself ended it
      dirty = true;
      continue;
    }
    // The finished wait is cleared before resuming, so nothing of it remains when the body asks
    // for its next one.
    r.wait = WaitKind::kNone;
    r.predicate = nullptr;
    r.running = true;
    r.leaf.resume();
    r.running = false;
    // A body may stop itself or destroy its owner. Its frames are freed here, after resume has
    // returned, because destroying a coroutine that is not suspended is undefined.
    if (r.done || r.stopRequested || (r.hasOwner && !EngineObject::IsAlive(r.owner))) {
      r.DestroyFrames();
      dirty = true;
    }
  }
  if (dirty) {
    std::erase_if(_routines, [](const std::shared_ptr<RoutineRecord>& r) {
      if (!(r->done || r->stopRequested)) return false;
      r->DestroyFrames();
      return true;
    });
  }
}

void World::AddTimer(std::shared_ptr<TimerRecord> timer) {
  if (timer->kind == TimerRecord::Kind::kEveryPhysicsStep) {
    _physicsTimers.push_back(std::move(timer));
  } else {
    _timers.push_back(std::move(timer));
  }
}

std::size_t World::ActiveTimerCount() const {
  // Disposed timers stay in the list until the next clean-up, so they are left out of the count.
  std::size_t n = 0;
  for (const auto& t : _timers) n += !t->IsDisposed();
  for (const auto& t : _physicsTimers) n += !t->IsDisposed();
  return n;
}

void World::AddRoutine(std::shared_ptr<RoutineRecord> routine) {
  _routines.push_back(std::move(routine));
}

void World::StopRoutines(const ObjectId& owner) {
  // Stop may destroy frames whose locals start or stop routines: index loop.
  for (std::size_t i = 0; i < _routines.size(); ++i) {
    std::shared_ptr<RoutineRecord> r = _routines[i];
    if (r->hasOwner && r->owner == owner && !r->done) r->Stop();
  }
}

std::size_t World::RunningRoutineCount() const {
  std::size_t n = 0;
  for (const auto& r : _routines) n += !(r->done || r->stopRequested);
  return n;
}

// Closes the holes while keeping creation order, and rewrites each index: in [A, null, C], C moves
// from 2 to 1. Step calls it last, when none of its loops is walking a list.
void World::Compact() {
  if (_createdHoles > 0) {
    std::size_t out = 0;
    for (Component* c : _created) {
      if (!c) continue;
      c->_createdIndex = static_cast<std::int32_t>(out);
      _created[out++] = c;
    }
    _created.resize(out);
    _createdHoles = 0;
  }
  if (_listHoles > 0) {
    auto compact = [](std::vector<Component*>& list, std::int32_t Component::*index) {
      std::size_t out = 0;
      for (Component* c : list) {
        if (!c) continue;
        c->*index = static_cast<std::int32_t>(out);
        list[out++] = c;
      }
      list.resize(out);
    };
    compact(_tick, &Component::_tickIndex);
    compact(_lateTick, &Component::_lateTickIndex);
    compact(_physicsTick, &Component::_physicsTickIndex);
    _listHoles = 0;
  }
}

void World::Step(float realDelta) {
  // A step that called back into Step would run the lists from inside their own loops, so the
  // nested call is refused.
  if (_inFrame) {
    LogError("Engine::Step called inside a frame; ignored");
    return;
  }
  _inFrame = true;
  _clock.MakeCurrent();
  _clock.BeginFrame(realDelta);
  RunFirstFramePhase();
  RunFixedSteps();
  // Components made from here on first tick next frame, LateTick included.
  const std::size_t lateCount = _lateTick.size();
  RunList<&Component::Tick>(_tick, "Tick", _tick.size());
  RunTimers(false);
  RunRoutines();
  RunList<&Component::LateTick>(_lateTick, "LateTick", lateCount);
  // Runs before the scene phase so that this frame's requests are settled before a load; the
  // second call takes what the load's own steps requested.
  RunDestructionPhase();
  RunScenePhase();
  RunDestructionPhase();
  Compact();
  _inFrame = false;
}

// Reaches created components whether enabled or not. The count is taken first, so components
// created by a step are not called. The context pointer carries the argument, as a plain function
// pointer cannot capture.
void World::Broadcast(void (*call)(Component&, void*), void* context, std::string_view step) {
  const std::size_t n = _created.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = _created[i];
    if (!c || c->IsDestroyed()) continue;
    Guarded(*c, step, [&] { call(*c, context); });
  }
}

void World::SetAppPaused(bool paused) {
  if (_paused == paused) return;
  // Stored before the broadcast, so a step that asks for the state gets the new one. A repeated
  // value sends nothing.
  _paused = paused;
  Broadcast([](Component& c, void* p) { c.OnAppPause(*static_cast<bool*>(p)); }, &paused,
            "OnAppPause");
}

void World::Quit() {
  if (_quit) return;
  _quit = true;
  Broadcast([](Component& c, void*) { c.OnAppQuit(); }, nullptr, "OnAppQuit");
}

std::size_t World::SceneObjectCount() const {
  std::size_t n = 0;
  for (const Scene* s : {_active.get(), _persistent.get()}) {
    for (std::size_t i = 0; i < s->RootCount(); ++i) CountObjects(*s->Root(i), n);
  }
  return n;
}

// --- scenes ----------------------------------------------------------------------------------

void World::RequestLoad(const std::string& name, std::shared_ptr<SceneLoadOperation> op) {
  if (!FindSceneBuilder(name)) {
    LogError("Scene '", name, "' is not registered");
    if (op) op->MarkDone(true);
    return;
  }
  LoadRequest request;
  request.name = name;
  request.op = std::move(op);
  _loads.push_back(std::move(request));
}

bool World::LoadNow(const std::string& name) {
  if (!FindSceneBuilder(name)) {
    LogError("Scene '", name, "' is not registered");
    return false;
  }
  if (_building) {
    LogError("LoadSceneImmediate('", name, "') from inside a scene builder; ignored");
    return false;
  }
  Activate(Build(name));
  return true;
}

// Returns a scene even when the builder throws, holding whatever was made up to then. The previous
// value of _building is put back, so a nested build returns to the outer scene.
std::unique_ptr<Scene> World::Build(const std::string& name) {
  auto scene = std::make_unique<Scene>(name);
  scene->SetState(Scene::State::kLoading);
  const SceneManager::Builder* builder = FindSceneBuilder(name);
  Scene* previous = _building;
  _building = scene.get();
  if (builder) {
    try {
      SceneManager::Builder copy = *builder;  // the builder may re-register scenes
      copy(*scene);
    } catch (...) {
      LogError("Scene builder '", name, "' threw: ", CurrentExceptionText());
    }
  }
  _building = previous;
  return scene;
}

void World::Activate(std::unique_ptr<Scene> scene) {
  // The old scene is emptied while it is still the active one, so its removal steps run before the
  // switch.
  DestroySceneObjects(*_active);
  std::unique_ptr<Scene> old = std::move(_active);
  old->SetState(Scene::State::kUnloaded);
  _active = std::move(scene);
  _active->SetState(Scene::State::kLoaded);
  old->ClearRoots();  // anything its removal steps made there
  old.reset();
  _clock.ResetSceneLoadTime();
  std::vector<GameObject*> roots = _active->Roots();
  // Flags are settled for every root before the first OnCreate, so a step that looks at another
  // root sees the right active state.
  for (GameObject* root : roots) GameObject::RefreshFlags(*root);
  std::vector<ObjectId> ids;
  ids.reserve(roots.size());
  // An OnCreate in one root may destroy another; the ids saved beforehand tell whether a pointer
  // may still be used.
  for (GameObject* root : roots) ids.push_back(root->Id());
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (EngineObject::IsAlive(ids[i])) Awaken(*roots[i]);
  }
  SceneManager::OnSceneLoaded.Raise(*_active);
}

// Handles the front request alone, so loads finish in the order they were made. With an operation,
// a scene built in frame 10 is activated in frame 11 at the earliest; without one, both happen in
// the same frame.
void World::RunScenePhase() {
  if (_loads.empty()) return;
  const std::int64_t frame = _clock.FrameCount();
  LoadRequest& request = _loads.front();
  if (!request.scene) {
    std::string name = request.name;
    std::unique_ptr<Scene> built = Build(name);
    LoadRequest& again = _loads.front();  // the builder may have queued more loads
    again.scene = std::move(built);
    again.builtFrame = frame;
    if (again.op) {
      again.op->SetProgress(0.9f);
      return;  // activation waits at least a frame
    }
  }
  LoadRequest& ready = _loads.front();
  // A request held back by its operation also holds back those queued behind it.
  if (ready.op && (!ready.op->AllowActivation() || frame <= ready.builtFrame)) return;
  // Scene and operation are moved out and the request is popped before activation, whose steps may
  // queue further loads.
  std::unique_ptr<Scene> scene = std::move(ready.scene);
  std::shared_ptr<SceneLoadOperation> op = std::move(ready.op);
  _loads.pop_front();
  Activate(std::move(scene));
  if (op) {
    op->MarkDone(false);
    op->OnCompleted.Raise();
  }
}

// Hands ownership of a root over to the persistent scene, which scene loads do not empty. A root
// taken from a scene that was not live yet enters a live one here, so its components are created
// now.
void World::MoveToPersistent(GameObject& root) {
  Scene* from = root._scene;
  if (!from || from == _persistent.get()) return;
  std::unique_ptr<GameObject> owned = from->DetachRoot(&root);
  if (!owned) return;
  bool wasLive = IsLive(from);
  _persistent->AttachRoot(std::move(owned));
  GameObject::SetSceneRecursive(root, _persistent.get());
  if (!wasLive) Awaken(root);
}

}  // namespace detail

// --- Engine ----------------------------------------------------------------------------------

Engine::Engine(EngineSettings settings)
    : _settings(settings), _world(std::make_unique<detail::World>(*this, settings)) {}

// Ends the world in the destructor body, while the engine's other members still exist for the
// removal steps that run during it.
Engine::~Engine() { _world.reset(); }

Engine* Engine::Current() {
  detail::World* world = detail::World::Current();
  return world ? &world->Owner() : nullptr;
}

GameClock& Engine::Clock() { return _world->Clock(); }

void Engine::Step(float realDelta) { _world->Step(realDelta); }

void Engine::RunFrames(int frames, float realDelta) {
  for (int i = 0; i < frames; ++i) Step(realDelta);
}

void Engine::RunFor(float seconds, float realDelta) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(realDelta > 0.0f)) {
    LogError("Engine::RunFor needs a positive frame delta, got ", realDelta);
    return;
  }
  // Rounds up to whole frames, with a small tolerance for float division: a quotient of 50.00001
  // gives 50 frames, while 50.5 gives 51.
  int frames = static_cast<int>(std::ceil(seconds / realDelta - 1e-4));
  RunFrames(frames, realDelta);
}

// The condition is checked before each frame and once more after the last, so with maxFrames 0 it
// is still checked once and no frame runs.
bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames, float realDelta) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step(realDelta);
  }
  return done();
}

bool Engine::InFrame() const { return _world->InFrame(); }
void Engine::SetPhysicsWorld(IPhysicsWorld* world) { _world->SetPhysicsWorld(world); }
IPhysicsWorld* Engine::PhysicsWorld() const { return _world->PhysicsWorld(); }
void Engine::SetAppPaused(bool paused) { _world->SetAppPaused(paused); }
bool Engine::IsAppPaused() const { return _world->IsAppPaused(); }
void Engine::Quit() { _world->Quit(); }
bool Engine::IsQuitRequested() const { return _world->IsQuitRequested(); }
std::size_t Engine::SceneObjectCount() const { return _world->SceneObjectCount(); }
std::size_t Engine::CreatedComponentCount() const { return _world->CreatedComponentCount(); }

}  // namespace platform
