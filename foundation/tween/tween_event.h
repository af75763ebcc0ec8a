// A named event of a tween at a given time, fired when playback crosses it.
//
// `executeFlag` says in which directions it fires; both bounds of a crossed span
// count, so an event at exactly the landing time of one step fires again on the
// next step that starts there. A listener may move the event (its list grows) or drop it
// (erased, assigned over): the code listeners then run on the event where it went, or not at
// all.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/tween/mtween_types.h"
#include "platform/events/event.h"

namespace MTweens {

class TweenEvent {
 public:
  // Listeners added in code; receive the event name.
  platform::Event<const std::string&> OnExecute;

  std::string eventName;
  float time = 0.0f;          // seconds from the tween's start
  float relativeTime = 0.0f;  // time / duration, kept by the editor
  ExecuteFlag executeFlag = ExecuteFlag::Forward | ExecuteFlag::Backward;
  bool executeForever = true;  // carried, never read
  int loopsCount = 1;          // carried, never read
  // Design-time listeners; may be absent.
  std::optional<platform::Event<>> currentEvent;
  int currentLoop = 0;

  TweenEvent() = default;
  TweenEvent(const TweenEvent& other);
  TweenEvent(TweenEvent&& other) noexcept;
  TweenEvent& operator=(const TweenEvent& other);
  TweenEvent& operator=(TweenEvent&& other) noexcept;
  ~TweenEvent();

  void Execute(int loopCount);
  void SetLoop(int loop) { currentLoop = loop; }
  void Reset() { currentLoop = 0; }

 private:
  void TakeLocation(TweenEvent& other) noexcept;
  void DropLocation() noexcept;

  // Where this event lives now, for an Execute in progress: follows moves, reads null once the
  // event is dropped. Made at the first Execute.
  std::shared_ptr<TweenEvent*> _location;
};

}  // namespace MTweens
