/*
 * Keeps one pointer to the active game flow and hands out a fallback object while it is null, so
 * callers of GameFlow always get a usable reference. The pointer is not owned: whoever registers a
 * flow must clear it before the flow goes away.
 */
#include "ui/ui_game_services.h"

#include <algorithm>

#include "foundation/storage/stored_settings.h"
#include "platform/events/test_reset.h"
#include "platform/log/log.h"

namespace {

// Stands in while no restaurant is registered: no level, stored counters, no day data.
class FallbackGameFlow final : public IUIGameFlow {
 public:
  platform::Subscription SubscribeCurrentLevel(std::function<void(IUILevel*)> observer) override {
    // The observer hears null once and is not kept, so a flow registered later does not reach it;
    // it has to subscribe again.
    if (observer) observer(nullptr);
    return {};
  }
  IUILevel* CurrentLevel() override { return nullptr; }
  void StartCooking() override {
    platform::LogWarning("UIGameServices: StartCooking without a restaurant");
  }
  void CreateNextLevel() override {
    platform::LogWarning("UIGameServices: CreateNextLevel without a game manager");
  }
  int CurrentLevelNumber() override {
    return std::max(0, StoredSettings::GetInt("current_level_number", 0));
  }
  int CoinsCount() override { return StoredSettings::GetInt("coins_count", 0); }
  std::optional<UIDayInfo> CurrentDay() override { return std::nullopt; }
  std::optional<UILevelResult> DayLevelResult(int position) override {
    (void)position;
    return std::nullopt;
  }
  std::vector<UIResultThreshold> ResultInfos() override { return {}; }
};

FallbackGameFlow& Fallback() {
  static FallbackGameFlow fallback;
  return fallback;
}

IUIGameFlow*& Registered() {
  static IUIGameFlow* flow = nullptr;
  // The static initializer hooks the test reset once, on first use, so a flow does not leak from
  // one test into the next.
  static const bool hooked = [] {
    platform::RegisterTestReset([] { flow = nullptr; });
    return true;
  }();
  (void)hooked;
  return flow;
}

}  // namespace

IUIGameFlow& UIGameServices::GameFlow() {
  IUIGameFlow* flow = Registered();
  return flow ? *flow : Fallback();
}

bool UIGameServices::HasGameFlow() { return Registered() != nullptr; }

void UIGameServices::SetGameFlow(IUIGameFlow* flow) { Registered() = flow; }

void UIGameServices::ClearGameFlow(IUIGameFlow* flow) {
  // The comparison keeps an old flow, removed late, from clearing its successor.
  if (Registered() == flow) Registered() = nullptr;
}
