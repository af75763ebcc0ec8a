/*
 * Keeps the debug console's visibility, active tab and list of named actions in one process-wide
 * state that the static methods share. Options are found by a linear search over their names and
 * stay in the order they were first added. The first use of State() also registers a test reset
 * that brings back a hidden console, the log tab and an empty list.
 */
#include "foundation/debug/debug_console.h"

#include <algorithm>
#include <utility>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"

namespace {
struct Option {
  std::string name;
  std::function<void()> action;
};
struct ConsoleState {
  std::vector<Option> options;
  DebugConsole::Tab tab = DebugConsole::Tab::kLog;
  bool visible = false;
};
ConsoleState& State() {
  static ConsoleState state;
  static const bool hooked = [] {
    platform::RegisterTestReset([] { State() = ConsoleState(); });
    return true;
  }();
  (void)hooked;
  return state;
}
std::vector<Option>::iterator FindOption(const std::string& name) {
  auto& options = State().options;
  return std::find_if(options.begin(), options.end(),
                      [&](const Option& o) { return o.name == name; });
}
}  // namespace

void DebugConsole::Show(Tab tab) {
  State().visible = true;
  State().tab = tab;
}

void DebugConsole::Hide() { State().visible = false; }

bool DebugConsole::IsVisible() { return State().visible; }

DebugConsole::Tab DebugConsole::ActiveTab() { return State().tab; }

// A repeated name keeps its old place: with A and B registered, adding A again leaves the order A,
// B and swaps just A's action.
void DebugConsole::AddOption(const std::string& name, std::function<void()> action) {
  auto it = FindOption(name);
  if (it != State().options.end()) {
    it->action = std::move(action);
    return;
  }
  State().options.push_back(Option{name, std::move(action)});
}

bool DebugConsole::RemoveOption(const std::string& name) {
  auto it = FindOption(name);
  if (it == State().options.end()) return false;
  State().options.erase(it);
  return true;
}

bool DebugConsole::HasOption(const std::string& name) {
  return FindOption(name) != State().options.end();
}

std::vector<std::string> DebugConsole::OptionNames() {
  std::vector<std::string> names;
  for (const Option& o : State().options) names.push_back(o.name);
  return names;
}

// True means the name was found, even when its action is empty and nothing runs.
bool DebugConsole::InvokeOption(const std::string& name) {
  auto it = FindOption(name);
  if (it == State().options.end()) {
    platform::LogWarning("DebugConsole: no option named \"", name, "\"");
    return false;
  }
  std::function<void()> action = it->action;  // the action may change the option list
  if (action) action();
  return true;
}
