// PoolManager: the scene-wide owner of every pool. Template and asset-store pools are
// components on its object, registered by string identifier; plain-object pools are owned
// here, one per item type, and ticked once a frame.
//
// Callers take pools with GetTemplatePool(template name, {template}) and items with
// Pop(parent); items go back through PoolExtension::ReturnToPoolOrDestroy.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "foundation/pool/ipool.h"
#include "foundation/pool/pool.h"
#include "foundation/pool/pool_settings.h"
#include "foundation/singleton/singleton_component.h"
#include "platform/scene/handle.h"

class TemplatePool;
class AssetStorePool;

class PoolManager : public SingletonComponent<PoolManager> {
  PLATFORM_COMPONENT(PoolManager)

 public:
  // The pool under identifier; made on demand when autoCreatePools. None for a pool of
  // another kind under that identifier (logged).
  TemplatePool* GetTemplatePool(const std::string& identifier,
                                const std::vector<platform::GameObject*>& templates);
  TemplatePool* CreateTemplatePool(const std::string& name, std::optional<PoolSettings> settings,
                                   const std::vector<platform::GameObject*>& templates);
  AssetStorePool* GetAssetStorePool(const std::string& identifier,
                                    const std::vector<std::string>& keys);
  AssetStorePool* CreateAssetStorePool(const std::string& name,
                                       std::optional<PoolSettings> settings,
                                       const std::vector<std::string>& keys);
  bool HasTemplatePool(const std::string& identifier);
  // ident when free, else the first free of ident + "1", ident + "2", ...
  std::string GetUniqueIdentifier(const std::string& ident) const;
  std::vector<IPool*> FindPools(const std::string& prefix) const;
  void DeletePools(const std::string& prefix);
  void DeletePool(IPool* pool);

  template <class T>
  Pool<T>* GetTypePool() {
    auto it = _typePoolsMap.find(std::type_index(typeid(T)));
    if (it != _typePoolsMap.end()) return static_cast<Pool<T>*>(it->second.get());
    return autoCreatePools ? CreateTypePool<T>(std::nullopt) : nullptr;
  }
  template <class T>
  Pool<T>* CreateTypePool(std::optional<PoolSettings> settings) {
    auto& slot = _typePoolsMap[std::type_index(typeid(T))];
    if (!slot)
      slot = std::make_unique<Pool<T>>(settings ? *settings : PoolSettings(defaultSettings));
    return static_cast<Pool<T>*>(slot.get());
  }

  int Count() const;
  bool AutoCreatePools() const { return autoCreatePools; }
  void SetAutoCreatePools(bool value) { autoCreatePools = value; }
  PoolSettings& DefaultSettings() { return defaultSettings; }
  bool IsInitialized() const { return _isInitialized; }
  void SetIsInitialized(bool value) { _isInitialized = value; }
  // Live registered pools by identifier.
  std::map<std::string, IPool*> PoolsMap() const;
  const std::unordered_map<std::type_index, std::unique_ptr<IPool>>& TypePoolsMap() const {
    return _typePoolsMap;
  }

  void Initialize();
  void Tick() override;
  void OnDeactivate() override { _isInitialized = false; }

  bool autoCreatePools = true;
  PoolSettings defaultSettings;

  PoolManager() = default;
  // Pools never copy: a copy of the manager starts with none.
  PoolManager(const PoolManager& other)
      : SingletonComponent<PoolManager>(other),
        autoCreatePools(other.autoCreatePools),
        defaultSettings(other.defaultSettings) {}

 private:
  struct Entry {
    IPool* pool = nullptr;
    platform::Handle<platform::Component> component;
    bool IsAlive() const { return pool && component.IsAlive(); }
  };
  void EnsureInitialized();
  // The live entry under identifier (dead ones are forgotten).
  IPool* Find(const std::string& identifier);
  void Register(const std::string& identifier, IPool* pool, platform::Component* component);

  std::map<std::string, Entry> _poolsMap;
  std::unordered_map<std::type_index, std::unique_ptr<IPool>> _typePoolsMap;
  std::vector<IPool*> _pools;
  bool _isInitialized = false;
};
