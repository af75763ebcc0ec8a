// Routines: sequences of steps that wait for frames, seconds or conditions in between.
//
// A routine is a C++20 coroutine returning Routine:
//
//   Routine Blink(Light* light) {
//     light->On();
//     co_await WaitForSeconds(0.5f);      // scaled game time
//     light->Off();
//     co_await WaitUntil([light] { return light->IsReady(); });
//     co_await FadeOut(light);            // a nested routine runs to its end first
//   }
//   RoutineHandle h = component->StartRoutine(Blink(light));
//
// Rules: the first step (up to the first wait) runs synchronously inside StartRoutine. Every
// wait lasts at least until the next frame, and is checked once a frame after the timers. A
// routine belongs to the component that started it and ends with it: it is never resumed after
// the component is destroyed. An exception inside a routine is logged and ends that routine.
// Capture by value or pointer: a reference parameter must outlive every step.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/scene/object.h"

namespace platform {

class Component;

namespace detail {

enum class WaitKind : std::uint8_t { kNone, kFrame, kSeconds, kSecondsUnscaled, kUntil, kWhile };

// Engine-side state of one started routine.
struct RoutineRecord {
  RoutineRecord() = default;
  RoutineRecord(const RoutineRecord&) = delete;
  RoutineRecord& operator=(const RoutineRecord&) = delete;
  ~RoutineRecord();

  std::coroutine_handle<> root;  // owned
  std::coroutine_handle<> leaf;  // the innermost routine, the one waiting
  WaitKind wait = WaitKind::kNone;
  double deadline = 0.0;
  std::int64_t frameStamp = 0;
  std::function<bool()> predicate;
  ObjectId owner;
  bool hasOwner = false;
  std::string_view ownerType;
  bool running = false;
  bool done = false;
  bool stopRequested = false;

  // Ends the routine; destroys its frames now, or after the running step returns.
  void Stop();
  void DestroyFrames();
};

void BeginWait(RoutineRecord* record, WaitKind kind, double seconds,
               std::function<bool()> predicate);
void LogRoutineException(const RoutineRecord* record);

}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept {
      promise_type& p = h.promise();
      if (p.continuation && p.record && !p.record->done) {
        p.record->leaf = p.continuation;
        return p.continuation;
      }
      if (p.record) p.record->done = true;
      return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::RoutineRecord* record = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() {
      detail::LogRoutineException(record);
      if (record) record->done = true;  // the whole routine ends, parents included
    }
  };

  // Awaiting a routine runs it (synchronously up to its first wait) and resumes the awaiting
  // routine when it ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      promise_type& c = child.promise();
      c.continuation = parent;
      c.record = parent.promise().record;
      if (c.record) c.record->leaf = child;
      return child;
    }
    void await_resume() const noexcept {}
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (_handle) _handle.destroy();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (_handle) _handle.destroy();
  }

  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{_handle}; }
  // Hands the frame over to the engine (used by Routines::Start).
  Handle Release() { return std::exchange(_handle, {}); }
  bool Valid() const { return static_cast<bool>(_handle); }

 private:
  explicit Routine(Handle h) : _handle(h) {}
  Handle _handle;
};

// The waits a routine can co_await.
struct WaitAwaiter {
  detail::WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> predicate;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    detail::BeginWait(h.promise().record, kind, seconds, std::move(predicate));
  }
  void await_resume() const noexcept {}
};

// Resumes next frame.
inline WaitAwaiter WaitForNextFrame() { return {detail::WaitKind::kFrame, 0.0, {}}; }
// Resumes on the first frame at least `seconds` of scaled game time later (never this frame).
inline WaitAwaiter WaitForSeconds(float seconds) {
  return {detail::WaitKind::kSeconds, seconds, {}};
}
inline WaitAwaiter WaitForSecondsUnscaled(float seconds) {
  return {detail::WaitKind::kSecondsUnscaled, seconds, {}};
}
// Checked once a frame from the next frame on.
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {detail::WaitKind::kUntil, 0.0, std::move(condition)};
}
inline WaitAwaiter WaitWhile(std::function<bool()> condition) {
  return {detail::WaitKind::kWhile, 0.0, std::move(condition)};
}

// A weak reference to a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineRecord> record)
      : _record(std::move(record)) {}
  bool IsRunning() const;
  // Ends the routine; it is never resumed again. Stopping an ended routine does nothing.
  void Stop();

 private:
  std::weak_ptr<detail::RoutineRecord> _record;
};

class Routines {
 public:
  // Runs the first step now. `owner` may be null (a global routine, ended by Stop or with the
  // engine). A routine that ends in its first step returns a handle that is not running.
  static RoutineHandle Start(const Component* owner, Routine routine);
  static void StopAll(const Component* owner);
  // Routines currently running (all owners).
  static std::size_t RunningCount();
};

}  // namespace platform
