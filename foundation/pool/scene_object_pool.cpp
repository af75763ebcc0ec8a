/*
 * Runs the shared life of idle scene objects: Push appends to a queue and both handing out and
 * trimming take from its front, so the longest-idle item leaves first. Update turns elapsed time
 * into whole intervals and spends them on either trimming or refilling, not both in one call. The
 * queue holds handles, so an item destroyed elsewhere leaves a dead entry that counts until
 * DropDeadItems removes it.
 */
#include "foundation/pool/scene_object_pool.h"

#include <algorithm>

#include "foundation/pool/pool_manager.h"
#include "foundation/util/dt_time.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"

using platform::GameObject;

namespace pool_detail {

void SceneObjectPool::StartPool(const std::string& ident, const PoolSettings& value) {
  SetIdentifier(ident);
  // The settings must be in place before the next steps, which read speed and prewarm from them.
  settings = value;
  _clock.Start(settings.Speed());
  if (settings.prewarm) Reset();
}

void SceneObjectPool::OnCreate() { _cachedManager = GetComponent<PoolManager>(); }

void SceneObjectPool::OnFirstFrame() {
  if (settings.prewarm) Reset();
}

PoolManager* SceneObjectPool::Manager() {
  // Looks again when the handle is empty, which covers a manager added after OnCreate.
  if (!_cachedManager) _cachedManager = GetComponent<PoolManager>();
  return _cachedManager.Get();
}

void SceneObjectPool::SetIdentifier(const std::string& ident) {
  if (ident != identifier) identifier = ident;
}

void SceneObjectPool::SetSettings(const PoolSettings& value) {
  settings = value;
  settings.OnValidate();
}

bool SceneObjectPool::Contains(const GameObject* item) const {
  return std::any_of(_objects.begin(), _objects.end(),
                     [item](const auto& idle) { return idle.Get() == item; });
}

void SceneObjectPool::HandOutItem(GameObject& item, platform::Transform* parent) {
  // The item gets its new parent before it is activated, and the message comes last, so OnAfterPop
  // finds it in its final place.
  item.GetTransform().SetParent(parent, true);
  if (settings.autoEnableDisable) item.SetActive(true);
  item.SendMessage("OnAfterPop");
  if (settings.Debug()) Log("Pop " + item.Name());
}

void SceneObjectPool::Push(GameObject* item) {
  if (settings.Debug()) Log(std::string("Push ") + (item ? item->Name() : "none"));
  if (!item || item->IsDestroyed() || IsDestroyed()) return;
  // A second entry for the same object would later hand it to two callers.
  if (Contains(item)) {
    platform::LogWarning("[", identifier, "] ", item->Name(), " is already in the pool; ignored");
    return;
  }
  item->SendMessage("OnBeforePush");
  _objects.emplace_back(item);
  item->GetTransform().SetParent(&GetTransform(), true);
  if (settings.autoEnableDisable) item->SetActive(false);
}

void SceneObjectPool::Clear() {
  Log("Clear");
  for (auto& idle : _objects) platform::Destroy(idle.Get());
  _objects.clear();
}

void SceneObjectPool::Update() {
  if (!DTTime::IsPlaying()) return;
  // Dead entries would distort the count: with minItems 3 and one of three entries dead, no refill
  // would happen.
  DropDeadItems();
  const int intervals = _clock.TakeIntervals(settings.Speed());
  if (Count() > settings.Threshold()) {
    // With 8 items and a threshold of 5, one interval removes 1 item and ten intervals remove 3.
    const int drop = std::min(intervals, Count() - settings.Threshold());
    for (int i = 0; i < drop; ++i) {
      Log("Threshold exceeded: Deleting item");
      DestroyOldestIdle();
    }
  } else {
    AddBelowMinItems(intervals);
  }
}

GameObject* SceneObjectPool::TakeOldestIdle() {
  if (_objects.empty()) return nullptr;
  GameObject* item = _objects.front().Get();
  _objects.pop_front();
  return item;
}

void SceneObjectPool::DestroyOldestIdle() {
  // The list must not be empty here. Update and TrimToThreshold ensure that by calling only while
  // the count exceeds threshold, which is never negative.
  platform::Destroy(_objects.front().Get());
  _objects.pop_front();
}

void SceneObjectPool::TrimToThreshold() {
  while (Count() > settings.Threshold()) DestroyOldestIdle();
}

void SceneObjectPool::DropDeadItems() {
  _objects.erase(std::remove_if(_objects.begin(), _objects.end(),
                                [](const auto& idle) { return !idle.IsAlive(); }),
                 _objects.end());
}

void SceneObjectPool::Log(std::string_view message) const {
  LogPoolStep(settings, identifier, Count(), message);
}

}  // namespace pool_detail
