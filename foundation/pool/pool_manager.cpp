/*
 * Keeps pools findable by name and builds missing ones on demand. Named pools are components on
 * the manager's own object; the map pairs each interface pointer with a component handle, so a
 * pool destroyed elsewhere reads as dead and its name is free again. The Get, Create and Has calls
 * first scan the object's components if _isInitialized is false, then look the name up.
 * Plain-object pools sit in a separate map by type, and only those are updated by Tick.
 */
#include "foundation/pool/pool_manager.h"

#include "foundation/pool/asset_store_pool.h"
#include "foundation/pool/template_pool.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"

// Rebuilds the name map from the components present. Clearing first lets pools keep their own
// names on a rescan; of two components both named "Coin", the later one becomes "Coin1". Type
// pools are untouched.
void PoolManager::Initialize() {
  _poolsMap.clear();
  for (std::size_t i = 0; i < GetGameObject().ComponentCount(); ++i) {
    platform::Component* component = GetGameObject().ComponentAt(i);
    if (!component || component->IsDestroyed()) continue;
    auto* pool = dynamic_cast<IPool*>(component);
    if (!pool) continue;
    const std::string unique = GetUniqueIdentifier(pool->Identifier());
    // Renaming before registering keeps the pool's own identifier equal to its map key.
    pool->SetIdentifier(unique);
    Register(unique, pool, component);
  }
  _isInitialized = true;
}

void PoolManager::EnsureInitialized() {
  if (!_isInitialized) Initialize();
}

void PoolManager::Register(const std::string& identifier, IPool* pool,
                           platform::Component* component) {
  _poolsMap[identifier] = Entry{pool, component};
}

IPool* PoolManager::Find(const std::string& identifier) {
  auto it = _poolsMap.find(identifier);
  if (it == _poolsMap.end()) return nullptr;
  if (!it->second.IsAlive()) {
    // Forgetting the dead entry lets the caller create a new pool under the same name.
    _poolsMap.erase(it);
    return nullptr;
  }
  return it->second.pool;
}

TemplatePool* PoolManager::GetTemplatePool(const std::string& identifier,
                                           const std::vector<platform::GameObject*>& templates) {
  EnsureInitialized();
  if (IPool* existing = Find(identifier)) {
    auto* pool = dynamic_cast<TemplatePool*>(existing);
    if (!pool) {
      platform::LogError("PoolManager: the pool \"", identifier, "\" is not a template pool");
      return nullptr;
    }
    // A template destroyed with an earlier scene would be copied no more; take the new ones.
    if (pool->AllTemplatesGone() && !templates.empty()) {
      platform::LogError("PoolManager: the templates of pool \"", identifier,
                         "\" were destroyed; using the ones now given");
      pool->SetTemplates(templates);
    }
    return pool;
  }
  return autoCreatePools ? CreateTemplatePool(identifier, std::nullopt, templates) : nullptr;
}

// An existing template pool under this name is returned as it is: the settings and templates
// passed here are then ignored.
TemplatePool* PoolManager::CreateTemplatePool(const std::string& name,
                                              std::optional<PoolSettings> settings,
                                              const std::vector<platform::GameObject*>& templates) {
  EnsureInitialized();
  if (IPool* existing = Find(name)) {
    auto* pool = dynamic_cast<TemplatePool*>(existing);
    if (!pool) platform::LogError("PoolManager: the pool \"", name, "\" is not a template pool");
    return pool;
  }
  auto* pool = GetGameObject().AddComponent<TemplatePool>();
  if (!pool) return nullptr;
  pool->Initialize(name, settings ? *settings : PoolSettings(defaultSettings), templates);
  Register(name, pool, pool);
  return pool;
}

AssetStorePool* PoolManager::GetAssetStorePool(const std::string& identifier,
                                               const std::vector<std::string>& keys) {
  EnsureInitialized();
  if (IPool* existing = Find(identifier)) {
    auto* pool = dynamic_cast<AssetStorePool*>(existing);
    if (!pool) {
      platform::LogError("PoolManager: the pool \"", identifier, "\" is not an asset-store pool");
    }
    return pool;
  }
  return autoCreatePools ? CreateAssetStorePool(identifier, std::nullopt, keys) : nullptr;
}

AssetStorePool* PoolManager::CreateAssetStorePool(const std::string& name,
                                                  std::optional<PoolSettings> settings,
                                                  const std::vector<std::string>& keys) {
  EnsureInitialized();
  if (IPool* existing = Find(name)) {
    auto* pool = dynamic_cast<AssetStorePool*>(existing);
    if (!pool) {
      platform::LogError("PoolManager: the pool \"", name, "\" is not an asset-store pool");
    }
    return pool;
  }
  auto* pool = GetGameObject().AddComponent<AssetStorePool>();
  if (!pool) return nullptr;
  pool->Initialize(name, settings ? *settings : PoolSettings(defaultSettings), keys);
  Register(name, pool, pool);
  return pool;
}

bool PoolManager::HasTemplatePool(const std::string& identifier) {
  EnsureInitialized();
  return Find(identifier) != nullptr;
}

// Dead entries count as free. With "X" and "X1" alive, "X" gives "X2".
std::string PoolManager::GetUniqueIdentifier(const std::string& ident) const {
  auto taken = [this](const std::string& id) {
    auto it = _poolsMap.find(id);
    return it != _poolsMap.end() && it->second.IsAlive();
  };
  if (!taken(ident)) return ident;
  for (int n = 1;; ++n) {
    std::string candidate = ident + std::to_string(n);
    if (!taken(candidate)) return candidate;
  }
}

std::vector<IPool*> PoolManager::FindPools(const std::string& prefix) const {
  std::vector<IPool*> result;
  for (const auto& [identifier, entry] : _poolsMap) {
    // rfind from position 0 can match only at the start, so this is a prefix test; an empty prefix
    // matches every live pool.
    if (entry.IsAlive() && identifier.rfind(prefix, 0) == 0) result.push_back(entry.pool);
  }
  return result;
}

void PoolManager::DeletePools(const std::string& prefix) {
  // The matches are collected before any deletion because DeletePool erases from the map that
  // FindPools walks.
  std::vector<IPool*> pools = FindPools(prefix);
  for (auto it = pools.rbegin(); it != pools.rend(); ++it) DeletePool(*it);
}

void PoolManager::DeletePool(IPool* pool) {
  if (!pool) return;
  // The search is by address, so it still works if the pool's identifier was changed after
  // registration. A type pool is not in this map, so passing one does nothing. The erase
  // invalidates the iterator, hence the immediate return.
  for (auto it = _poolsMap.begin(); it != _poolsMap.end(); ++it) {
    if (it->second.pool != pool) continue;
    if (platform::Component* component = it->second.component.Get()) platform::Destroy(component);
    _poolsMap.erase(it);
    return;
  }
}

int PoolManager::Count() const {
  int live = 0;
  for (const auto& [identifier, entry] : _poolsMap) live += entry.IsAlive() ? 1 : 0;
  return live + static_cast<int>(_typePoolsMap.size());
}

std::map<std::string, IPool*> PoolManager::PoolsMap() const {
  std::map<std::string, IPool*> result;
  for (const auto& [identifier, entry] : _poolsMap) {
    if (entry.IsAlive()) result.emplace(identifier, entry.pool);
  }
  return result;
}

void PoolManager::Tick() {
  EnsureInitialized();
  // Type pools are added but not removed, so a differing size is enough to show that the list is
  // stale. Looping over this separate list also keeps the iteration valid if an Update leads to a
  // new type pool being added to the map; that pool gets its first update on the next Tick.
  if (_pools.size() != _typePoolsMap.size()) {
    _pools.clear();
    for (auto& [type, pool] : _typePoolsMap) _pools.push_back(pool.get());
  }
  for (IPool* pool : _pools) pool->Update();
}
