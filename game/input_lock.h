// The UI input lock: a set of holders; UI input is off while the set is not empty.
//
// Every stage holds it while it starts and while it finishes, the restaurant while cooking
// starts. A holder is any stable address (a component, or a token member of one); holding twice
// counts once, releasing what is not held does nothing. Every holder is also a token holder of
// the UI root's lock (GUIManager), which switches the UI input dispatcher; OnLockChanged is
// raised only when this set's locked flag flips.
#pragma once

#include <cstddef>

#include "platform/events/event.h"

class InputLock {
 public:
  using Holder = const void*;

  static void InputDisable(Holder holder);
  static void InputEnable(Holder holder);

  static bool IsLocked();
  static bool IsHeldBy(Holder holder);
  static std::size_t HolderCount();

  // Raised with the new flag when the lock goes on (first holder) or off (last holder).
  static platform::Event<bool>& OnLockChanged();
};
