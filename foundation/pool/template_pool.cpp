/*
 * Supplies a pool with copies of randomly chosen live templates. Pop copies only when no idle item
 * is left, while Reset and AddBelowMinItems copy to fill the idle list. All of them go through
 * CreateItem, which ties the new object to this pool, and ReturnToPoolOrDestroy later follows that
 * tie back to Push.
 */
#include "foundation/pool/template_pool.h"

#include <algorithm>

#include "foundation/util/dt_time.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/scene/game_object.h"

using platform::GameObject;

void TemplatePool::Initialize(const std::string& ident, const PoolSettings& value,
                              const std::vector<GameObject*>& templateList) {
  // Templates come first because StartPool may prewarm at once and needs something to copy.
  SetTemplates(templateList);
  StartPool(ident, value);
}

std::vector<GameObject*> TemplatePool::Templates() const {
  std::vector<GameObject*> live;
  for (const auto& t : templates) {
    if (GameObject* object = t.Get()) live.push_back(object);
  }
  return live;
}

void TemplatePool::SetTemplates(const std::vector<GameObject*>& value) {
  templates.assign(value.begin(), value.end());
}

bool TemplatePool::AllTemplatesGone() const {
  // An empty list also gives true.
  return std::none_of(templates.begin(), templates.end(),
                      [](const auto& t) { return t.IsAlive(); });
}

GameObject* TemplatePool::Pop(platform::Transform* parent) {
  // A dead entry at the front would come out as null, and Pop would make a copy although live
  // items wait behind it.
  DropDeadItems();
  GameObject* item = TakeOldestIdle();
  if (!item && settings.autoCreate) {
    Log("Auto create item");
    item = CreateItem();
  }
  if (!item) return nullptr;
  HandOutItem(*item, parent);
  return item;
}

void TemplatePool::Reset() {
  if (!DTTime::IsPlaying()) return;
  DropDeadItems();
  while (Count() < settings.MinItems()) {
    GameObject* item = CreateItem();
    if (!item) break;  // no live template: nothing to fill with
    AppendIdle(item);
  }
  TrimToThreshold();
  Log("Prewarm/Reset");
}

void TemplatePool::AddBelowMinItems(int intervals) {
  if (Count() >= settings.MinItems()) return;
  // With minItems 3 and 1 idle item, five intervals add only 2.
  const int add = std::min(intervals, settings.MinItems() - Count());
  for (int i = 0; i < add; ++i) {
    Log("Below MinItems: Adding item");
    GameObject* item = CreateItem();
    if (!item) break;
    AppendIdle(item);
  }
}

GameObject* TemplatePool::CreateItem() {
  const std::vector<GameObject*> live = Templates();
  if (live.size() < templates.size()) {
    platform::LogError("[", identifier, "] a template of the pool was destroyed; it is skipped");
    // Shrinking the list to the live templates keeps the same loss from being logged again at the
    // next creation.
    templates.assign(live.begin(), live.end());
  }
  if (live.empty() || IsDestroyed()) return nullptr;
  GameObject* source =
      live[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(live.size())))];
  GameObject* item = platform::Instantiate(*source, &GetTransform());
  if (!item) return nullptr;
  // A template may already carry this component, but a copied one belongs to no pool, so
  // Initialize is needed in both cases.
  auto* poolable = item->GetComponent<TemplatePoolableObject>();
  if (!poolable) poolable = item->AddComponent<TemplatePoolableObject>();
  if (poolable) poolable->Initialize(this);
  item->SetName(source->Name());
  if (settings.autoEnableDisable) item->SetActive(false);
  return item;
}

void PoolExtension::ReturnToPoolOrDestroy(GameObject* go) {
  if (!go || go->IsDestroyed()) return;
  if (auto* poolable = go->GetComponent<IPoolableComponent>()) {
    // True also covers an object that Push ignored as already idle, so it is not destroyed while
    // the pool still lists it.
    if (poolable->ReturnToPool()) return;
  }
  platform::Destroy(go);
}
