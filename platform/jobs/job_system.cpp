#include "platform/jobs/job_system.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.h"

namespace platform {
namespace {

thread_local bool t_insideJob = false;

// One turn of a spin wait, the `k`th: a pause at first, then the core is offered to other
// threads, so a spinning thread never holds up the one it waits for on a busy machine.
inline void SpinTurn(unsigned k) {
  if (k > 1024) {
    std::this_thread::yield();
    return;
  }
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#else
  std::this_thread::yield();
#endif
}

// One ParallelFor call in flight; workers pull batches from it until none are left.
struct Batch {
  const std::function<void(int)>* fn = nullptr;
  long long begin = 0;
  long long end = 0;
  long long batchSize = 1;
  std::atomic<long long> next{0};
  std::atomic<int> failures{0};
  std::mutex errorMutex;
  std::string firstError;
};

// Runs batches of `batch` until the range is used up.
void Drain(Batch& batch) {
  const bool wasInside = t_insideJob;
  t_insideJob = true;
  while (true) {
    const long long start = batch.next.fetch_add(batch.batchSize, std::memory_order_relaxed);
    if (start >= batch.end) break;
    const long long stop = std::min(batch.end, start + batch.batchSize);
    for (long long i = start; i < stop; ++i) {
      try {
        (*batch.fn)(static_cast<int>(i));
      } catch (const std::exception& e) {
        if (batch.failures.fetch_add(1) == 0) {
          std::lock_guard<std::mutex> lock(batch.errorMutex);
          batch.firstError = "index " + std::to_string(i) + ": " + e.what();
        }
      } catch (...) {
        if (batch.failures.fetch_add(1) == 0) {
          std::lock_guard<std::mutex> lock(batch.errorMutex);
          batch.firstError = "index " + std::to_string(i) + ": unknown exception";
        }
      }
    }
  }
  t_insideJob = wasInside;
}

bool RunInline(int begin, int end, const std::function<void(int)>& fn) {
  Batch batch;
  batch.fn = &fn;
  batch.begin = begin;
  batch.end = end;
  batch.batchSize = std::max(1LL, batch.end - batch.begin);
  batch.next = begin;
  Drain(batch);
  if (batch.failures > 0) {
    LogError("ParallelFor: ", batch.failures.load(), " job(s) threw; first at ", batch.firstError);
    return false;
  }
  return true;
}

class WorkerPool {
 public:
  static WorkerPool& Instance() {
    static WorkerPool pool;
    return pool;
  }

  int WorkerCount() const { return _workerCount; }
  bool SingleCore() const { return _hardwareThreads <= 1; }

  bool Run(int begin, int end, int batchSize, const std::function<void(int)>& fn) {
    std::lock_guard<std::mutex> callLock(_callMutex);
    StartWorkers();
    Batch batch;
    batch.fn = &fn;
    batch.begin = begin;
    batch.end = end;
    batch.batchSize = batchSize;
    batch.next = begin;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _batch = &batch;
      ++_generation;
    }
    // As many workers as there are batches beside the caller's first: a short range does not
    // wake the whole pool.
    // Workers spinning through a burst see the batch without being woken.
    const long long batches = (static_cast<long long>(end) - begin + batchSize - 1) / batchSize;
    const long long helpers = std::min<long long>(_workerCount, batches - 1) - _spinning.load();
    if (helpers >= _workerCount) {
      _wake.notify_all();
    } else {
      for (long long i = 0; i < helpers; ++i) _wake.notify_one();
    }
    Drain(batch);  // the caller works too
    {
      // Workers that wake from now on find no batch: only those that took it are waited for,
      // not every worker of a busy machine that has yet to be scheduled.
      std::unique_lock<std::mutex> lock(_mutex);
      _batch = nullptr;
      if (_users > 0) {
        // They are finishing their last batch: spin a little before sleeping, waking up again
        // costs far more than such a wait.
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
        for (unsigned k = 1; _users.load(std::memory_order_acquire) > 0; ++k) {
          SpinTurn(k);
          if ((k & 255) == 0 && std::chrono::steady_clock::now() - start >
                                    std::chrono::microseconds(CALLER_SPIN_US)) {
            break;
          }
        }
        lock.lock();
        _done.wait(lock, [this] { return _users == 0; });
      }
    }
    if (batch.failures > 0) {
      LogError("ParallelFor: ", batch.failures.load(), " job(s) threw; first at ",
               batch.firstError);
      return false;
    }
    return true;
  }

  void BeginBurst(int workers) {
    std::lock_guard<std::mutex> callLock(_callMutex);
    StartWorkers();
    std::lock_guard<std::mutex> lock(_mutex);
    _burst = true;
    _spinWanted = std::max(0, std::min(workers, _workerCount) - _spinning.load());
    for (int i = 0; i < _spinWanted; ++i) _wake.notify_one();
  }

  void EndBurst() {
    std::lock_guard<std::mutex> lock(_mutex);
    _burst = false;
    _spinWanted = 0;
  }

  ~WorkerPool() {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _stopping = true;
      _burst = false;
    }
    _wake.notify_all();
    for (std::thread& t : _threads) t.join();
  }

 private:
  WorkerPool() {
    _hardwareThreads = static_cast<int>(std::thread::hardware_concurrency());
    _workerCount = std::max(1, _hardwareThreads - 1);
  }

  void StartWorkers() {
    if (!_threads.empty()) return;
    _threads.reserve(static_cast<size_t>(_workerCount));
    for (int i = 0; i < _workerCount; ++i) _threads.emplace_back([this] { WorkerLoop(); });
  }

  void WorkerLoop() {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(_mutex);
    while (true) {
      _wake.wait(lock, [&] { return _stopping || _generation != seen || _spinWanted > 0; });
      if (_stopping) return;
      if (_generation == seen) {  // woken early for a burst
        --_spinWanted;
        if (!SpinForNextCall(lock, seen)) continue;
      }
      while (true) {
        seen = _generation;
        if (Batch* batch = _batch) {
          ++_users;
          lock.unlock();
          Drain(*batch);
          lock.lock();
          if (--_users == 0) _done.notify_one();
        }
        if (!_burst || !SpinForNextCall(lock, seen)) break;
      }
      if (_stopping) return;
    }
  }

  // Waits, with `lock` released, until a call newer than `seen` starts or the burst ends;
  // whether a new call started.
  bool SpinForNextCall(std::unique_lock<std::mutex>& lock, unsigned seen) {
    ++_spinning;
    lock.unlock();
    const auto start = std::chrono::steady_clock::now();
    for (unsigned k = 1; _burst.load(std::memory_order_acquire) &&
                         _generation.load(std::memory_order_acquire) == seen;
         ++k) {
      SpinTurn(k);
      if ((k & 1023) == 0 && std::chrono::steady_clock::now() - start >
                                 std::chrono::milliseconds(JobSystem::MAX_SPIN_MS)) {
        break;
      }
    }
    lock.lock();
    --_spinning;
    return !_stopping && _generation != seen;
  }

  int _hardwareThreads = 1;
  int _workerCount = 1;
  std::vector<std::thread> _threads;
  std::mutex _callMutex;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _done;
  Batch* _batch = nullptr;
  std::atomic<unsigned> _generation{0};  // changed under _mutex; read by spinning workers
  std::atomic<int> _users{0};  // workers draining the current batch (changed under _mutex)
  static constexpr int CALLER_SPIN_US = 200;
  bool _stopping = false;
  std::atomic<bool> _burst{false};
  int _spinWanted = 0;            // workers woken for a burst that have yet to start spinning
  std::atomic<int> _spinning{0};  // workers spinning through a burst
};

std::atomic<bool> g_serial{false};

}  // namespace

bool JobSystem::ParallelFor(int begin, int end, int batchSize, const std::function<void(int)>& fn) {
  if (end <= begin) return true;
  if (!fn) {
    LogError("ParallelFor: no job function given");
    return false;
  }
  batchSize = std::max(1, batchSize);
  const long long count = static_cast<long long>(end) - begin;
  WorkerPool& pool = WorkerPool::Instance();
  if (count <= batchSize || g_serial || t_insideJob || pool.SingleCore()) {
    return RunInline(begin, end, fn);
  }
  return pool.Run(begin, end, batchSize, fn);
}

int JobSystem::WorkerCount() { return WorkerPool::Instance().WorkerCount(); }

JobSystem::Burst::Burst(int workers) {
  if (workers <= 0 || g_serial || t_insideJob) return;
  WorkerPool& pool = WorkerPool::Instance();
  if (pool.SingleCore()) return;
  pool.BeginBurst(workers);
  _open = true;
}

void JobSystem::Burst::End() {
  if (!_open) return;
  _open = false;
  WorkerPool::Instance().EndBurst();
}

void JobSystem::SetSerial(bool serial) { g_serial = serial; }

bool JobSystem::IsSerial() { return g_serial; }

}  // namespace platform
