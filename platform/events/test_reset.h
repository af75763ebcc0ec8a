// Test-only reset of process-wide state.
//
// Registries that live for the whole process (single instances, data-asset caches, id
// registries, class-wide events, template and scene registries) register a hook once, on first
// use; the test fixture calls ResetForTests() before and after every test so each test starts
// from a clean process. Game code never calls ResetForTests().
#pragma once

#include <functional>

namespace platform {

// Adds a hook; hooks run in registration order on every ResetForTests() and stay registered.
void RegisterTestReset(std::function<void()> hook);

// Runs every hook. An exception from a hook is logged and the others still run.
void ResetForTests();

}  // namespace platform
