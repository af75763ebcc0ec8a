/*
 * Turns the enter and exit contacts of a set of trigger zones into a covered share. OnCreate
 * builds the zone records and subscribes to their events; OnEnter and OnExit keep each record's
 * list of dough colliders, and a zone stays in _triggered while its list holds one. UpdateProgress
 * publishes the new ratio when _triggered changes. Filling the last zone drops the subscriptions,
 * so later exits no longer lower the progress.
 */
#include "stages/dough/dough_level_progress_checker.h"

#include <algorithm>

#include "foundation/util/contact_handlers.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

DoughLevelProgressChecker::DoughLevelProgressChecker(const DoughLevelProgressChecker& other)
    : Component(other),
      doughDropLayerName(other.doughDropLayerName),
      levelTriggerHandlers(other.levelTriggerHandlers) {}

void DoughLevelProgressChecker::RemapReferences(const platform::CloneMap& map) {
  for (auto& zone : levelTriggerHandlers) map.RemapInPlace(zone);
}

void DoughLevelProgressChecker::OnCreate() {
  _progress.SetValue(0.0f);
  _doughDropLayer = platform::LayerMask::NameToLayer(doughDropLayerName);
  _triggeredTriggerHandlersSet.clear();
  for (const platform::Handle<TriggerHandler>& handle : levelTriggerHandlers) {
    TriggerHandler* zone = handle.Get();
    if (!zone || FindZone(zone)) continue;
    _triggeredTriggerHandlersSet.push_back(Zone{handle, {}});
    _zoneListeners.push_back(zone->OnContactEnterEvent().Subscribe(
        [this](TriggerHandler* z, platform::Collider* c) { OnEnter(z, c); }));
    _zoneListeners.push_back(zone->OnContactExitEvent().Subscribe(
        [this](TriggerHandler* z, platform::Collider* c) { OnExit(z, c); }));
  }
}

void DoughLevelProgressChecker::OnRemove() { ClearListeners(); }

void DoughLevelProgressChecker::ClearListeners() {
  for (platform::Subscription& s : _zoneListeners) s.Dispose();
  _zoneListeners.clear();
  onOperationComplete.RemoveAll();
}

DoughLevelProgressChecker::Zone* DoughLevelProgressChecker::FindZone(
    const TriggerHandler* handler) {
  for (Zone& zone : _triggeredTriggerHandlersSet) {
    if (zone.handler.Get() == handler) return &zone;
  }
  return nullptr;
}

void DoughLevelProgressChecker::UpdateProgress() {
  const std::size_t total = levelTriggerHandlers.size();
  // The cast avoids integer division: 3 of 4 zones give 0.75, not 0. An empty zone list gives 0
  // instead of dividing by zero.
  _progress.SetValue(total > 0 ? static_cast<float>(_triggered.size()) / static_cast<float>(total)
                               : 0.0f);
}

void DoughLevelProgressChecker::OnEnter(TriggerHandler* handler, platform::Collider* collider) {
  Zone* zone = FindZone(handler);
  if (!zone || !collider) return;
  // Only dough counts: the pan's own parts and other food do not cover it.
  if (collider->GetGameObject().Layer() != _doughDropLayer) return;
  // A collider is listed once per zone. OnExit erases a single entry, so a second one would keep
  // the zone covered after the collider had left.
  const bool known = std::any_of(zone->colliders.begin(), zone->colliders.end(),
                                 [collider](const auto& c) { return c.Get() == collider; });
  if (known) return;
  zone->colliders.emplace_back(collider);
  const bool wasTriggered = std::any_of(_triggered.begin(), _triggered.end(),
                                        [handler](const auto& t) { return t.Get() == handler; });
  if (wasTriggered) return;
  _triggered.emplace_back(handler);
  UpdateProgress();
  if (_triggered.size() >= levelTriggerHandlers.size()) {
    // Raise must come before ClearListeners, which also removes the handlers of
    // onOperationComplete. UpdateProgress has already run, so those handlers read the final
    // progress.
    onOperationComplete.Raise();
    ClearListeners();
  }
}

void DoughLevelProgressChecker::OnExit(TriggerHandler* handler, platform::Collider* collider) {
  Zone* zone = FindZone(handler);
  if (!zone || !collider) return;
  auto it = std::find_if(zone->colliders.begin(), zone->colliders.end(),
                         [collider](const auto& c) { return c.Get() == collider; });
  // No layer test is needed here: colliders that OnEnter turned away are not in the list and end
  // at this line.
  if (it == zone->colliders.end()) return;
  zone->colliders.erase(it);
  // With two drops in a zone, the first to leave changes nothing; the second empties the list and
  // uncovers the zone.
  if (!zone->colliders.empty()) return;
  auto triggered = std::find_if(_triggered.begin(), _triggered.end(),
                                [handler](const auto& t) { return t.Get() == handler; });
  if (triggered == _triggered.end()) return;
  _triggered.erase(triggered);
  UpdateProgress();
}
