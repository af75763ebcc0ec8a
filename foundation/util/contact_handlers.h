// Contact relays: components that turn the physics world's contact steps of their own
// object into events carrying the handler, so a utensil or stage can listen to a trigger or
// collider on another object. The Stay events exist and are never raised.
#pragma once

#include "platform/events/event.h"
#include "platform/physics/collision.h"
#include "platform/scene/component.h"

class TriggerHandler;
class CollisionHandler;

using TriggerHandlerEvent = platform::Event<TriggerHandler*, platform::Collider*>;
using CollisionHandlerEvent = platform::Event<CollisionHandler*, const platform::Collision&>;

class TriggerHandler : public platform::Component {
  PLATFORM_COMPONENT(TriggerHandler)

 public:
  TriggerHandler() = default;
  TriggerHandler(const TriggerHandler& other) : platform::Component(other) {}

  TriggerHandlerEvent& OnContactEnterEvent() { return _onContactEnterEvent; }
  TriggerHandlerEvent& OnContactStayEvent() { return _onContactStayEvent; }
  TriggerHandlerEvent& OnContactExitEvent() { return _onContactExitEvent; }

  void OnContactEnter(platform::Collider* other) override {
    _onContactEnterEvent.Raise(this, other);
  }
  void OnContactExit(platform::Collider* other) override { _onContactExitEvent.Raise(this, other); }

 private:
  TriggerHandlerEvent _onContactEnterEvent;
  TriggerHandlerEvent _onContactStayEvent;
  TriggerHandlerEvent _onContactExitEvent;
};

class CollisionHandler : public platform::Component {
  PLATFORM_COMPONENT(CollisionHandler)

 public:
  CollisionHandler() = default;
  CollisionHandler(const CollisionHandler& other) : platform::Component(other) {}

  CollisionHandlerEvent& OnCollideEnterEvent() { return _onCollideEnterEvent; }
  CollisionHandlerEvent& OnCollideStayEvent() { return _onCollideStayEvent; }
  CollisionHandlerEvent& OnCollideExitEvent() { return _onCollideExitEvent; }

  void OnCollideEnter(const platform::Collision& collision) override {
    _onCollideEnterEvent.Raise(this, collision);
  }
  void OnCollideExit(const platform::Collision& collision) override {
    _onCollideExitEvent.Raise(this, collision);
  }

 private:
  CollisionHandlerEvent _onCollideEnterEvent;
  CollisionHandlerEvent _onCollideStayEvent;
  CollisionHandlerEvent _onCollideExitEvent;
};
