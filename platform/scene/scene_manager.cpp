/*
 * Keeps the scene builders by name and forwards load requests to the current engine world, which
 * does the loading. Registration works without an engine; load calls without one log an error, and
 * the queries return null or false. The world gets its builders back through FindSceneBuilder.
 */
#include "platform/scene/scene_manager.h"

#include <unordered_map>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace platform {

Event<Scene&> SceneManager::OnSceneLoaded;

namespace {
// A function-local static is built on first use, so registration from another file's static
// initializer finds a constructed map.
std::unordered_map<std::string, SceneManager::Builder>& Registry() {
  static std::unordered_map<std::string, SceneManager::Builder> registry;
  return registry;
}

const bool g_resetRegistered = [] {
  RegisterTestReset([] {
    SceneManager::ClearRegistry();
    SceneManager::OnSceneLoaded.RemoveAll();
  });
  return true;
}();
}  // namespace

namespace detail {
// The returned pointer survives later registrations of other names, since unordered_map does not
// move its elements on rehash. ClearRegistry invalidates it.
const SceneManager::Builder* FindSceneBuilder(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}
}  // namespace detail

// A failed load keeps the progress it had. This only sets the state and does not raise
// OnCompleted.
void SceneLoadOperation::MarkDone(bool failed) {
  _done = true;
  _failed = failed;
  if (!failed) _progress = 1.0f;
}

void SceneManager::Register(const std::string& name, Builder builder) {
  if (!builder) {
    LogError("SceneManager::Register('", name, "'): no builder");
    return;
  }
  Registry()[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) { return Registry().count(name) > 0; }

void SceneManager::ClearRegistry() { Registry().clear(); }

void SceneManager::LoadScene(const std::string& name) {
  if (detail::World* world = detail::World::Current()) {
    world->RequestLoad(name, nullptr);
  } else {
    LogError("LoadScene('", name, "'): no engine");
  }
}

bool SceneManager::LoadSceneImmediate(const std::string& name) {
  if (detail::World* world = detail::World::Current()) return world->LoadNow(name);
  LogError("LoadSceneImmediate('", name, "'): no engine");
  return false;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>(name);
  if (detail::World* world = detail::World::Current()) {
    world->RequestLoad(name, op);
  } else {
    LogError("LoadSceneAsync('", name, "'): no engine");
    // Finishing the operation here keeps a caller that polls IsDone from waiting forever.
    op->MarkDone(true);
  }
  return op;
}

Scene* SceneManager::ActiveScene() {
  detail::World* world = detail::World::Current();
  return world ? &world->ActiveScene() : nullptr;
}

Scene* SceneManager::PersistentScene() {
  detail::World* world = detail::World::Current();
  return world ? &world->PersistentScene() : nullptr;
}

bool SceneManager::IsLoading() {
  detail::World* world = detail::World::Current();
  return world && world->IsLoading();
}

}  // namespace platform
