/*
 * Starts coroutine routines and ends them. Start moves the coroutine into a shared record, runs it
 * to its first suspension and passes it to the current World only if it is unfinished. Handles
 * hold the record weakly, so keeping one does not keep a routine alive.
 */
#include "platform/scene/routine.h"

#include <exception>

#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace platform {

namespace detail {

RoutineRecord::~RoutineRecord() { DestroyFrames(); }

// Destroying a coroutine frame while it executes is undefined, so a routine that stops itself is
// only flagged; its frame goes after resume() returns, as in Start.
void RoutineRecord::Stop() {
  stopRequested = true;
  if (!running) DestroyFrames();
}

void RoutineRecord::DestroyFrames() {
  done = true;
  predicate = nullptr;
  if (!root) return;
  // Both handles are cleared first because destroy() runs the destructors of the coroutine's
  // locals; one that calls Stop then finds root empty and cannot destroy the frame twice.
  std::coroutine_handle<> frame = root;
  root = {};
  leaf = {};
  frame.destroy();
}

void BeginWait(RoutineRecord* record, WaitKind kind, double seconds,
               std::function<bool()> predicate) {
  if (!record) return;
  record->wait = kind;
  record->predicate = std::move(predicate);
  GameClock* clock = GameClock::Current();
  record->frameStamp = clock ? clock->FrameCount() : 0;
  // Written as a negation so that NaN, like -1, becomes 0.
  if (!(seconds >= 0.0)) seconds = 0.0;
  double now = 0.0;
  if (clock)
    now = kind == WaitKind::kSecondsUnscaled ? clock->UnscaledTimeSinceStart()
                                             : clock->TimeSinceStart();
  record->deadline = now + seconds;
}

// Call only inside a catch handler: the bare throw rethrows the current exception to read its
// text, and with none active the program terminates.
void LogRoutineException(const RoutineRecord* record) {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::string_view owner = record && record->hasOwner ? record->ownerType : "global";
  LogError("Routine of ", owner, " threw: ", what);
}

}  // namespace detail

bool RoutineHandle::IsRunning() const {
  auto r = _record.lock();
  return r && !r->done && !r->stopRequested;
}

void RoutineHandle::Stop() {
  if (auto r = _record.lock()) r->Stop();
}

RoutineHandle Routines::Start(const Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  detail::World* world = detail::World::Current();
  if (!world) {
    LogError("Routine started with no engine");
    return {};
  }
  if (owner && owner->IsDestroyed()) {
    LogWarning("Routine not started: ", owner->TypeName(), " is destroyed");
    return {};
  }
  auto record = std::make_shared<detail::RoutineRecord>();
  Routine::Handle h = routine.Release();
  h.promise().record = record.get();
  record->root = h;
  record->leaf = h;
  if (owner) {
    record->owner = owner->Id();
    record->hasOwner = true;
    record->ownerType = owner->TypeName();
  }
  record->running = true;
  h.resume();
  record->running = false;
  // The first run may finish, stop itself or destroy its owner; such a routine never reaches the
  // World.
  if (record->done || record->stopRequested ||
      (record->hasOwner && !EngineObject::IsAlive(record->owner))) {
    record->DestroyFrames();
    return {};
  }
  RoutineHandle handle(record);
  world->AddRoutine(std::move(record));
  return handle;
}

void Routines::StopAll(const Component* owner) {
  detail::World* world = detail::World::Current();
  if (world && owner) world->StopRoutines(owner->Id());
}

std::size_t Routines::RunningCount() {
  detail::World* world = detail::World::Current();
  return world ? world->RunningRoutineCount() : 0;
}

}  // namespace platform
