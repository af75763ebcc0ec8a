// Class-wide events: one process-wide event per name, emptied by the test reset.
//
//   static platform::Event<>& OnSomething() {
//     static platform::Event<>* event = nullptr;
//     return ClassWideEvent(event);
//   }
#pragma once

#include "platform/events/event.h"
#include "platform/events/test_reset.h"

template <class... Args>
platform::Event<Args...>& ClassWideEvent(platform::Event<Args...>*& slot) {
  if (!slot) {
    // Never destroyed: listeners may still be removed during static destruction.
    slot = new platform::Event<Args...>();
    platform::Event<Args...>* event = slot;
    platform::RegisterTestReset([event] { event->RemoveAll(); });
  }
  return *slot;
}
