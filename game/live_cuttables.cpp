/*
 * Forwards the registry calls to one shared backend of optional callbacks and skips a callback
 * that is not set.
 */
#include "game/live_cuttables.h"

#include <utility>

#include "platform/events/test_reset.h"

namespace {

// The backend is created on first use, and the same first call registers its reset, so one
// installed by a test does not leak into the next.
LiveCuttables::Backend& CurrentBackend() {
  static LiveCuttables::Backend backend;
  static const bool registered = [] {
    platform::RegisterTestReset([] { backend = LiveCuttables::Backend{}; });
    return true;
  }();
  (void)registered;
  return backend;
}

}  // namespace

void LiveCuttables::SetBackend(Backend backend) { CurrentBackend() = std::move(backend); }

void LiveCuttables::Initialize() {
  if (auto& fn = CurrentBackend().initialize) fn();
}

void LiveCuttables::Clear() {
  if (auto& fn = CurrentBackend().clear) fn();
}

std::vector<LiveCuttable> LiveCuttables::List() {
  std::vector<LiveCuttable> out;
  if (auto& fn = CurrentBackend().list) {
    out = fn();
    std::erase_if(out, [](const LiveCuttable& c) { return !c.body || !c.collider; });
  }
  return out;
}
