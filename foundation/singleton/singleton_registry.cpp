/*
 * Looks for the shared root by cached handle, then by name, and only then creates it, so
 * registries with separate caches can end at one root.
 */
#include "foundation/singleton/singleton_registry.h"

#include "platform/scene/game_object.h"

namespace detail {

platform::Transform* FindOrCreateAutoSingletonRoot(const std::string& name,
                                                   platform::Handle<platform::Transform>& cache) {
  if (platform::Transform* cached = cache.Get()) return cached;
  platform::GameObject* root = platform::GameObject::Find(name);
  if (root == nullptr) {
    root = platform::GameObject::Create(name);
    if (root == nullptr) return nullptr;
    // Only a root created here is made persistent; one found by name is used as it stands.
    platform::DontDestroyOnLoad(root);
  }
  cache = &root->GetTransform();
  return cache.Get();
}

}  // namespace detail
