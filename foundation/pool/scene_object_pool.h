// What TemplatePool and AssetStorePool share: identity, settings, the upkeep clock, the idle
// list of scene objects and every step that does not depend on where items come from.
//
// Idle items are children of the pool's object, oldest first, inactive when
// autoEnableDisable; items destroyed while idle are dropped. A pool says how it makes items
// and how maintenance refills it below minItems.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "foundation/pool/ipool.h"
#include "foundation/pool/pool_clock.h"
#include "foundation/pool/pool_settings.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class PoolManager;

namespace pool_detail {

class SceneObjectPool : public platform::Component, public IPool {
 public:
  const std::string& Identifier() const override { return identifier; }
  void SetIdentifier(const std::string& ident) override;
  PoolSettings& Settings() override { return settings; }
  void SetSettings(const PoolSettings& value) override;
  void Clear() override;
  // Maintenance: trims above threshold, else refills below minItems, one item per interval.
  void Update() override;
  int Count() const override { return static_cast<int>(_objects.size()); }
  virtual void Push(platform::GameObject* item);

  PoolManager* Manager();
  const PoolClock& Clock() const { return _clock; }
  bool Contains(const platform::GameObject* item) const;

  void OnCreate() override;
  void OnFirstFrame() override;
  void Tick() override { Update(); }

  std::string identifier;
  PoolSettings settings;

 protected:
  SceneObjectPool() = default;
  // Copies the design data only; a copy starts with no idle items.
  SceneObjectPool(const SceneObjectPool& other)
      : platform::Component(other),
        IPool(other),
        identifier(other.identifier),
        settings(other.settings) {}

  // The shared end of Initialize: identity, settings, clock start, prewarm.
  void StartPool(const std::string& ident, const PoolSettings& value);
  // Maintenance below minItems: adds at most `intervals` items.
  virtual void AddBelowMinItems(int intervals) = 0;

  // The oldest idle item, taken off the list; none when the list is empty.
  platform::GameObject* TakeOldestIdle();
  void AppendIdle(platform::GameObject* item) { _objects.emplace_back(item); }
  void DestroyOldestIdle();
  // Destroys the oldest idle items until Count <= threshold.
  void TrimToThreshold();
  // Parents a popped item, activates it and sends "OnAfterPop".
  void HandOutItem(platform::GameObject& item, platform::Transform* parent);
  void DropDeadItems();
  void Log(std::string_view message) const;

 private:
  std::deque<platform::Handle<platform::GameObject>> _objects;
  PoolClock _clock;
  platform::Handle<PoolManager> _cachedManager;
};

// The component on every item a pool makes: knows the pool to go back to. A copy belongs to
// no pool: only the pool that made an item may take it back.
template <class PoolType>
class PoolableObjectOf : public platform::Component, public IPoolableComponent {
 public:
  void Initialize(PoolType* pool) { _cachedPool = pool; }
  PoolType* CachedPool() const { return _cachedPool.Get(); }
  void OnBeforePush() override {}
  void OnAfterPop() override {}
  // Pushes the own object into its pool; false (nothing done) when the pool is gone.
  bool ReturnToPool() override {
    PoolType* pool = _cachedPool.Get();
    if (!pool) return false;
    pool->Push(&GetGameObject());
    return true;
  }

 protected:
  PoolableObjectOf() = default;
  PoolableObjectOf(const PoolableObjectOf& other) : platform::Component(other) {}

 private:
  platform::Handle<PoolType> _cachedPool;
};

}  // namespace pool_detail
