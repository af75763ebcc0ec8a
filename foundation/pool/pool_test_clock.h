// Test helper: a fixed-step pool clock that tests advance by hand.
#pragma once

#include "foundation/util/dt_time.h"

class ScopedPoolClock {
 public:
  ScopedPoolClock() {
    DTTime::SetClockOverride([this] { return now; });
  }
  ~ScopedPoolClock() { DTTime::SetClockOverride(nullptr); }
  ScopedPoolClock(const ScopedPoolClock&) = delete;
  ScopedPoolClock& operator=(const ScopedPoolClock&) = delete;

  double now = 0.0;
};
