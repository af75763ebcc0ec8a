// TemplatePool: a pool of scene objects copied from a list of templates; a component on
// the pool manager's object that keeps its idle list between minItems and threshold.
//
// Idle items are children of the pool's object, inactive when autoEnableDisable. Pop hands
// out the oldest idle item (or a new copy), Push takes one back; both send "OnAfterPop" /
// "OnBeforePush" to the item's components. Items destroyed while idle are dropped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/pool/pool_settings.h"
#include "foundation/pool/scene_object_pool.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class PoolManager;
class TemplatePool;

// Added to every item a TemplatePool makes: knows the pool to go back to.
class TemplatePoolableObject final : public pool_detail::PoolableObjectOf<TemplatePool> {
  PLATFORM_COMPONENT(TemplatePoolableObject)
};

// Identity, settings, Push, Clear, maintenance and the idle list come from SceneObjectPool.
class TemplatePool : public pool_detail::SceneObjectPool {
  PLATFORM_COMPONENT(TemplatePool)

 public:
  TemplatePool() = default;
  // Copies the design data only; a copy starts with no idle items.
  TemplatePool(const TemplatePool& other) : SceneObjectPool(other), templates(other.templates) {}

  void Initialize(const std::string& ident, const PoolSettings& settings,
                  const std::vector<platform::GameObject*>& templates);

  // The oldest idle item, else a new copy when autoCreate is on, else none.
  platform::GameObject* Pop(platform::Transform* parent);
  void Reset() override;

  // Live templates only.
  std::vector<platform::GameObject*> Templates() const;
  void SetTemplates(const std::vector<platform::GameObject*>& value);
  // True when the list holds no live template (destroyed with an earlier scene).
  bool AllTemplatesGone() const;

  std::vector<platform::Handle<platform::GameObject>> templates;

 protected:
  void AddBelowMinItems(int intervals) override;

 private:
  platform::GameObject* CreateItem();
};

class PoolExtension {
 public:
  // Back to the pool the object came from; destroyed when it has none (or its pool is gone).
  static void ReturnToPoolOrDestroy(platform::GameObject* go);
};
