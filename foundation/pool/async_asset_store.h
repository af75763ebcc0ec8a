// A simulated asynchronous asset store: assets are the templates registered by name in
// platform::TemplateRegistry, loaded and instantiated by key.
//
// A load or an instantiation never completes in the call that starts it: its callback runs
// on the next frame. Every load holds a handle until Release; ActiveLoadCount shows loads
// not yet released (leak checks). Instances are released with ReleaseInstance.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

struct AssetLoadHandle {
  std::uint64_t id = 0;
  friend bool operator==(const AssetLoadHandle&, const AssetLoadHandle&) = default;
};

class AsyncAssetStore {
 public:
  using Callback = std::function<void(platform::GameObject*)>;

  // Next frame: onLoaded(the asset), or none for an unknown key or a load released meanwhile.
  static AssetLoadHandle LoadAssetAsync(const std::string& key, Callback onLoaded);
  // Next frame: onInstantiated(a new instance under parent), or none for an unknown key or a
  // parent destroyed meanwhile.
  static void InstantiateAsync(const std::string& key, platform::Transform* parent,
                               Callback onInstantiated);
  static bool IsValid(AssetLoadHandle handle);
  // Ends a load; an invalid handle is ignored.
  static void Release(AssetLoadHandle handle);
  static void ReleaseInstance(platform::GameObject* instance);

  static int ActiveLoadCount();
  static int ActiveLoadCount(const std::string& key);
};
