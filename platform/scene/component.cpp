/*
 * Links a component to the world that runs it: a change of the enabled flag is passed on when it
 * alters activity, and the destructor takes the component off the world's lists before its tracked
 * subscriptions end.
 */
#include "platform/scene/component.h"

#include <exception>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
std::size_t g_liveComponents = 0;
}

Component::Component() { ++g_liveComponents; }

Component::Component(const Component& other) : EngineObject(other), _enabled(other._enabled) {
  ++g_liveComponents;
}

Component::~Component() {
  --g_liveComponents;
  // A component that never ran OnCreate has no _world, yet may still wait in the destruction queue
  // of the current world; its entry must go, or the queue would keep a dangling pointer.
  detail::World* world = _world ? _world : (_destroyPending ? detail::World::Current() : nullptr);
  if (world) world->Unregister(*this);
  _tracked.DisposeAll();
}

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

bool Component::IsActiveAndEnabled() const {
  return _enabled && _created && !IsDestroyed() && _gameObject && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // While the object is inactive or the component not yet created, storing the flag is enough: the
  // world reads it when it later creates or activates the component.
  if (!_created || IsDestroyed() || !_gameObject || !_gameObject->ActiveInHierarchy()) return;
  detail::World* world = detail::World::Current();
  if (!world) return;
  if (enabled) {
    world->ActivateComponent(*this);
  } else {
    world->DeactivateComponent(*this);
  }
}

void Component::Track(Subscription&& subscription) {
  if (IsDestroyed()) {
    subscription.Dispose();
    return;
  }
  _tracked.Add(std::move(subscription));
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Routines::Start(this, std::move(routine));
}

void Component::StopAllRoutines() { Routines::StopAll(this); }

std::size_t Component::LiveCount() { return g_liveComponents; }

void LogStepException(const Component& component, std::string_view stepName) {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  LogError(component.TypeName(), ".", stepName, " threw: ", what);
}

}  // namespace platform
