// Quick-time events: short gesture challenges (swipe up, right, left or down, or tap) that the
// frying-pan strategies put before the player one at a time.
//
// StartEvent(d) raises onStartEvent and runs a per-frame step that adds the scaled frame delta
// to EventTimer; like every per-frame stream it first runs on the frame after the start, and the
// first step that finds the timer at or past d fails the event. The strategy forwards pointer
// input; a recognised gesture completes the event, a wrong one fails it. Completing, failing
// and stopping end the step and drop the result listeners. Judging does not check that the
// event was started (strategies 2 and 3 forward input to events they only show).
//
// Swipes are measured against a percentage of the screen: the right swipe against its width,
// the other three (left included) against its height.
#pragma once

#include <vector>

#include "game/interactable.h"
#include "platform/events/event.h"
#include "platform/events/reactive_property.h"
#include "platform/events/subscription.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/storage/json.h"

enum class QuickTimeEventType : int {
  None = 0,
  SwipeUp = 1,
  SwipeRight = 2,
  SwipeLeft = 3,
  SwipeDown = 4,
  Tap = 5,
};

class QuickTimeEvent : public platform::Component, public IInteractable {
 public:
  QuickTimeEvent() = default;
  QuickTimeEvent(const QuickTimeEvent& other) : platform::Component(other) {}

  platform::Event<> onStartEvent;
  platform::Event<> onCompleteEvent;
  platform::Event<> onFailEvent;

  platform::Event<>& OnStartEvent() { return onStartEvent; }
  platform::Event<>& OnCompleteEvent() { return onCompleteEvent; }
  platform::Event<>& OnFailEvent() { return onFailEvent; }
  platform::ReactiveProperty<float>& EventTimer() { return _eventTimer; }
  // EventTimer divided by the duration of the current start (not clamped).
  const platform::Observable<float>& EventRelativeTimer() const { return _eventRelativeTimer; }
  bool IsRunning() const { return !_updateDisposable.IsDisposed(); }

  virtual QuickTimeEventType EventType() const = 0;
  void OnCreate() override;
  void OnRemove() override;
  // The point a gesture is measured from when the pointer was already down at the start.
  virtual void SetStartInput(const platform::Vector3& position) = 0;

  void StartEvent(float eventDuration);
  void CompleteEvent();
  void FailEvent();
  void StopEvent();

 protected:
  platform::Subscription _updateDisposable;
  float _eventDuration = 1.0f;
  platform::ReactiveProperty<float> _eventTimer{0.0f};
  platform::Observable<float> _eventRelativeTimer{nullptr};
};

// The four swipe kinds; only the direction that completes differs.
class SwipeQuickTimeEvent : public QuickTimeEvent {
 public:
  enum class Direction { Up, Right, Left, Down };

  SwipeQuickTimeEvent() = default;
  SwipeQuickTimeEvent(const SwipeQuickTimeEvent& other)
      : QuickTimeEvent(other), swipeDistancePercent(other.swipeDistancePercent) {}

  float swipeDistancePercent = 15.0f;

  void OnCreate() override;
  void SetStartInput(const platform::Vector3& position) override;
  void PointerDown(const platform::Vector3& position) override;
  void Drag(const platform::Vector3& position) override;
  void PointerUp(const platform::Vector3& position) override;
  float SwipeDistance() const { return _swipeDistance; }

 protected:
  virtual Direction OwnDirection() const = 0;
  // Whether the minimum length is a share of the screen width (else of its height).
  virtual bool MeasuredOnWidth() const { return false; }

 private:
  platform::Vector3 _verticalOffset;
  platform::Vector3 _horizontalOffset;
  float _swipeDistance = 0.0f;
};

class SwipeUpQuickTimeEvent final : public SwipeQuickTimeEvent {
  PLATFORM_COMPONENT(SwipeUpQuickTimeEvent)
 public:
  SwipeUpQuickTimeEvent() = default;
  SwipeUpQuickTimeEvent(const SwipeUpQuickTimeEvent&) = default;
  QuickTimeEventType EventType() const override { return QuickTimeEventType::SwipeUp; }

 protected:
  Direction OwnDirection() const override { return Direction::Up; }
};

class SwipeRightQuickTimeEvent final : public SwipeQuickTimeEvent {
  PLATFORM_COMPONENT(SwipeRightQuickTimeEvent)
 public:
  SwipeRightQuickTimeEvent() = default;
  SwipeRightQuickTimeEvent(const SwipeRightQuickTimeEvent&) = default;
  QuickTimeEventType EventType() const override { return QuickTimeEventType::SwipeRight; }

 protected:
  Direction OwnDirection() const override { return Direction::Right; }
  bool MeasuredOnWidth() const override { return true; }
};

class SwipeLeftQuickTimeEvent final : public SwipeQuickTimeEvent {
  PLATFORM_COMPONENT(SwipeLeftQuickTimeEvent)
 public:
  SwipeLeftQuickTimeEvent() = default;
  SwipeLeftQuickTimeEvent(const SwipeLeftQuickTimeEvent&) = default;
  QuickTimeEventType EventType() const override { return QuickTimeEventType::SwipeLeft; }

 protected:
  Direction OwnDirection() const override { return Direction::Left; }
};

class SwipeDownQuickTimeEvent final : public SwipeQuickTimeEvent {
  PLATFORM_COMPONENT(SwipeDownQuickTimeEvent)
 public:
  SwipeDownQuickTimeEvent() = default;
  SwipeDownQuickTimeEvent(const SwipeDownQuickTimeEvent&) = default;
  QuickTimeEventType EventType() const override { return QuickTimeEventType::SwipeDown; }

 protected:
  Direction OwnDirection() const override { return Direction::Down; }
};

// Completes on any press.
class TapQuickTimeEvent final : public QuickTimeEvent {
  PLATFORM_COMPONENT(TapQuickTimeEvent)
 public:
  TapQuickTimeEvent() = default;
  TapQuickTimeEvent(const TapQuickTimeEvent&) = default;
  QuickTimeEventType EventType() const override { return QuickTimeEventType::Tap; }
  void SetStartInput(const platform::Vector3&) override {}
  void PointerDown(const platform::Vector3& position) override;
  void Drag(const platform::Vector3&) override {}
  void PointerUp(const platform::Vector3&) override {}
};
