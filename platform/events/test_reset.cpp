/*
 * Keeps reset hooks in one process-wide list, created on first use, and runs them by index in
 * registration order.
 */
#include "platform/events/test_reset.h"

#include <exception>
#include <vector>

#include "platform/log/log.h"

namespace platform {

namespace {
std::vector<std::function<void()>>& Hooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
}  // namespace

void RegisterTestReset(std::function<void()> hook) {
  if (hook) Hooks().push_back(std::move(hook));
}

void ResetForTests() {
  auto& hooks = Hooks();
  for (size_t i = 0; i < hooks.size(); ++i) {  // a hook may register another
    try {
      // Called through a copy: a hook that registers another can reallocate the list and destroy
      // the stored function while it runs.
      auto hook = hooks[i];
      hook();
    } catch (const std::exception& e) {
      LogError("Test reset hook threw: ", e.what());
    } catch (...) {
      LogError("Test reset hook threw an unknown exception");
    }
  }
}

}  // namespace platform
