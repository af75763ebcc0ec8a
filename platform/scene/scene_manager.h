// Scene registry and scene loading (single mode only).
//
// Scenes are built in code: Register(name, builder); the builder makes the scene's objects
// (GameObject::Create / Instantiate with no parent land in the scene being built) and no
// creation step runs until the builder returns. Loading replaces the active scene: every object
// not in the persistent scene is destroyed (steps included), then the new scene's objects all
// run OnCreate (and OnActivate) before any OnFirstFrame, "time since scene load" restarts and
// OnSceneLoaded is raised. Loads happen in the frame's last phase.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/events/event.h"

namespace platform {

class Scene;
namespace detail {
class World;
}

// One asynchronous load. Progress runs 0 -> 0.9 while the scene is built, stays at 0.9 while
// activation is not allowed, and is 1 once the scene is active (IsDone, OnCompleted raised once).
class SceneLoadOperation {
 public:
  explicit SceneLoadOperation(std::string sceneName) : _sceneName(std::move(sceneName)) {}

  const std::string& SceneName() const { return _sceneName; }
  float Progress() const { return _progress; }
  bool IsDone() const { return _done; }
  // The scene name was unknown: done at once with progress 0, nothing loaded.
  bool HasFailed() const { return _failed; }
  bool AllowActivation() const { return _allowActivation; }
  void SetAllowActivation(bool allow) { _allowActivation = allow; }

  Event<> OnCompleted;

 private:
  friend class detail::World;
  friend class SceneManager;
  void SetProgress(float p) { _progress = p; }
  void MarkDone(bool failed);

  std::string _sceneName;
  float _progress = 0.0f;
  bool _done = false;
  bool _failed = false;
  bool _allowActivation = true;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  // Registers (or replaces) the builder of `name`.
  static void Register(const std::string& name, Builder builder);
  static bool IsRegistered(const std::string& name);
  // Forgets every registered scene (test reset).
  static void ClearRegistry();

  // Loads at the end of the current frame (the next frame when called between frames). Unknown
  // names log an error and change nothing.
  static void LoadScene(const std::string& name);
  // Builds and activates now. Not from inside a component step of the scene being replaced.
  static bool LoadSceneImmediate(const std::string& name);
  // Builds during the next frame's load phase (progress 0.9), activates at the earliest one
  // frame later when allowed. Never null.
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

  // The active scene; every engine has one from the start (named "").
  static Scene* ActiveScene();
  static Scene* PersistentScene();
  // Whether a load is pending or running.
  static bool IsLoading();

  // Raised after a scene became active (argument: that scene).
  static Event<Scene&> OnSceneLoaded;
};

}  // namespace platform
