/*
 * Drives the loop from one customer to the next: each entry point adjusts the stored level number
 * if needed and then calls the function that SetRestaurant supplied. The level must be stored
 * before that call, because the next customer is chosen after it. OnCreate also publishes the cut
 * factor and adds the debug options, which OnRemove takes back.
 */
#include "game/game_manager.h"

#include <algorithm>
#include <utility>

#include "foundation/debug/debug_console.h"
#include "foundation/storage/stored_settings.h"
#include "game/restaurant.h"
#include "game/statistics_manager.h"
#include "platform/device/device.h"
#include "platform/events/test_reset.h"
#include "platform/log/log.h"

namespace {

// Registers the reset during static initialisation; coeff is class-wide and would otherwise carry
// over from one test to the next.
const bool COEFF_RESET_REGISTERED =
    (platform::RegisterTestReset([] { GameManager::coeff = 1.0f; }), true);

}  // namespace

// The restaurant, the callback and the debug option flag keep their defaults, so a copy does not
// act on another manager's scene or options.
GameManager::GameManager(const GameManager& other)
    : SingletonComponent<GameManager>(other), cutCoeff(other.cutCoeff) {}

void GameManager::SetRestaurant(Restaurant* restaurant, std::function<void()> showNewCustomer) {
  _restaurant = restaurant;
  _showNewCustomer = std::move(showNewCustomer);
}

void GameManager::OnCreate() {
  (void)COEFF_RESET_REGISTERED;
  SingletonComponent<GameManager>::OnCreate();
  coeff = cutCoeff;
  // A manager that is not the instance adds no options and keeps _ownsDebugOptions false, so its
  // removal leaves the instance's options in place.
  if (InstanceIfExist() != this) return;
  _ownsDebugOptions = true;
  DebugConsole::AddOption(NEXT_LEVEL_OPTION, [] {
    // Looks the manager up at each use instead of capturing this, so the option holds no pointer
    // that could dangle.
    if (GameManager* manager = InstanceIfExist()) manager->CreateNextLevel();
  });
  DebugConsole::AddOption(PREVIOUS_LEVEL_OPTION, [] {
    if (GameManager* manager = InstanceIfExist()) manager->CreatePrevLevel();
  });
}

void GameManager::OnFirstFrame() { StartGameFlow(); }

void GameManager::OnRemove() {
  if (_ownsDebugOptions) {
    _ownsDebugOptions = false;
    DebugConsole::RemoveOption(NEXT_LEVEL_OPTION);
    DebugConsole::RemoveOption(PREVIOUS_LEVEL_OPTION);
  }
  SingletonComponent<GameManager>::OnRemove();
}

void GameManager::StartGameFlow() { ShowNewCustomer(); }

void GameManager::CreateNextLevel() {
  platform::Device::Get().CollectGarbage();
  StatisticsManager* statistics = StatisticsManager::Instance();
  if (statistics) {
    StoredIntValue& level = statistics->CurrentLevelNumber();
    // The level after the customer shown: a rated level has already stored it, in the save that
    // paid the customer; the debug option skips a level that was never rated.
    const int shown = _restaurant ? _restaurant->LevelNumber() : -1;
    // With customer 4 shown and 5 already stored by the rating, next is 5 and nothing is written;
    // with 4 still stored, 5 is written and saved. Without a shown level the stored one is the
    // base.
    const int next =
        std::min((shown >= 0 ? shown : level.Value()) + 1, StatisticsManager::MAX_LEVEL_NUMBER);
    if (level.Value() != next) {
      level.SetValue(next);
      // The level reached must survive a crash before the next pause.
      StoredSettings::Save();
    }
  }
  ShowNewCustomer();
}

void GameManager::CreatePrevLevel() {
  if (StatisticsManager* statistics = StatisticsManager::Instance()) {
    StoredIntValue& level = statistics->CurrentLevelNumber();
    // Counts back from the stored level, not from the customer shown.
    level.SetValue(std::max(0, level.Value() - 1));
  }
  ShowNewCustomer();
}

void GameManager::CreateCurrent() {
  platform::Device::Get().CollectGarbage();
  ShowNewCustomer();
}

void GameManager::ShowNewCustomer() {
  if (!_showNewCustomer) {
    platform::LogWarning("GameManager: no restaurant in the scene; no customer to show");
    return;
  }
  // Calls a copy, so the running function survives if the call replaces _showNewCustomer through
  // SetRestaurant.
  const std::function<void()> show = _showNewCustomer;
  show();
}
