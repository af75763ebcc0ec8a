/*
 * Runs a timed gesture challenge to a single result. StartEvent begins a per-frame countdown, the
 * pointer methods judge the gesture, and both routes end in CompleteEvent or FailEvent, which
 * notify listeners and then clear them.
 */
#include "stages/qte/quick_time_event.h"

#include <cmath>

#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/scene/timers.h"
#include "platform/time/time.h"

void QuickTimeEvent::OnCreate() {
  _eventTimer.SetValue(0.0f);
  // The duration is read on each timer change, so one stream serves later starts with other
  // durations.
  _eventRelativeTimer = _eventTimer.Select([this](float timer) { return timer / _eventDuration; });
}

void QuickTimeEvent::OnRemove() { StopEvent(); }

void QuickTimeEvent::StartEvent(float eventDuration) {
  // Set before the timer is reset, since that reset makes the relative timer divide by it.
  _eventDuration = eventDuration;
  _eventTimer.SetValue(0.0f);
  onStartEvent.Raise();
  // Start listeners serve one start and must be added again for the next.
  onStartEvent.RemoveAll();
  // Ends the step of an earlier start, which would otherwise advance the timer twice per frame.
  _updateDisposable.Dispose();
  _updateDisposable = platform::Timers::EveryFrame(this, [this] {
    if (_eventTimer.Value() < _eventDuration) {
      _eventTimer.SetValue(_eventTimer.Value() + platform::Time::DeltaTime());
    } else {
      FailEvent();
    }
  });
}

void QuickTimeEvent::CompleteEvent() {
  onCompleteEvent.Raise();
  onCompleteEvent.RemoveAll();
  onFailEvent.RemoveAll();
  _updateDisposable.Dispose();
}

void QuickTimeEvent::FailEvent() {
  onFailEvent.Raise();
  onFailEvent.RemoveAll();
  onCompleteEvent.RemoveAll();
  _updateDisposable.Dispose();
}

void QuickTimeEvent::StopEvent() {
  _updateDisposable.Dispose();
  onStartEvent.RemoveAll();
  onCompleteEvent.RemoveAll();
  onFailEvent.RemoveAll();
}

void SwipeQuickTimeEvent::OnCreate() {
  QuickTimeEvent::OnCreate();
  const platform::IDevice& device = platform::Device::Get();
  const float side =
      static_cast<float>(MeasuredOnWidth() ? device.ScreenWidth() : device.ScreenHeight());
  // Computed once at creation: 15 percent of a side of 1080 is 162.
  _swipeDistance = swipeDistancePercent * side / 100.0f;
}

void SwipeQuickTimeEvent::SetStartInput(const platform::Vector3& position) {
  // This is the press point for both axes; PointerUp measures dx and dy from it.
  _verticalOffset = position;
  _horizontalOffset = position;
}

void SwipeQuickTimeEvent::PointerDown(const platform::Vector3& position) {
  _verticalOffset = position;
  _horizontalOffset = position;
}

void SwipeQuickTimeEvent::Drag(const platform::Vector3& position) { _horizontalOffset = position; }

void SwipeQuickTimeEvent::PointerUp(const platform::Vector3& position) {
  _horizontalOffset = position;
  const float dx = position.x - _verticalOffset.x;
  const float dy = position.y - _verticalOffset.y;
  const float d = _swipeDistance;
  // A short move gives no result, so a running event goes on and the player can try again.
  if (!(std::fabs(dx) > d) && !(std::fabs(dy) > d)) {
    platform::LogInfo("Tap");
    return;
  }
  Direction direction;
  if (std::fabs(dx) > std::fabs(dy)) {
    direction = position.x > _verticalOffset.x ? Direction::Right : Direction::Left;
  } else {
    direction = position.y > _verticalOffset.y ? Direction::Up : Direction::Down;
  }
  // The names must keep the order of the Direction enum, which indexes them.
  static constexpr const char* NAMES[] = {"Up Swipe", "Right Swipe", "Left Swipe", "Down Swipe"};
  platform::LogInfo(NAMES[static_cast<int>(direction)]);
  if (direction == OwnDirection()) {
    CompleteEvent();
  } else {
    FailEvent();
  }
}

void TapQuickTimeEvent::PointerDown(const platform::Vector3&) { CompleteEvent(); }
