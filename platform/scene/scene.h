// A scene: a named set of root objects.
//
// The engine holds the active scene, the persistent scene (objects marked DontDestroyOnLoad)
// and, while a load runs, the scene being built. Only the active and persistent scenes are
// live: their objects tick and are found by GameObject::Find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;
namespace detail {
class World;
}

class Scene {
 public:
  enum class State { kLoading, kLoaded, kUnloaded };

  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  State GetState() const { return _state; }
  bool IsLoaded() const { return _state == State::kLoaded; }

  // A new empty root object of this scene.
  GameObject* CreateObject(std::string name);
  std::size_t RootCount() const { return _roots.size(); }
  GameObject* Root(std::size_t index) const;
  // Live (not destroyed) roots in order.
  std::vector<GameObject*> Roots() const;

 private:
  friend class GameObject;
  friend class Transform;
  friend class detail::World;

  std::unique_ptr<GameObject> DetachRoot(GameObject* object);
  void AttachRoot(std::unique_ptr<GameObject> object, std::size_t index = SIZE_MAX);
  void SetState(State state) { _state = state; }
  // Frees every root (children too) without running steps; the engine runs them first.
  void ClearRoots();
  std::vector<std::unique_ptr<GameObject>>& MutableRoots() { return _roots; }

 private:
  std::string _name;
  State _state = State::kLoading;
  std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace platform
