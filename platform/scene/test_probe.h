// Test helper: a component that records its steps as "name.Step" into a shared log.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace platform::testing {

// Several probes can share one log, which then shows the order of steps across components. A
// default-constructed probe has no log and records nothing, though its onTick hook still runs.
class Probe : public Component {
  PLATFORM_COMPONENT(Probe)

 public:
  Probe() = default;
  // The log is borrowed, not owned, and removal steps write to it too.
  Probe(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}

  void OnCreate() override { Record("OnCreate"); }
  void OnFirstFrame() override { Record("OnFirstFrame"); }
  void Tick() override {
    Record("Tick");
    // The hook runs after "Tick" is recorded, so whatever it triggers appears later in the log.
    if (onTick) onTick();
  }
  void LateTick() override { Record("LateTick"); }
  void PhysicsTick() override { Record("PhysicsTick"); }
  void OnActivate() override { Record("OnActivate"); }
  void OnDeactivate() override { Record("OnDeactivate"); }
  void OnRemove() override { Record("OnRemove"); }
  void OnAppPause(bool paused) override { Record(paused ? "OnAppPause(1)" : "OnAppPause(0)"); }
  void OnAppQuit() override { Record("OnAppQuit"); }
  void OnMessage(std::string_view message) override { Record("Msg:" + std::string(message)); }

  // Count of lines "name.step" in the log.
  static int Count(const std::vector<std::string>& log, const std::string& line) {
    int n = 0;
    // The comparison adds 1 for an exact match and 0 otherwise; "a.Tick" does not count "a.TickX".
    for (const auto& l : log) n += l == line;
    return n;
  }

  std::function<void()> onTick;

 private:
  void Record(const std::string& step) {
    if (_log) _log->push_back(_name + "." + step);
  }
  std::vector<std::string>* _log = nullptr;
  std::string _name;
};

// Throws from every step it overrides.
class Faulty : public Component {
  PLATFORM_COMPONENT(Faulty)

 public:
  // Creation and ticking throw separately, so a test can exercise either failure.
  void OnCreate() override { throw std::runtime_error("create failed"); }
  void Tick() override { throw std::runtime_error("tick failed"); }
};

}  // namespace platform::testing
