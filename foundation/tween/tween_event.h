// A named event of a tween at a given time, fired when playback crosses it.
//
// `executeFlag` says in which directions it fires; both bounds of a crossed span
// count, so an event at exactly the landing time of one step fires again on the
// next step that starts there.
#pragma once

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

  void Execute(int loopCount);
  void SetLoop(int loop) { currentLoop = loop; }
  void Reset() { currentLoop = 0; }
};

}  // namespace MTweens
