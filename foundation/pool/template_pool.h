// TemplatePool: a pool of scene objects copied from a list of templates; a component on
// the pool manager's object that keeps its idle list between minItems and threshold.
//
// Idle items are children of the pool's object, inactive when autoEnableDisable. Pop hands
// out the oldest idle item (or a new copy), Push takes one back; both send "OnAfterPop" /
// "OnBeforePush" to the item's components. Items destroyed while idle are dropped.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "foundation/pool/ipool.h"
#include "foundation/pool/pool_clock.h"
#include "foundation/pool/pool_settings.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class PoolManager;
class TemplatePool;

// Added to every item a TemplatePool makes: knows the pool to go back to.
class TemplatePoolableObject final : public platform::Component, public IPoolableComponent {
  PLATFORM_COMPONENT(TemplatePoolableObject)

 public:
  TemplatePoolableObject() = default;
  // A copy belongs to no pool: only the pool that made an item may take it back.
  TemplatePoolableObject(const TemplatePoolableObject& other) : platform::Component(other) {}

  void Initialize(TemplatePool* pool);
  TemplatePool* CachedPool() const { return _cachedPool.Get(); }
  void OnBeforePush() override {}
  void OnAfterPop() override {}
  // Pushes the own object into its pool; false (nothing done) when the pool is gone.
  bool ReturnToPool() override;

 private:
  platform::Handle<TemplatePool> _cachedPool;
};

class TemplatePool : public platform::Component, public IPool {
  PLATFORM_COMPONENT(TemplatePool)

 public:
  TemplatePool() = default;
  // Copies the design data only; a copy starts with no idle items.
  TemplatePool(const TemplatePool& other)
      : platform::Component(other),
        IPool(other),
        identifier(other.identifier),
        templates(other.templates),
        settings(other.settings) {}

  void Initialize(const std::string& ident, const PoolSettings& settings,
                  const std::vector<platform::GameObject*>& templates);

  // The oldest idle item, else a new copy when autoCreate is on, else none.
  platform::GameObject* Pop(platform::Transform* parent);
  virtual void Push(platform::GameObject* item);

  const std::string& Identifier() const override { return identifier; }
  void SetIdentifier(const std::string& ident) override;
  PoolSettings& Settings() override { return settings; }
  void SetSettings(const PoolSettings& value) override;
  void Clear() override;
  void Reset() override;
  void Update() override;
  int Count() const override { return static_cast<int>(_objects.size()); }

  // Live templates only.
  std::vector<platform::GameObject*> Templates() const;
  void SetTemplates(const std::vector<platform::GameObject*>& value);
  // True when the list holds no live template (destroyed with an earlier scene).
  bool AllTemplatesGone() const;
  PoolManager* Manager();
  const PoolClock& Clock() const { return _clock; }
  bool Contains(const platform::GameObject* item) const;

  void OnCreate() override;
  void OnFirstFrame() override;
  void Tick() override { Update(); }

  std::string identifier;
  std::vector<platform::Handle<platform::GameObject>> templates;
  PoolSettings settings;

 private:
  platform::GameObject* CreateItem();
  void DropDeadItems();
  void Log(std::string_view message) const;

  std::deque<platform::Handle<platform::GameObject>> _objects;
  PoolClock _clock;
  platform::Handle<PoolManager> _cachedManager;
};

class PoolExtension {
 public:
  // Back to the pool the object came from; destroyed when it has none (or its pool is gone).
  static void ReturnToPoolOrDestroy(platform::GameObject* go);
};
