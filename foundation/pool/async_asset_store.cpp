/*
 * Serves assets by key out of the template registry, but answers on the next frame so callers see
 * asynchronous behaviour. Loads are just entries in a shared table from handle id to key;
 * releasing one erases its entry. Instantiating looks the key up again and does not need a live
 * load, so callers manage the two separately.
 */
#include "foundation/pool/async_asset_store.h"

#include <unordered_map>
#include <utility>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/handle.h"
#include "platform/scene/template_registry.h"
#include "platform/scene/timers.h"

namespace {
struct StoreState {
  std::unordered_map<std::uint64_t, std::string> loads;  // live handle -> key
  // Starts at 1 because IsValid treats id 0 as no load.
  std::uint64_t nextId = 1;
};
StoreState& State() {
  static StoreState state;
  static const bool hooked = [] {
    platform::RegisterTestReset([] { State() = StoreState(); });
    return true;
  }();
  (void)hooked;
  return state;
}
platform::GameObject* Lookup(const std::string& key) {
  if (!platform::TemplateRegistry::IsRegistered(key)) {
    platform::LogError("AsyncAssetStore: no asset under key \"", key, "\"");
    return nullptr;
  }
  return platform::TemplateRegistry::Find(key);
}
}  // namespace

// The handle is valid on return, before onLoaded runs. Releasing it before the next frame makes
// onLoaded receive null, without the error Lookup logs for an unknown key.
AssetLoadHandle AsyncAssetStore::LoadAssetAsync(const std::string& key, Callback onLoaded) {
  StoreState& state = State();
  const AssetLoadHandle handle{state.nextId++};
  state.loads.emplace(handle.id, key);
  platform::Timers::NextFrame(nullptr, [handle, key, onLoaded = std::move(onLoaded)] {
    platform::GameObject* asset = IsValid(handle) ? Lookup(key) : nullptr;
    if (onLoaded) onLoaded(asset);
  });
  return handle;
}

void AsyncAssetStore::InstantiateAsync(const std::string& key, platform::Transform* parent,
                                       Callback onInstantiated) {
  platform::Handle<platform::Transform> parentHandle(parent);
  const bool hasParent = parent != nullptr;
  platform::Timers::NextFrame(
      nullptr, [key, parentHandle, hasParent, onInstantiated = std::move(onInstantiated)] {
        platform::GameObject* instance = nullptr;
        platform::Transform* target = parentHandle.Get();
        // A parent that was given but has since been destroyed yields null rather than an instance
        // without a parent.
        if (!hasParent || target) {
          if (platform::GameObject* asset = Lookup(key)) {
            instance = platform::Instantiate(*asset, target);
          }
        }
        if (onInstantiated) onInstantiated(instance);
      });
}

bool AsyncAssetStore::IsValid(AssetLoadHandle handle) {
  return handle.id != 0 && State().loads.count(handle.id) > 0;
}

// Releasing an unknown or already released handle erases nothing.
void AsyncAssetStore::Release(AssetLoadHandle handle) { State().loads.erase(handle.id); }

void AsyncAssetStore::ReleaseInstance(platform::GameObject* instance) {
  platform::Destroy(instance);
}

int AsyncAssetStore::ActiveLoadCount() { return static_cast<int>(State().loads.size()); }

// Scans all live loads; two separate loads of one key count as 2.
int AsyncAssetStore::ActiveLoadCount(const std::string& key) {
  int count = 0;
  for (const auto& [id, loadKey] : State().loads) count += loadKey == key ? 1 : 0;
  return count;
}
