/*
 * Keeps the set of lock holders and passes each real change on to GUIManager. InputDisable and
 * InputEnable must be paired by the same address, and listeners are told only when the set stops
 * or starts being empty.
 */
#include "game/input_lock.h"

#include <algorithm>
#include <vector>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "ui/gui_manager.h"

namespace {

struct LockState {
  std::vector<InputLock::Holder> holders;
  platform::Event<bool> onLockChanged;
};

LockState& State() {
  // Built on first use, so it is ready even for calls made during static initialisation; the
  // second static registers the reset just once.
  static LockState state;
  static const bool registered = [] {
    platform::RegisterTestReset([] {
      state.holders.clear();
      state.onLockChanged.RemoveAll();
    });
    return true;
  }();
  (void)registered;
  return state;
}

}  // namespace

void InputLock::InputDisable(Holder holder) {
  if (!holder) {
    platform::LogError("InputLock: a null holder cannot hold the input lock");
    return;
  }
  LockState& s = State();
  if (std::find(s.holders.begin(), s.holders.end(), holder) != s.holders.end()) return;
  // Stored before the event is raised, so a listener that asks IsLocked already gets true.
  s.holders.push_back(holder);
  GUIManager::InputDisableToken(holder);
  if (s.holders.size() == 1) s.onLockChanged.Raise(true);
}

void InputLock::InputEnable(Holder holder) {
  LockState& s = State();
  auto it = std::find(s.holders.begin(), s.holders.end(), holder);
  if (it == s.holders.end()) return;
  // Removed first for the same reason: listeners then see the lock off.
  s.holders.erase(it);
  GUIManager::InputEnableToken(holder);
  if (s.holders.empty()) s.onLockChanged.Raise(false);
}

bool InputLock::IsLocked() { return !State().holders.empty(); }

bool InputLock::IsHeldBy(Holder holder) {
  const LockState& s = State();
  return std::find(s.holders.begin(), s.holders.end(), holder) != s.holders.end();
}

std::size_t InputLock::HolderCount() { return State().holders.size(); }

platform::Event<bool>& InputLock::OnLockChanged() { return State().onLockChanged; }
