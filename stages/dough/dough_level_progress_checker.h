// DoughLevelProgressChecker: how much of the cake pan the dough covers. Each zone (a trigger) of
// levelTriggerHandlers counts once it holds a collider of the dough-drop layer; Progress is the
// share of zones covered, and covering all of them raises onOperationComplete once and stops
// listening. Colliders of other layers are not counted. Only design data reads it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/events/event.h"
#include "platform/events/reactive_property.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class TriggerHandler;
namespace platform {
class Collider;
}

class DoughLevelProgressChecker : public platform::Component {
  PLATFORM_COMPONENT(DoughLevelProgressChecker)

 public:
  DoughLevelProgressChecker() = default;
  // Design data only.
  DoughLevelProgressChecker(const DoughLevelProgressChecker& other);

  platform::Event<> onOperationComplete;
  std::string doughDropLayerName;
  std::vector<platform::Handle<TriggerHandler>> levelTriggerHandlers;

  platform::Event<>& OnOperationComplete() { return onOperationComplete; }
  platform::ReactiveProperty<float>& Progress() { return _progress; }
  void ClearListeners();

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  struct Zone {
    platform::Handle<TriggerHandler> handler;
    std::vector<platform::Handle<platform::Collider>> colliders;
  };
  Zone* FindZone(const TriggerHandler* handler);
  void OnEnter(TriggerHandler* zone, platform::Collider* collider);
  void OnExit(TriggerHandler* zone, platform::Collider* collider);
  void UpdateProgress();

  std::vector<Zone> _triggeredTriggerHandlersSet;
  std::vector<platform::Handle<TriggerHandler>> _triggered;
  int _doughDropLayer = -1;
  platform::ReactiveProperty<float> _progress{0.0f};
  std::vector<platform::Subscription> _zoneListeners;
};
