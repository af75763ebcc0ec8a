#include "app/game_main/autoplay.h"

#include "app/game_main/plain_day_result_screen.h"
#include "app/game_main/screen_points.h"
#include "app/game_main/stage_players.h"
#include "game/level_stage.h"
#include "platform/ui/button.h"
#include "ui/customer_screen.h"
#include "ui/default_result_screen.h"
#include "ui/game_screen.h"
#include "ui/gui_manager.h"
#include "ui/screen_manager.h"

namespace game_main {

Autoplay::Autoplay(unsigned seed) : _random(seed) {}
Autoplay::~Autoplay() = default;

int Autoplay::Chops() const { return _pastChops + (_player ? _player->Chops() : 0); }

// Lifting a held finger ends the player's hold; a finger already up changes nothing.
void Autoplay::ReleaseFinger() {
  if (!_finger.IsDown()) return;
  _finger.Release();
  _playerBusy = false;
}

void Autoplay::BeforeFrame(double now) {
  if (_finger.BeforeFrame()) {  // a tap in progress
    if (!_finger.IsDown()) _playerBusy = false;
    return;
  }
  GUIManager* gui = GUIManager::InstanceIfExist();
  CustomUI::ScreenManager* screens = gui ? gui->ScreenManager() : nullptr;
  CustomUI::Screen* screen = screens ? screens->ActualScreen() : nullptr;
  if (screen != _screen.Get()) {
    ReleaseFinger();
    _screen = screen;
    _screenSince = now;
  }
  if (!screen) {
    _doing = "waiting for a screen";
    return;
  }
  if (GUIManager::IsInputLocked()) {
    _doing = "waiting for the input lock";
    if (!_playerBusy) ReleaseFinger();
    return;
  }
  if (now - _screenSince < SCREEN_SETTLE_SECONDS) return;
  OnScreen(screen, now);
}

void Autoplay::OnScreen(CustomUI::Screen* screen, double now) {
  switch (screen->CurrentScreenType()) {
    case CustomUI::ScreenType::CustomerScreen:
      if (auto* customer = dynamic_cast<CustomerScreen*>(screen);
          customer && _shopVisit.OnCustomerScreen(*customer, _finger, now, _doing)) {
        return;
      }
      _doing = "tapping the customer screen";
      _finger.Tap(ScreenCentre(), now);
      return;
    case CustomUI::ScreenType::GameScreen:
      OnCooking(screen, now);
      return;
    case CustomUI::ScreenType::DefaultResultScreen: {
      _doing = "waiting for the result screen's next button";
      auto* result = dynamic_cast<DefaultResultScreen*>(screen);
      if (platform::Button* next = result ? Pressable(result->nextButton.Get()) : nullptr) {
        _doing = "pressing the result screen's next button";
        _finger.Tap(ScreenPointOf(*next), now);
      }
      return;
    }
    case CustomUI::ScreenType::DayResult: {
      _doing = "waiting for the day result's continue button";
      auto* day = dynamic_cast<PlainDayResultScreen*>(screen);
      if (platform::Button* next = day ? Pressable(day->continueButton.Get()) : nullptr) {
        _doing = "pressing the day result's continue button";
        _finger.Tap(ScreenPointOf(*next), now);
      }
      return;
    }
    default:
      _doing = "on a screen it does not know";
      return;
  }
}

void Autoplay::OnCooking(CustomUI::Screen* screen, double now) {
  auto* game = dynamic_cast<GameScreen*>(screen);
  LevelStage* stage = RunningStage();
  if (stage != _playedStage.Get()) {
    // A new stage: a fresh player of its kind (none for a kind nobody plays).
    _pastChops = Chops();
    _playedStage = stage;
    _player = stage ? MakeStagePlayer(stage->StageType()) : nullptr;
  }
  platform::Button* next = game ? Pressable(game->nextButton.Get()) : nullptr;
  if (stage && _player) {
    const StagePlay play{*stage, game, _finger, _random, now, next != nullptr};
    if (_player->Play(play) == StagePlayer::Status::Playing) {
      _playerBusy = true;
      _doing = _player->Doing();
      return;
    }
  }
  if (_playerBusy) {
    // Done: lift the finger for a frame before pressing anything.
    ReleaseFinger();
    _playerBusy = false;
    return;
  }
  if (next) {
    _doing = "pressing the cooking screen's next button";
    _finger.Tap(ScreenPointOf(*next), now);
    return;
  }
  _doing = "watching the kitchen";
}

}  // namespace game_main
