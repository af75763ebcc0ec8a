/*
 * Makes an object from a template, taking it from the template's pool or copying the template. The
 * pooled path goes through a weakly cached manager and does not fall back to a plain copy: without
 * a manager, pool or item the result is null.
 */
#include "foundation/pool/object_creator.h"

#include "foundation/pool/pool_manager.h"
#include "foundation/pool/template_pool.h"
#include "platform/math/quaternion.h"

PoolManager* ObjectCreator::Manager() {
  if (!_cachedManager) _cachedManager = PoolManager::Instance();
  return _cachedManager.Get();
}

platform::GameObject* ObjectCreator::CreateObject(platform::GameObject* templ,
                                                  platform::Transform* anchor, bool shouldUsePool,
                                                  bool shouldReset) {
  if (!templ || templ->IsDestroyed()) return nullptr;
  platform::GameObject* created = nullptr;
  if (shouldUsePool) {
    PoolManager* manager = Manager();
    // The template's name is the key, so two templates both named "Coin" share one pool, and the
    // pool keeps the first one's template while that is alive.
    TemplatePool* pool = manager ? manager->GetTemplatePool(templ->Name(), {templ}) : nullptr;
    created = pool ? pool->Pop(anchor) : nullptr;
  } else {
    created = platform::Instantiate(*templ, anchor);
  }
  if (created && shouldReset) {
    created->GetTransform().SetLocalPosition(platform::Vector3::Zero);
    created->GetTransform().SetLocalScale(platform::Vector3::One);
    created->GetTransform().SetRotation(platform::Quaternion::Identity);
  }
  return created;
}
