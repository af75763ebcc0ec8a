// Parallel-for over an index range on a small pool of worker threads.
//
// ParallelFor returns only when every index has run. It runs inline (on the calling thread)
// when the range fits in one batch, when serial mode is on, on a single-core machine, and when
// called from inside a job. An exception thrown by a job is caught and logged; the other
// indices still run and the call returns false. Call it from one thread at a time (the main
// thread); concurrent callers are serialised.
#pragma once

#include <functional>

namespace platform {

struct JobSystem {
  // Runs fn(i) for every i in [begin, end), in batches of `batchSize` indices (at least 1).
  // Returns false when any job threw.
  static bool ParallelFor(int begin, int end, int batchSize, const std::function<void(int)>& fn);

  // Worker threads: hardware concurrency - 1, at least 1. Started on first parallel use.
  static int WorkerCount();
  // Serial mode runs every ParallelFor inline (deterministic debugging, tests).
  static void SetSerial(bool serial);
  static bool IsSerial();

  // While a burst is open, idle workers wait for the next call by spinning instead of sleeping:
  // waking a sleeping thread costs a hundred microseconds or more, as much as a short call's
  // whole work. Opening one wakes `workers` workers early (fewer if the pool is smaller, none in
  // serial mode or inside a job); it lasts until End or the object goes (a spinning worker gives
  // up after MAX_SPIN_MS). Spinning burns the core: end it after the last call it is for.
  class Burst {
   public:
    explicit Burst(int workers);
    ~Burst() { End(); }
    Burst(const Burst&) = delete;
    Burst& operator=(const Burst&) = delete;
    void End();

   private:
    bool _open = false;
  };
  static constexpr int MAX_SPIN_MS = 20;
};

}  // namespace platform
