// Engine internals: the world behind Engine. Not for game code.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/timers.h"
#include "platform/time/game_clock.h"

namespace platform {

class Engine;
class IPhysicsWorld;
struct EngineSettings;

namespace detail {

struct TimerRecord final : Disposable {
  enum class Kind { kOnce, kRepeat, kEveryFrame, kNextFrame, kEveryPhysicsStep };
  Kind kind = Kind::kOnce;
  TimeMode mode = TimeMode::kScaled;
  double due = 0.0;
  double interval = 0.0;
  std::int64_t stamp = 0;  // frame (or physics step) it was made in
  ObjectId owner;
  bool hasOwner = false;
  std::string_view ownerType;
  std::function<void()> fn;
};

const SceneManager::Builder* FindSceneBuilder(const std::string& name);

// A component pointer with the id it had when queued (the queue outlives destruction).
struct ComponentRef {
  Component* component;
  ObjectId id;
};

class World {
 public:
  World(Engine& engine, const EngineSettings& settings);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();
  Engine& Owner() { return _engine; }

  // Cloning (works with no engine for template-to-template clones).
  static std::unique_ptr<GameObject> CloneTree(const GameObject& src, Scene* scene, CloneMap& map,
                                               std::vector<Component*>& clones);
  static GameObject* Instantiate(const GameObject& original, Transform* parent, bool keepWorldPose,
                                 const Vector3* position, const Quaternion* rotation,
                                 CloneMap& map);
  // Frees a child of a template at once (templates run no steps).
  static void DestroyTemplateChild(GameObject& object);

  GameClock& Clock() { return _clock; }
  Scene& ActiveScene() { return *_active; }
  Scene& PersistentScene() { return *_persistent; }
  // Where parentless new objects go: the scene being built while a builder runs.
  Scene& SceneForNewObjects() { return _building ? *_building : *_active; }
  bool IsLive(const Scene* scene) const {
    return scene && (scene == _active.get() || scene == _persistent.get());
  }
  bool IsLive(const GameObject& o) const { return IsLive(o._scene); }

  // --- life cycle -------------------------------------------------------------------------
  // Runs the creation steps of every component of the subtree that is active in the hierarchy
  // and not yet created.
  void Awaken(GameObject& root);
  void Create(Component& c);
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c);
  // Applies a change of active-in-hierarchy under `root` (flags, then steps).
  void RefreshHierarchy(GameObject& root);

  // --- destruction ------------------------------------------------------------------------
  void MarkDestroyed(GameObject& o);
  void MarkDestroyed(Component& c);
  void RequestDestroy(GameObject& o);
  void RequestDestroy(Component& c);
  void DestroyNow(GameObject& o);
  void DestroyNow(Component& c);
  // Runs removal steps for a subtree (no freeing).
  void RunRemovalSteps(GameObject& o);
  void RunRemovalSteps(Component& c);
  void Unregister(Component& c);
  void ForgetPending(GameObject& o);
  void ForgetPending(Component& c);

  // --- frame ------------------------------------------------------------------------------
  void Step(float realDelta);
  bool InFrame() const { return _inFrame; }
  void SetPhysicsWorld(IPhysicsWorld* world) { _physics = world; }
  IPhysicsWorld* PhysicsWorld() const { return _physics; }
  void SetAppPaused(bool paused);
  bool IsAppPaused() const { return _paused; }
  void Quit();
  bool IsQuitRequested() const { return _quit; }
  std::size_t CreatedComponentCount() const { return _created.size() - _createdHoles; }
  std::size_t SceneObjectCount() const;

  // --- timers and routines ---------------------------------------------------------------
  void AddTimer(std::shared_ptr<TimerRecord> timer);
  std::size_t ActiveTimerCount() const;
  void AddRoutine(std::shared_ptr<RoutineRecord> routine);
  void StopRoutines(const ObjectId& owner);
  std::size_t RunningRoutineCount() const;

  // --- scenes -----------------------------------------------------------------------------
  void RequestLoad(const std::string& name, std::shared_ptr<SceneLoadOperation> op);
  bool LoadNow(const std::string& name);
  bool IsLoading() const { return !_loads.empty(); }
  void MoveToPersistent(GameObject& root);

 private:
  struct Changed {
    GameObject* object;
    ObjectId id;
    bool active;
  };
  static void CollectChanges(GameObject& o, std::vector<Changed>& out);

  struct LoadRequest {
    std::string name;
    std::shared_ptr<SceneLoadOperation> op;  // null for a plain LoadScene
    std::unique_ptr<Scene> scene;            // built, waiting for activation
    std::int64_t builtFrame = 0;
  };

  template <void (Component::*STEP)()>
  void RunList(std::vector<Component*>& list, std::string_view name, std::size_t count);
  void RunFirstFrame(Component& c);
  void RunFirstFramePhase();
  void RunFixedSteps();
  void RunTimers(bool physicsStep);
  void RunRoutines();
  void RunDestructionPhase();
  void RunScenePhase();
  std::unique_ptr<Scene> Build(const std::string& name);
  void Activate(std::unique_ptr<Scene> scene);
  void DestroySceneObjects(Scene& scene);
  void Compact();
  void Broadcast(void (*call)(Component&, void*), void* context, std::string_view step);

  Engine& _engine;
  GameClock _clock;
  std::unique_ptr<Scene> _active;
  std::unique_ptr<Scene> _persistent;
  Scene* _building = nullptr;

  std::vector<Component*> _created;  // creation order, null holes
  std::vector<Component*> _tick;
  std::vector<Component*> _lateTick;
  std::vector<Component*> _physicsTick;
  std::size_t _createdHoles = 0;
  std::size_t _listHoles = 0;
  std::vector<ComponentRef> _firstFrameQueue;

  std::vector<GameObject*> _pendingObjects;
  std::vector<Component*> _pendingComponents;

  std::vector<std::shared_ptr<TimerRecord>> _timers;
  std::vector<std::shared_ptr<TimerRecord>> _physicsTimers;
  std::vector<std::shared_ptr<RoutineRecord>> _routines;

  std::deque<LoadRequest> _loads;

  IPhysicsWorld* _physics = nullptr;
  World* _previous = nullptr;
  bool _inFrame = false;
  bool _paused = false;
  bool _quit = false;
  bool _shuttingDown = false;
};

// Runs `call` under the step guard.
template <class F>
inline void Guarded(Component& c, std::string_view step, F&& call) {
  try {
    call();
  } catch (...) {
    LogStepException(c, step);
  }
}

}  // namespace detail
}  // namespace platform
