/*
 * Copies, moves and fires the timed events of a tween, while an execution in progress keeps track
 * of its event. The first Execute makes a shared cell holding the event's address. A move hands
 * the cell on and rewrites it; destroying the event, or moving another over it, sets it to null.
 * Execute holds its own share, so after the design-time listeners it can find the event again or
 * learn that it is gone.
 */
#include "foundation/tween/tween_event.h"

#include <utility>

#include "platform/log/log.h"

namespace MTweens {

// A copy is a new event with the design data and no listeners (events never copy theirs).
TweenEvent::TweenEvent(const TweenEvent& other)
    : OnExecute(other.OnExecute),
      eventName(other.eventName),
      time(other.time),
      relativeTime(other.relativeTime),
      executeFlag(other.executeFlag),
      executeForever(other.executeForever),
      loopsCount(other.loopsCount),
      currentEvent(other.currentEvent),
      currentLoop(other.currentLoop) {}

// noexcept matters: a growing std::vector would otherwise copy its elements, and a copy takes no
// _location, so a running Execute would lose its event.
TweenEvent::TweenEvent(TweenEvent&& other) noexcept
    : OnExecute(std::move(other.OnExecute)),
      eventName(std::move(other.eventName)),
      time(other.time),
      relativeTime(other.relativeTime),
      executeFlag(other.executeFlag),
      executeForever(other.executeForever),
      loopsCount(other.loopsCount),
      currentEvent(std::move(other.currentEvent)),
      currentLoop(other.currentLoop) {
  TakeLocation(other);
}

TweenEvent& TweenEvent::operator=(const TweenEvent& other) {
  if (this == &other) return *this;
  OnExecute = other.OnExecute;
  eventName = other.eventName;
  time = other.time;
  relativeTime = other.relativeTime;
  executeFlag = other.executeFlag;
  executeForever = other.executeForever;
  loopsCount = other.loopsCount;
  currentEvent = other.currentEvent;
  currentLoop = other.currentLoop;
  return *this;
}

TweenEvent& TweenEvent::operator=(TweenEvent&& other) noexcept {
  // Without this check a self-move would null the event's own location.
  if (this == &other) return *this;
  DropLocation();  // this event's listeners are being replaced
  OnExecute = std::move(other.OnExecute);
  eventName = std::move(other.eventName);
  time = other.time;
  relativeTime = other.relativeTime;
  executeFlag = other.executeFlag;
  executeForever = other.executeForever;
  loopsCount = other.loopsCount;
  currentEvent = std::move(other.currentEvent);
  currentLoop = other.currentLoop;
  TakeLocation(other);
  return *this;
}

TweenEvent::~TweenEvent() { DropLocation(); }

void TweenEvent::TakeLocation(TweenEvent& other) noexcept {
  _location = std::move(other._location);
  // other's pointer is empty after the move, so its destructor can't null the cell that now points
  // here.
  if (_location) *_location = this;
}

void TweenEvent::DropLocation() noexcept {
  if (_location) *_location = nullptr;
  _location.reset();
}

void TweenEvent::Execute(int loopCount) {
  currentLoop = loopCount;
  platform::LogInfo("Execute Event ", loopCount, "   ", eventName);
  const std::string name = eventName;  // a listener may edit or drop this event
  if (!_location) _location = std::make_shared<TweenEvent*>(this);
  // This share keeps the cell alive even if a listener destroys the event.
  const std::shared_ptr<TweenEvent*> location = _location;
  if (currentEvent) currentEvent->Raise();
  // The design-time listeners may have moved this event or dropped it.
  if (TweenEvent* self = *location; self && !self->OnExecute.Empty()) {
    self->OnExecute.Raise(name);
  }
}

}  // namespace MTweens
