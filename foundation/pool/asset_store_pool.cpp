/*
 * Hands out pooled objects that are loaded by key and instantiated over later frames, and offers a
 * container that spawns by key without pooling. Both owners go through LoadAndInstantiate, which
 * loads a key if needed, instantiates it, lets the owner register the instance in OnSpawned and
 * then calls the completion. A notifier component on each instance reports its removal back to the
 * owner's tracker, which drops the key's load with the last instance. Because the store answers
 * later, its callbacks reach an owner through a weak pointer to _alive, whose target is nulled
 * when the owner goes away.
 */
#include "foundation/pool/asset_store_pool.h"

#include <algorithm>
#include <utility>

#include "foundation/util/dt_time.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"

using platform::GameObject;

// --- AssetStorePoolCallback ---------------------------------------------------------------

void AssetStorePoolCallback::AddListener(Listener listener) {
  if (!listener) return;
  // After delivery the listener runs here and is not stored. The item comes from a handle, so it
  // is read at this moment rather than remembered as a bare pointer.
  if (_delivered) {
    listener(_item.Get());
    return;
  }
  _listeners.push_back(std::move(listener));
}

// The item and the flag are set before any listener runs, so a listener that adds another one gets
// it called at once.
void AssetStorePoolCallback::Raise(GameObject* item) {
  _item = item;
  _delivered = true;
  // Iterating over a copy keeps the loop valid when a listener calls RemoveAllListeners on this
  // callback.
  std::vector<Listener> listeners = _listeners;
  for (auto& listener : listeners) listener(item);
}

// --- AssetSpawnTracker ----------------------------------------------------------------------

void AssetSpawnTracker::Track(const std::string& key, GameObject* instance) {
  _spawnedAssets[key].emplace_back(instance);
}

// Runs from the removal step of the spawned object, through its NotifyOnRemove. With two instances
// of a key, the first removal leaves one entry and returns early; the second empties the list,
// erases it and releases the key's load.
void AssetSpawnTracker::Remove(const std::string& key, NotifyOnRemove* obj) {
  if (obj) AsyncAssetStore::ReleaseInstance(&obj->GetGameObject());
  auto it = _spawnedAssets.find(key);
  if (it == _spawnedAssets.end()) return;
  auto& list = it->second;
  GameObject* object = obj ? &obj->GetGameObject() : nullptr;
  // The object is already being removed at this point, so entries are matched by raw pointer
  // instead of through the handle's Get.
  const auto found =
      std::find_if(list.begin(), list.end(), [object](const auto& h) { return h.Raw() == object; });
  if (found == list.end()) return;
  list.erase(found);
  if (!list.empty()) return;
  platform::LogInfo("Removed all ", key);
  _spawnedAssets.erase(it);
  auto load = _asyncOperationHandles.find(key);
  if (load != _asyncOperationHandles.end()) {
    if (AsyncAssetStore::IsValid(load->second)) AsyncAssetStore::Release(load->second);
    _asyncOperationHandles.erase(load);
  }
}

// True as soon as the load has been requested, even if its callback has not run yet, because the
// store lists a load from the moment it is asked for.
bool AssetSpawnTracker::HasLoad(const std::string& key) const {
  auto it = _asyncOperationHandles.find(key);
  return it != _asyncOperationHandles.end() && AsyncAssetStore::IsValid(it->second);
}

void AssetSpawnTracker::SetLoad(const std::string& key, AssetLoadHandle handle) {
  auto it = _asyncOperationHandles.find(key);
  if (it != _asyncOperationHandles.end() && !(it->second == handle)) {
    AsyncAssetStore::Release(it->second);  // never leave an earlier load behind
  }
  _asyncOperationHandles[key] = handle;
}

// Called after a failed spawn. A key that still has tracked instances keeps its load, which Remove
// releases later.
void AssetSpawnTracker::ReleaseIfUnused(const std::string& key) {
  if (SpawnedCount(key) > 0) return;
  auto load = _asyncOperationHandles.find(key);
  if (load == _asyncOperationHandles.end()) return;
  AsyncAssetStore::Release(load->second);
  _asyncOperationHandles.erase(load);
}

// Drops the loads and forgets the instances without destroying them. A second call finds both maps
// empty and does nothing, which lets OnRemove and the destructor both call it.
void AssetSpawnTracker::ReleaseAll() {
  for (auto& [key, handle] : _asyncOperationHandles) AsyncAssetStore::Release(handle);
  _asyncOperationHandles.clear();
  _spawnedAssets.clear();
}

int AssetSpawnTracker::SpawnedCount(const std::string& key) const {
  auto it = _spawnedAssets.find(key);
  return it == _spawnedAssets.end() ? 0 : static_cast<int>(it->second.size());
}

// --- Shared load-then-instantiate step ------------------------------------------------------

namespace {
// Loads key (once per tracker), instantiates it under parent and tracks the instance. `alive`
// is checked before touching the owner; `onRemove` is bound to the instance's removal.
template <class Owner>
void LoadAndInstantiate(const std::shared_ptr<Owner*>& alive, AssetSpawnTracker& tracker,
                        const std::string& key, platform::Transform* parent,
                        std::function<void(GameObject*)> done) {
  // The weak pointer fails to lock once the owner is destroyed, and the pointer inside is null
  // once the owner was removed but still exists. Both checks are needed, and in either case done
  // is not called.
  std::weak_ptr<Owner*> weak = alive;
  auto instantiate = [weak, key, parent, done](GameObject* asset) {
    auto owner = weak.lock();
    if (!owner || !*owner) return;
    if (!asset) {
      (*owner)->OnSpawnFailed(key);
      done(nullptr);
      return;
    }
    // The lambda holds its own copy of key, so it does not depend on the owner's key list staying
    // unchanged until the instance arrives.
    AsyncAssetStore::InstantiateAsync(key, parent, [weak, key, done](GameObject* instance) {
      auto ownerNow = weak.lock();
      if (!ownerNow || !*ownerNow) {
        AsyncAssetStore::ReleaseInstance(instance);  // nobody waits for it any more
        return;
      }
      // A null instance also comes back when the parent was destroyed while the request was
      // waiting.
      if (!instance) {
        (*ownerNow)->OnSpawnFailed(key);
        done(nullptr);
        return;
      }
      (*ownerNow)->OnSpawned(key, instance);
      // OnSpawned has run by now, so the instance is tracked and carries its notifier before the
      // caller sees it.
      done(instance);
    });
  };
  // A requested load is enough to go straight to instantiation, so a second request made before
  // the first load reports back skips that wait and can arrive earlier.
  if (tracker.HasLoad(key)) {
    instantiate(platform::TemplateRegistry::Find(key));
    return;
  }
  // The store calls back on a later frame, so the handle is recorded before instantiate can run.
  // On failure ReleaseIfUnused relies on finding it there.
  tracker.SetLoad(key, AsyncAssetStore::LoadAssetAsync(key, instantiate));
}
}  // namespace

// --- AssetStorePool -------------------------------------------------------------------------

AssetStorePool::AssetStorePool() : _alive(std::make_shared<AssetStorePool*>(this)) {}

// A copy takes the keys but starts with an empty tracker, nothing pending and its own _alive.
// Sharing _alive would send store callbacks for one pool to the other.
AssetStorePool::AssetStorePool(const AssetStorePool& other)
    : SceneObjectPool(other),
      _references(other._references),
      _alive(std::make_shared<AssetStorePool*>(this)) {}

AssetStorePool::~AssetStorePool() {
  *_alive = nullptr;
  _tracker.ReleaseAll();
}

void AssetStorePool::Initialize(const std::string& ident, const PoolSettings& value,
                                const std::vector<std::string>& keys) {
  // The keys go in before the pool starts, since Reset and AddBelowMinItems request nothing while
  // the list is empty.
  _references = keys;
  StartPool(ident, value);
}

// Cuts the pool off from outstanding store callbacks and item notifications first, then releases
// its loads.
void AssetStorePool::OnRemove() {
  *_alive = nullptr;
  _tracker.ReleaseAll();
}

// An idle item is delivered before Pop returns. Otherwise a new one is requested and the callback
// is raised later, or at once with null when the pool has no keys.
std::shared_ptr<AssetStorePoolCallback> AssetStorePool::Pop(platform::Transform* parent) {
  auto callback = std::make_shared<AssetStorePoolCallback>();
  DropDeadItems();
  if (GameObject* item = TakeOldestIdle()) {
    HandOut(item, parent, *callback);
    return callback;
  }
  // With autoCreate off and nothing idle, the callback goes back undelivered, and Pop arranges no
  // later delivery.
  if (!settings.autoCreate) return callback;
  Log("Auto create item");
  // The parent may be destroyed before the item arrives, so it is held by handle. If it is gone by
  // then, the item is handed out with a null parent, as for Pop(nullptr).
  platform::Handle<platform::Transform> parentHandle(parent);
  const bool hasParent = parent != nullptr;
  std::weak_ptr<AssetStorePool*> weak = _alive;
  CreateItem([weak, callback, parentHandle, hasParent](GameObject* item) {
    auto pool = weak.lock();
    if (!pool || !*pool) return;
    if (!item) {
      callback->Raise(nullptr);
      return;
    }
    platform::Transform* target = parentHandle.Get();
    (*pool)->HandOut(item, hasParent && !target ? nullptr : target, *callback);
  });
  return callback;
}

// Placing the item comes before raising the callback, so listeners see it under its parent.
void AssetStorePool::HandOut(GameObject* item, platform::Transform* parent,
                             AssetStorePoolCallback& callback) {
  HandOutItem(*item, parent);
  callback.Raise(item);
}

void AssetStorePool::Remove(const std::string& assetReference, NotifyOnRemove* obj) {
  _tracker.Remove(assetReference, obj);
}

void AssetStorePool::OnSpawned(const std::string& key, GameObject* instance) {
  _tracker.Track(key, instance);
  auto* notifier = instance->AddComponent<NotifyOnRemove>();
  if (notifier) {
    notifier->AssetKey = key;
    std::weak_ptr<AssetStorePool*> weak = _alive;
    // An item can outlive its pool, so the notification checks the weak pointer before calling
    // Remove.
    notifier->Destroyed.Add([weak](const std::string& assetKey, NotifyOnRemove* removed) {
      auto pool = weak.lock();
      if (pool && *pool) (*pool)->Remove(assetKey, removed);
    });
  }
  auto* poolable = instance->GetComponent<AssetStorePoolableObject>();
  // A template that already carries the component keeps it and is just bound to this pool.
  if (!poolable) poolable = instance->AddComponent<AssetStorePoolableObject>();
  if (poolable) poolable->Initialize(this);
  instance->GetTransform().SetParent(&GetTransform(), true);
  if (settings.autoEnableDisable) instance->SetActive(false);
}

void AssetStorePool::OnSpawnFailed(const std::string& key) { _tracker.ReleaseIfUnused(key); }

// Picks a key at random for each item. The index relies on Range leaving out its upper bound: with
// two keys it must give 0 or 1. Without keys, completion gets null before this returns.
void AssetStorePool::CreateItem(std::function<void(GameObject*)> completion) {
  if (_references.empty()) {
    completion(nullptr);
    return;
  }
  const std::string& key = _references[static_cast<size_t>(
      platform::Random::Range(0, static_cast<int>(_references.size())))];
  LoadAndInstantiate(_alive, _tracker, key, &GetTransform(), std::move(completion));
}

void AssetStorePool::RequestIdleItem() {
  // Counted before the request, because CreateItem may complete immediately.
  ++_pending;
  std::weak_ptr<AssetStorePool*> weak = _alive;
  CreateItem([weak](GameObject* item) {
    auto pool = weak.lock();
    if (!pool || !*pool) return;
    AssetStorePool& self = **pool;
    // Failed items are counted off too; otherwise they would hold back later refills for good.
    --self._pending;
    if (item) self.AppendIdle(item);
  });
}

// With MinItems 3 and an empty pool, the loop makes three requests; a second Reset before they
// arrive sees 0 + 3 and makes none. The check for an empty key list must stay ahead of the loop:
// such requests fail at once, the sum would not grow and the loop would not end.
void AssetStorePool::Reset() {
  if (!DTTime::IsPlaying()) return;
  DropDeadItems();
  // Items still on their way count, so a refill never asks for more than minItems.
  if (_references.empty()) return;
  while (Count() + _pending < settings.MinItems()) RequestIdleItem();
  TrimToThreshold();
  Log("Prewarm/Reset");
}

void AssetStorePool::AddBelowMinItems(int intervals) {
  // Items still on their way count here too.
  if (Count() + _pending >= settings.MinItems() || _references.empty()) return;
  // Fixed before the loop, as each request raises _pending. With 5 intervals, MinItems 3, one item
  // present and one pending, min(5, 1) requests one.
  const int add = std::min(intervals, settings.MinItems() - Count() - _pending);
  for (int i = 0; i < add; ++i) {
    Log("Below MinItems: Adding item");
    RequestIdleItem();
  }
}

// --- AssetStoreObjectContainer ----------------------------------------------------------------

AssetStoreObjectContainer::AssetStoreObjectContainer()
    : _alive(std::make_shared<AssetStoreObjectContainer*>(this)) {}

AssetStoreObjectContainer::AssetStoreObjectContainer(std::vector<std::string> references)
    : _references(std::move(references)),
      _alive(std::make_shared<AssetStoreObjectContainer*>(this)) {}

// Spawned objects stay alive; their later removal no longer reaches the container.
AssetStoreObjectContainer::~AssetStoreObjectContainer() {
  *_alive = nullptr;
  _tracker.ReleaseAll();
}

void AssetStoreObjectContainer::Spawn(const std::string& key, Completion onCompleted) {
  // LoadAndInstantiate calls its completion unchecked, so an empty one is replaced by a no-op.
  if (!onCompleted) onCompleted = [](GameObject*) {};
  LoadAndInstantiate(_alive, _tracker, key, nullptr, std::move(onCompleted));
}

void AssetStoreObjectContainer::LoadAndSpawn(const std::string& key, Completion onCompleted) {
  Spawn(key, std::move(onCompleted));
}

// Takes the same path as LoadAndSpawn; LoadAndInstantiate decides whether a load is still needed.
void AssetStoreObjectContainer::SpawnFromLoadedReference(const std::string& key,
                                                         Completion onCompleted) {
  Spawn(key, std::move(onCompleted));
}

void AssetStoreObjectContainer::CreateAsset() {
  if (_references.empty()) return;
  LoadAndSpawn(_references[static_cast<size_t>(
                   platform::Random::Range(0, static_cast<int>(_references.size())))],
               nullptr);
}

std::function<void()> AssetStoreObjectContainer::LoadAndSpawn11111(const std::string& key,
                                                                   Completion onCompleted) {
  std::function<void()> nothing = [] {};
  LoadAndSpawn(key, [onCompleted, nothing](GameObject* instance) {
    // The wrapper is itself never empty, so Spawn's check cannot catch an empty onCompleted and it
    // is tested here.
    if (onCompleted) onCompleted(instance);
    nothing();
  });
  return nothing;
}

void AssetStoreObjectContainer::Remove(const std::string& assetReference, NotifyOnRemove* obj) {
  _tracker.Remove(assetReference, obj);
}

// Unlike in the pool, the instance gets no poolable component and keeps its parent and active
// state.
void AssetStoreObjectContainer::OnSpawned(const std::string& key, GameObject* instance) {
  _tracker.Track(key, instance);
  if (auto* notifier = instance->AddComponent<NotifyOnRemove>()) {
    notifier->AssetKey = key;
    std::weak_ptr<AssetStoreObjectContainer*> weak = _alive;
    notifier->Destroyed.Add([weak](const std::string& assetKey, NotifyOnRemove* removed) {
      auto container = weak.lock();
      if (container && *container) (*container)->Remove(assetKey, removed);
    });
  }
}

void AssetStoreObjectContainer::OnSpawnFailed(const std::string& key) {
  _tracker.ReleaseIfUnused(key);
}
