/*
 * Drives a template pool and an asset-store pool obtained from the scene-wide manager. Template
 * items are returned by Pop and placed right there, while the asset-store pool returns a callback
 * object and the item reaches a listener, so placement and the return timer sit inside that
 * listener. The delayed steps hold handles and weak pointers, since items, callbacks or this
 * component may be gone when they run.
 */
#include "foundation/pool/pool_test_component.h"

#include "foundation/pool/asset_store_pool.h"
#include "foundation/pool/pool_manager.h"
#include "foundation/pool/template_pool.h"
#include "platform/math/random.h"
#include "platform/scene/game_object.h"
#include "platform/scene/timers.h"

namespace {
platform::Vector3 RandomSpot() {
  return {platform::Random::Range(-10.0f, 10.0f), platform::Random::Range(-10.0f, 10.0f),
          platform::Random::Range(-10.0f, 10.0f)};
}
}  // namespace

void PoolTest::OnFirstFrame() {
  PoolManager* manager = PoolManager::Instance();
  if (!manager) return;
  std::vector<platform::GameObject*> live;
  for (const auto& t : templates) {
    if (t) live.push_back(t.Get());
  }
  if (TemplatePool* pool = manager->GetTemplatePool(TEMPLATE_POOL_ID, live)) {
    for (int i = 0; i < ITEM_COUNT; ++i) {
      platform::GameObject* item = pool->Pop(templateParent.Get());
      // Without an item there is nothing to place, and later rounds would ask the same pool again.
      if (!item) break;
      item->GetTransform().SetLocalPosition(RandomSpot());
      // If the item is destroyed before the timer fires, the handle yields null, which
      // ReturnToPoolOrDestroy ignores.
      platform::Handle<platform::GameObject> handle(item);
      Track(platform::Timers::Once(this, platform::Random::Range(3.0f, 10.0f), [handle] {
        PoolExtension::ReturnToPoolOrDestroy(handle.Get());
      }));
    }
  }
  if (AssetStorePool* pool = manager->GetAssetStorePool(ASSET_POOL_ID, assetKeys)) {
    for (int i = 0; i < ITEM_COUNT; ++i) {
      std::shared_ptr<AssetStorePoolCallback> callback = pool->Pop(assetParent.Get());
      platform::Handle<PoolTest> self(this);
      std::weak_ptr<AssetStorePoolCallback> weakCallback = callback;  // no cycle through itself
      callback->AddListener([self, weakCallback](platform::GameObject* item) {
        PoolTest* owner = self.Get();
        if (!item || !owner) return;
        item->GetTransform().SetLocalPosition(RandomSpot());
        platform::Handle<platform::GameObject> handle(item);
        owner->Track(platform::Timers::Once(owner, platform::Random::Range(3.0f, 10.0f),
                                            [handle, weakCallback] {
                                              // Listeners are removed before the item goes back;
                                              // if the callback is already freed, there are none
                                              // left to remove.
                                              if (auto c = weakCallback.lock())
                                                c->RemoveAllListeners();
                                              PoolExtension::ReturnToPoolOrDestroy(handle.Get());
                                            }));
      });
    }
  }
}
