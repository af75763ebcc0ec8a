// Components: the behaviour attached to scene objects, driven by the frame loop.
//
// Life cycle of a component (every step is a virtual with an empty default; override only what
// you need):
//
//   OnCreate      once, when the component first exists in a live scene with its object active
//                 in the hierarchy: synchronously inside Instantiate / AddComponent /
//                 SetActive(true); for a loaded scene, after its builder has made every object.
//                 Runs for a disabled component too. Templates and scenes still loading run
//                 nothing.
//   OnActivate    right after OnCreate when enabled, and whenever it becomes active and enabled
//                 again (object activated, component enabled).
//   OnFirstFrame  once, before the component's first Tick: at the start of the next frame, or
//                 this frame if it has not ticked yet. In a loaded scene every OnCreate has run
//                 before any OnFirstFrame.
//   PhysicsTick   every fixed physics step (0..n per frame, from scaled time).
//   Tick          every frame.
//   LateTick      every frame after every Tick, timer and routine.
//   OnDeactivate  whenever it stops being active and enabled, and before OnRemove.
//   OnRemove      once, when destroyed (at the end of the frame for Destroy), if OnCreate ran.
//   OnAppPause(paused), OnAppQuit    broadcast to every created, live component.
//   OnContactEnter/Stay/Exit(other), OnCollideEnter/Exit(collision)   from the physics world.
//   OnMessage(name)                  from GameObject::SendMessage.
//
// Per-frame steps (PhysicsTick, Tick, LateTick, OnFirstFrame) run only while the component is
// enabled and its object is active in the hierarchy, in creation order, and never after
// Destroy. A component made during Tick or later in a frame first ticks (LateTick included) on
// the next frame. Timers, routines and tracked subscriptions end when the component is
// destroyed (not when it is deactivated). Every step runs inside a guard: an exception is logged
// with the type name and step, and the frame goes on.
//
// Every concrete component class puts PLATFORM_COMPONENT(ClassName) first in its body: it gives
// the name trait, the clone (the copy constructor: copy only design data; runtime state such as
// subscriptions never copies) and the list of steps the class overrides (only overriders are
// ticked). A component holding handles into its own tree overrides RemapReferences.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/events/subscription.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/handle.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_name.h"

namespace platform {

// Defined by the physics layer (platform/physics).
class Collider;
struct Collision;

class GameObject;
class Transform;

namespace detail {
class World;
}

// Which per-frame steps a class overrides.
enum StepMask : std::uint32_t {
  STEP_NONE = 0,
  STEP_TICK = 1u << 0,
  STEP_LATE_TICK = 1u << 1,
  STEP_PHYSICS_TICK = 1u << 2,
  STEP_ALL = STEP_TICK | STEP_LATE_TICK | STEP_PHYSICS_TICK,
};

class Component : public EngineObject {
 public:
  Component();
  // Copies the enabled flag only; the copy belongs to no object yet.
  Component(const Component& other);
  ~Component() override;

  GameObject& GetGameObject() const { return *_gameObject; }
  Transform& GetTransform() const;

  bool Enabled() const { return _enabled; }
  // Runs OnActivate / OnDeactivate when this changes whether the component is active.
  void SetEnabled(bool enabled);
  // Enabled, object active in the hierarchy, created, not destroyed.
  bool IsActiveAndEnabled() const;
  bool IsCreated() const { return _created; }

  // The class's unqualified name (see type_name.h).
  virtual std::string_view TypeName() const = 0;
  // A new component of the same type with the same design data (copy constructor).
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Points handles into the cloned tree at their clones; called on every clone component after
  // the whole tree is copied and before any OnCreate.
  virtual void RemapReferences(const CloneMap& map) { (void)map; }
  virtual std::uint32_t Steps() const { return STEP_ALL; }

  // Life cycle (see the top of this header).
  virtual void OnCreate() {}
  virtual void OnFirstFrame() {}
  virtual void Tick() {}
  virtual void LateTick() {}
  virtual void PhysicsTick() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnRemove() {}
  virtual void OnAppPause(bool paused) { (void)paused; }
  virtual void OnAppQuit() {}
  virtual void OnContactEnter(Collider* other) { (void)other; }
  virtual void OnContactStay(Collider* other) { (void)other; }
  virtual void OnContactExit(Collider* other) { (void)other; }
  virtual void OnCollideEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollideExit(const Collision& collision) { (void)collision; }
  virtual void OnMessage(std::string_view message) { (void)message; }

  // Binds a connection to this component's life: disposed when it is destroyed. A component
  // already destroyed disposes it at once.
  void Track(Subscription&& subscription);

  // Routines owned by this component (see routine.h).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
  void StopAllRoutines();

  // Shortcuts to the object's component look-ups.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Components alive in memory (leak checks).
  static std::size_t LiveCount();

 private:
  friend class GameObject;
  friend class detail::World;

  GameObject* _gameObject = nullptr;
  detail::World* _world = nullptr;  // the world that created it
  SubscriptionBag _tracked;
  std::uint32_t _steps = STEP_ALL;
  std::int32_t _tickIndex = -1;
  std::int32_t _lateTickIndex = -1;
  std::int32_t _physicsTickIndex = -1;
  std::int32_t _createdIndex = -1;
  bool _enabled = true;
  bool _created = false;
  bool _activated = false;  // OnActivate ran and OnDeactivate has not since
  bool _firstFrameDone = false;
  bool _firstFramePending = false;
  bool _removed = false;  // OnRemove ran
  bool _destroyPending = false;
};

// Calls `step` (a call into `component`) inside the step guard: an exception is logged as
// "<TypeName>.<stepName> threw: <what>" and swallowed. For layers that call components
// themselves (physics contacts, UI pointer events).
// Logs the exception being handled; call only from inside a catch block.
void LogStepException(const Component& component, std::string_view stepName);
template <class F>
void InvokeGuarded(const Component& component, std::string_view stepName, F&& step) {
  try {
    step();
  } catch (...) {
    LogStepException(component, stepName);
  }
}

namespace detail {
template <class T>
constexpr std::uint32_t StepsOf(bool tick, bool lateTick, bool physicsTick) {
  return (tick ? STEP_TICK : 0u) | (lateTick ? STEP_LATE_TICK : 0u) |
         (physicsTick ? STEP_PHYSICS_TICK : 0u);
}
}  // namespace detail

}  // namespace platform

// First thing in the body of every concrete component class; leaves access private.
#define PLATFORM_COMPONENT(Type)                                                           \
 public:                                                                                   \
  std::string_view TypeName() const override { return ::platform::TypeName<Type>(); }      \
  std::unique_ptr<::platform::Component> Clone() const override {                          \
    return std::make_unique<Type>(*this);                                                  \
  }                                                                                        \
  std::uint32_t Steps() const override {                                                   \
    return ::platform::detail::StepsOf<Type>(                                              \
        !std::is_same_v<decltype(&Type::Tick), void (::platform::Component::*)()>,         \
        !std::is_same_v<decltype(&Type::LateTick), void (::platform::Component::*)()>,     \
        !std::is_same_v<decltype(&Type::PhysicsTick), void (::platform::Component::*)()>); \
  }                                                                                        \
                                                                                           \
 private:

#include "platform/scene/game_object.h"  // IWYU pragma: export (Component's templates need it)
