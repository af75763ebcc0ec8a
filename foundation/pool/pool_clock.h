// The upkeep clock of one pool: whole `speed` intervals elapsed on the pool clock.
//
// The remainder carries over to the next call, so a pool acts at most once per
// interval however the frames fall. The first interval is staggered by a random
// part of one interval so that pools made together do not act together.
#pragma once

#include <string>
#include <string_view>

class PoolSettings;

class PoolClock {
 public:
  // Starts counting now plus a random offset in [0, speed].
  void Start(float speed);
  // Adds the time since the last call; returns the whole intervals elapsed.
  int TakeIntervals(float speed);

  double LastTime() const { return _lastTime; }
  double DeltaTime() const { return _deltaTime; }

 private:
  double _lastTime = 0.0;
  double _deltaTime = 0.0;
};

// The debug line of every pool: "[identifier] (n items) message", info level, only with
// the debug flag set.
void LogPoolStep(const PoolSettings& settings, std::string_view identifier, int count,
                 std::string_view message);
