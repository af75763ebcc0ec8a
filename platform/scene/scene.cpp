/*
 * Owns a scene's root objects in an ordered list and moves them in and out of it. Ownership
 * travels as unique_ptr through AttachRoot and DetachRoot, while callers of the lookup methods get
 * plain pointers that the scene still owns.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/scene/game_object.h"

namespace platform {

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() { ClearRoots(); }

GameObject* Scene::CreateObject(std::string name) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
  GameObject* raw = owned.get();
  AttachRoot(std::move(owned));
  return raw;
}

GameObject* Scene::Root(std::size_t index) const {
  return index < _roots.size() ? _roots[index].get() : nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  out.reserve(_roots.size());
  for (const auto& r : _roots) {
    if (!r->IsDestroyed()) out.push_back(r.get());
  }
  return out;
}

// The pointer is moved out before the erase, which would otherwise destroy the object. Null means
// the object is not a root here.
std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* object) {
  for (auto it = _roots.begin(); it != _roots.end(); ++it) {
    if (it->get() == object) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      _roots.erase(it);
      return owned;
    }
  }
  return nullptr;
}

void Scene::AttachRoot(std::unique_ptr<GameObject> object, std::size_t index) {
  object->GetTransform()._parent = nullptr;
  // The default index is SIZE_MAX, so clamping turns it into an append; with 3 roots, index 7 also
  // becomes 3.
  index = std::min(index, _roots.size());
  _roots.insert(_roots.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
}

void Scene::ClearRoots() {
  // Destructors may look at the scene; empty the list before they run.
  while (!_roots.empty()) {
    std::vector<std::unique_ptr<GameObject>> roots = std::move(_roots);
    _roots.clear();
    roots.clear();
  }
}

}  // namespace platform
