#include "foundation/pool/template_pool.h"

#include <algorithm>

#include "foundation/pool/pool_manager.h"
#include "foundation/util/dt_time.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/scene/game_object.h"

using platform::GameObject;

void TemplatePoolableObject::Initialize(TemplatePool* pool) { _cachedPool = pool; }

bool TemplatePoolableObject::ReturnToPool() {
  TemplatePool* pool = _cachedPool.Get();
  if (!pool) return false;
  pool->Push(&GetGameObject());
  return true;
}

void TemplatePool::Initialize(const std::string& ident, const PoolSettings& value,
                              const std::vector<GameObject*>& templateList) {
  SetIdentifier(ident);
  settings = value;
  SetTemplates(templateList);
  _clock.Start(settings.Speed());
  if (settings.prewarm) Reset();
}

void TemplatePool::OnCreate() { _cachedManager = GetComponent<PoolManager>(); }

void TemplatePool::OnFirstFrame() {
  if (settings.prewarm) Reset();
}

PoolManager* TemplatePool::Manager() {
  if (!_cachedManager) _cachedManager = GetComponent<PoolManager>();
  return _cachedManager.Get();
}

void TemplatePool::SetIdentifier(const std::string& ident) {
  if (ident != identifier) identifier = ident;
}

void TemplatePool::SetSettings(const PoolSettings& value) {
  settings = value;
  settings.OnValidate();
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
  return std::none_of(templates.begin(), templates.end(),
                      [](const auto& t) { return t.IsAlive(); });
}

bool TemplatePool::Contains(const GameObject* item) const {
  return std::any_of(_objects.begin(), _objects.end(),
                     [item](const auto& idle) { return idle.Get() == item; });
}

GameObject* TemplatePool::Pop(platform::Transform* parent) {
  DropDeadItems();
  GameObject* item = nullptr;
  if (!_objects.empty()) {
    item = _objects.front().Get();
    _objects.pop_front();
  } else if (settings.autoCreate) {
    Log("Auto create item");
    item = CreateItem();
  }
  if (!item) return nullptr;
  item->GetTransform().SetParent(parent, true);
  if (settings.autoEnableDisable) item->SetActive(true);
  item->SendMessage("OnAfterPop");
  if (settings.Debug()) Log("Pop " + item->Name());
  return item;
}

void TemplatePool::Push(GameObject* item) {
  if (settings.Debug()) Log(std::string("Push ") + (item ? item->Name() : "none"));
  if (!item || item->IsDestroyed() || IsDestroyed()) return;
  if (Contains(item)) {
    platform::LogWarning("[", identifier, "] ", item->Name(), " is already in the pool; ignored");
    return;
  }
  item->SendMessage("OnBeforePush");
  _objects.emplace_back(item);
  item->GetTransform().SetParent(&GetTransform(), true);
  if (settings.autoEnableDisable) item->SetActive(false);
}

void TemplatePool::Clear() {
  Log("Clear");
  for (auto& idle : _objects) platform::Destroy(idle.Get());
  _objects.clear();
}

void TemplatePool::Reset() {
  if (!DTTime::IsPlaying()) return;
  DropDeadItems();
  while (Count() < settings.MinItems()) {
    GameObject* item = CreateItem();
    if (!item) break;  // no live template: nothing to fill with
    _objects.emplace_back(item);
  }
  while (Count() > settings.Threshold()) {
    platform::Destroy(_objects.front().Get());
    _objects.pop_front();
  }
  Log("Prewarm/Reset");
}

void TemplatePool::Update() {
  if (!DTTime::IsPlaying()) return;
  DropDeadItems();
  const int intervals = _clock.TakeIntervals(settings.Speed());
  if (Count() > settings.Threshold()) {
    const int drop = std::min(intervals, Count() - settings.Threshold());
    for (int i = 0; i < drop; ++i) {
      Log("Threshold exceeded: Deleting item");
      platform::Destroy(_objects.front().Get());
      _objects.pop_front();
    }
  } else if (Count() < settings.MinItems()) {
    const int add = std::min(intervals, settings.MinItems() - Count());
    for (int i = 0; i < add; ++i) {
      Log("Below MinItems: Adding item");
      GameObject* item = CreateItem();
      if (!item) break;
      _objects.emplace_back(item);
    }
  }
}

GameObject* TemplatePool::CreateItem() {
  const std::vector<GameObject*> live = Templates();
  if (live.size() < templates.size()) {
    platform::LogError("[", identifier, "] a template of the pool was destroyed; it is skipped");
    templates.assign(live.begin(), live.end());
  }
  if (live.empty() || IsDestroyed()) return nullptr;
  GameObject* source =
      live[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(live.size())))];
  GameObject* item = platform::Instantiate(*source, &GetTransform());
  if (!item) return nullptr;
  auto* poolable = item->GetComponent<TemplatePoolableObject>();
  if (!poolable) poolable = item->AddComponent<TemplatePoolableObject>();
  if (poolable) poolable->Initialize(this);
  item->SetName(source->Name());
  if (settings.autoEnableDisable) item->SetActive(false);
  return item;
}

void TemplatePool::DropDeadItems() {
  _objects.erase(std::remove_if(_objects.begin(), _objects.end(),
                                [](const auto& idle) { return !idle.IsAlive(); }),
                 _objects.end());
}

void TemplatePool::Log(std::string_view message) const {
  LogPoolStep(settings, identifier, Count(), message);
}

void PoolExtension::ReturnToPoolOrDestroy(GameObject* go) {
  if (!go || go->IsDestroyed()) return;
  if (auto* poolable = go->GetComponent<IPoolableComponent>()) {
    if (poolable->ReturnToPool()) return;
  }
  platform::Destroy(go);
}
