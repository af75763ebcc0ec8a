#include "foundation/pool/pool_clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/pool/pool_settings.h"
#include "foundation/util/dt_time.h"
#include "platform/log/log.h"
#include "platform/math/random.h"

void PoolClock::Start(float speed) {
  _lastTime = DTTime::TimeSinceStartup() + platform::Random::Range(0.0f, speed);
  _deltaTime = 0.0;
}

int PoolClock::TakeIntervals(float speed) {
  const double now = DTTime::TimeSinceStartup();
  // The clock restarts at 0 with each scene load; without this a pool would stand still for
  // as long as the previous scene ran. (Ahead by up to one interval is the start stagger.)
  if (now < _lastTime - std::max(0.0f, speed)) {
    _lastTime = now;
    _deltaTime = std::max(0.0, _deltaTime);
  }
  _deltaTime += now - _lastTime;
  _lastTime = now;
  if (!(speed > 0.0f)) {
    _deltaTime = 0.0;
    return 0;
  }
  const double intervals = std::trunc(_deltaTime / speed);
  _deltaTime -= intervals * speed;
  if (!(intervals > 0.0)) return 0;
  // A long stall must not overflow the count; no pool acts on more items than this anyway.
  return intervals >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                      : static_cast<int>(intervals);
}

void LogPoolStep(const PoolSettings& settings, std::string_view identifier, int count,
                 std::string_view message) {
  if (!settings.Debug()) return;
  platform::LogInfo("[", identifier, "] (", count, " items) ", message);
}
