// AssetStorePool: the template pool's twin whose items are loaded by key from the
// asynchronous asset store and instantiated on a later frame.
//
// Pop returns a callback that delivers the item: at once when one is idle, else when the
// new one arrives. A listener added after delivery is called at once, so no item is lost.
// A key's load is released when the last object spawned from it is removed.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/pool/async_asset_store.h"
#include "foundation/pool/ipool.h"
#include "foundation/pool/pool_clock.h"
#include "foundation/pool/pool_settings.h"
#include "foundation/pool/scene_object_pool.h"
#include "platform/events/event.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class PoolManager;
class AssetStorePool;

// Delivers one popped item; listeners added after delivery run at once.
class AssetStorePoolCallback {
 public:
  using Listener = std::function<void(platform::GameObject*)>;
  void AddListener(Listener listener);
  void RemoveAllListeners() { _listeners.clear(); }
  void Raise(platform::GameObject* item);
  bool IsDelivered() const { return _delivered; }
  platform::GameObject* Item() const { return _item.Get(); }

 private:
  std::vector<Listener> _listeners;
  platform::Handle<platform::GameObject> _item;
  bool _delivered = false;
};

// Added to every spawned object: raises Destroyed(key, this) in its removal step.
class NotifyOnRemove final : public platform::Component {
  PLATFORM_COMPONENT(NotifyOnRemove)

 public:
  NotifyOnRemove() = default;
  NotifyOnRemove(const NotifyOnRemove& other) : platform::Component(other) {}  // no listeners

  platform::Event<const std::string&, NotifyOnRemove*> Destroyed;
  std::string AssetKey;
  void OnRemove() override { Destroyed.Raise(AssetKey, this); }
};

class AssetStorePoolableObject final : public pool_detail::PoolableObjectOf<AssetStorePool> {
  PLATFORM_COMPONENT(AssetStorePoolableObject)
};

// Spawned objects per key, with the key's load handle: shared by the pool and the container.
class AssetSpawnTracker {
 public:
  void Track(const std::string& key, platform::GameObject* instance);
  // Forgets obj; releases the key's load once nothing spawned from it is left.
  void Remove(const std::string& key, NotifyOnRemove* obj);
  // Holds one load per key; a second request of the key reuses it.
  bool HasLoad(const std::string& key) const;
  void SetLoad(const std::string& key, AssetLoadHandle handle);
  // Releases a key's load when nothing was spawned from it.
  void ReleaseIfUnused(const std::string& key);
  void ReleaseAll();
  int SpawnedCount(const std::string& key) const;

 private:
  std::map<std::string, std::vector<platform::Handle<platform::GameObject>>> _spawnedAssets;
  std::map<std::string, AssetLoadHandle> _asyncOperationHandles;
};

// Identity, settings, Push, Clear, maintenance and the idle list come from SceneObjectPool.
class AssetStorePool : public pool_detail::SceneObjectPool {
  PLATFORM_COMPONENT(AssetStorePool)

 public:
  AssetStorePool();
  AssetStorePool(const AssetStorePool& other);
  ~AssetStorePool() override;

  void Initialize(const std::string& ident, const PoolSettings& settings,
                  const std::vector<std::string>& keys);

  std::shared_ptr<AssetStorePoolCallback> Pop(platform::Transform* parent);
  void Remove(const std::string& assetReference, NotifyOnRemove* obj);

  void Reset() override;
  // Items requested for the idle list and still on their way.
  int PendingCount() const { return _pending; }
  const std::vector<std::string>& References() const { return _references; }
  const AssetSpawnTracker& Tracker() const { return _tracker; }

  void OnRemove() override;

  // Steps of the shared load-then-instantiate path.
  void OnSpawned(const std::string& key, platform::GameObject* instance);
  void OnSpawnFailed(const std::string& key);

 protected:
  void AddBelowMinItems(int intervals) override;

 private:
  void CreateItem(std::function<void(platform::GameObject*)> completion);
  void RequestIdleItem();
  void HandOut(platform::GameObject* item, platform::Transform* parent,
               AssetStorePoolCallback& callback);

  std::vector<std::string> _references;
  AssetSpawnTracker _tracker;
  int _pending = 0;
  // Callbacks of the store check this before touching the pool.
  std::shared_ptr<AssetStorePool*> _alive;
};

// Loads and spawns objects by key and releases each key's load with its last object.
class AssetStoreObjectContainer {
 public:
  using Completion = std::function<void(platform::GameObject*)>;

  AssetStoreObjectContainer();
  explicit AssetStoreObjectContainer(std::vector<std::string> references);
  ~AssetStoreObjectContainer();
  AssetStoreObjectContainer(const AssetStoreObjectContainer&) = delete;
  AssetStoreObjectContainer& operator=(const AssetStoreObjectContainer&) = delete;

  void LoadAndSpawn(const std::string& key, Completion onCompleted);
  void SpawnFromLoadedReference(const std::string& key, Completion onCompleted);
  // LoadAndSpawn of a random key, nothing done with the result.
  void CreateAsset();
  // The same steps; returns a completion that does nothing and is also called after
  // onCompleted.
  std::function<void()> LoadAndSpawn11111(const std::string& key, Completion onCompleted);
  void Remove(const std::string& assetReference, NotifyOnRemove* obj);
  const std::vector<std::string>& References() const { return _references; }
  std::vector<std::string>& MutableReferences() { return _references; }
  const AssetSpawnTracker& Tracker() const { return _tracker; }

  void OnSpawned(const std::string& key, platform::GameObject* instance);
  void OnSpawnFailed(const std::string& key);

 private:
  void Spawn(const std::string& key, Completion onCompleted);

  std::vector<std::string> _references;
  AssetSpawnTracker _tracker;
  std::shared_ptr<AssetStoreObjectContainer*> _alive;
};
