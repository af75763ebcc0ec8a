/*
 * Drives one simulated finger from the state of the UI, frame by frame. BeforeFrame lets a tap in
 * progress finish, then deals with a screen change, an open rate-us popup, a missing screen, the
 * input lock and the settle time, in that order, before OnScreen picks a handler by screen type.
 * While cooking, OnCooking gives the frame to the running stage's player and presses next once
 * that player is done. The finger and the random generator are shared with the stage players, so
 * an added draw shifts the choices that follow it for the same seed.
 */
#include "app/game_main/autoplay.h"

#include "app/game_main/screen_points.h"
#include "app/game_main/stage_players.h"
#include "game/level.h"
#include "game/level_stage.h"
#include "platform/ui/button.h"
#include "shop/content_item.h"
#include "shop/content_room.h"
#include "ui/content_unlock_screen.h"
#include "ui/customer_screen.h"
#include "ui/day_result_screen.h"
#include "ui/default_result_screen.h"
#include "ui/game_screen.h"
#include "ui/gui_manager.h"
#include "ui/rate_us_popup.h"
#include "ui/screen_manager.h"
#include "ui/ui_animated_button_wrapper.h"

namespace game_main {

Autoplay::Autoplay(unsigned seed) : _random(seed) {}
Autoplay::~Autoplay() = default;

// The total stays level when the stage changes, because OnCooking stores it in _pastChops before
// replacing the player: 10 past chops and 4 by the current player become 14 and 0. Storing it
// after the replacement would lose the 4.
int Autoplay::Chops() const { return _pastChops + (_player ? _player->Chops() : 0); }

// Lifting a held finger ends the player's hold; a finger already up changes nothing.
void Autoplay::ReleaseFinger() {
  if (!_finger.IsDown()) return;
  _finger.Release();
  _playerBusy = false;
}

void Autoplay::BeforeFrame(double now) {
  if (_finger.BeforeFrame()) {  // a tap in progress
    // The tap has already lifted the finger, so OnCooking needs no extra frame for that before it
    // presses next.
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
    // The end of a delivery shows only as a screen change, so its line is written here: items A
    // and B give "delivery: A, B collected", an empty list "delivery: nothing collected".
    if (_inDelivery) {
      _inDelivery = false;
      std::string line = "delivery: ";
      for (std::size_t i = 0; i < _delivered.size(); ++i) line += (i ? ", " : "") + _delivered[i];
      if (_delivered.empty()) line += "nothing";
      Report(line + " collected");
      _delivered.clear();
      _lastDelivered = nullptr;
    }
  }
  // An open popup takes the whole frame, so the screen beneath it gets no touch.
  if (OnRateUs(now)) return;
  if (!screen) {
    _doing = "waiting for a screen";
    return;
  }
  if (GUIManager::IsInputLocked()) {
    _doing = "waiting for the input lock";
    // A stage player's hold survives the lock, though the player itself is not asked to play until
    // the lock ends. Any other press is lifted.
    if (!_playerBusy) ReleaseFinger();
    return;
  }
  if (now - _screenSince < SCREEN_SETTLE_SECONDS) return;
  OnScreen(screen, now);
}

void Autoplay::OnScreen(CustomUI::Screen* screen, double now) {
  switch (screen->CurrentScreenType()) {
    case CustomUI::ScreenType::CustomerScreen:
      // The shop visit has first say; the centre is tapped only when it returns false.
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
    case CustomUI::ScreenType::ContentUnlockScreen:
      OnDelivery(screen, now);
      return;
    case CustomUI::ScreenType::DayResult: {
      _doing = "waiting for the day result's continue button";
      auto* day = dynamic_cast<DayResultScreen*>(screen);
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

// The chance runs linearly from low at skill 0 to high at skill 1: with 0.3 and 1.0, a skill of
// 0.5 succeeds 65% of the time. The draw stays below 1, so a chance of 1.0 cannot fail.
bool SkilledChance(const StagePlay& play, double low, double high) {
  const double p = low + (high - low) * static_cast<double>(play.skill);
  return std::uniform_real_distribution<double>(0.0, 1.0)(play.random) < p;
}

void Autoplay::Report(const std::string& line) {
  if (_report) _report(line);
}

bool Autoplay::OnRateUs(double now) {
  GUIManager* gui = GUIManager::InstanceIfExist();
  CustomUI::ScreenManager* screens = gui ? gui->ScreenManager() : nullptr;
  auto* popup = screens ? dynamic_cast<RateUsPopupNew*>(screens->rateUsPopup.Get()) : nullptr;
  const bool open = popup && popup->GetGameObject().ActiveInHierarchy();
  if (!open) {
    _rateUsOpen = false;
    return false;
  }
  if (!_rateUsOpen) {
    // A new opening: the seed decides (most players who rate choose many stars).
    ReleaseFinger();
    _rateUsOpen = true;
    _rateUsSince = now;
    // Two of the three outcomes rate, with 3 to 5 stars; the third closes the popup after choosing
    // 0 to 2. With 0 stars the star step counts as done from the start.
    _rateUsRates = std::uniform_int_distribution<int>(0, 2)(_random) != 0;
    _rateUsStars = _rateUsRates ? std::uniform_int_distribution<int>(3, 5)(_random)
                                : std::uniform_int_distribution<int>(0, 2)(_random);
    _rateUsStarTapped = _rateUsStars == 0;
  }
  _doing = "looking at the rate-us popup";
  if (now - _rateUsSince < popup->customPopupDelay + SCREEN_SETTLE_SECONDS) return true;
  if (!_rateUsStarTapped) {
    const auto index = static_cast<std::size_t>(_rateUsStars - 1);
    if (index < popup->starButtons.size()) {
      if (platform::Button* star = Pressable(popup->starButtons[index].Get())) {
        _doing = "choosing stars on the rate-us popup";
        _finger.Tap(ScreenPointOf(*star), now);
      }
    }
    _rateUsStarTapped = true;
    return true;
  }
  // The buttons are pressed only once their show animation has ended; without an animation, being
  // shown is enough.
  MTweens::MTweenAnimation* buttons = popup->buttonsShowAnimation.Get();
  if (!popup->IsButtonsShown() ||
      (buttons && buttons->CurrentState() != MTweens::MTweenState::EndState)) {
    return true;
  }
  platform::Button* button =
      Pressable(_rateUsRates ? popup->rateButton.Get() : popup->closeButton.Get());
  if (!button) return true;
  _doing = "pressing the rate-us popup's button";
  _finger.Tap(ScreenPointOf(*button), now);
  std::string line = "rate-us: " + std::to_string(_rateUsStars) + " stars, ";
  if (_rateUsRates) {
    line += "rated";
  } else {
    line += "closed";
  }
  Report(line);
  _rateUsStarTapped = true;
  // A start time in the future keeps the wait above unfinished: pressed at 50, it becomes 1050,
  // and the elapsed time starts at -1000. The next opening sets it afresh.
  _rateUsSince = now + 1000.0;  // nothing more until the popup closes
  return true;
}

void Autoplay::OnDelivery(CustomUI::Screen* screen, double now) {
  _inDelivery = true;
  auto* delivery = dynamic_cast<ContentUnlockScreen*>(screen);
  ContentRoom* room = delivery ? delivery->CachedContentRoom() : nullptr;
  _doing = "watching the delivery";
  if (!room) return;
  if (platform::Button* gift = Pressable(delivery->openGiftButton.Get())) {
    // The gift button can be pressable in other room states too, so the state decides whether a
    // tap opens the box.
    if (room->CurrentState.Value() == ContentRoom::State::ContentBoxShown) {
      _doing = "opening the gift box";
      _finger.Tap(ScreenPointOf(*gift), now);
      return;
    }
  }
  if (room->CurrentState.Value() != ContentRoom::State::ContentBoxOpened) return;
  if (platform::Button* collect = Pressable(delivery->collectRewardButton.Get())) {
    _doing = "collecting the appliance";
    const ContentItem* item = room->CurrentContentItem.Value();
    // Collect may be tapped on several frames for one item, so the name is added only when the
    // item differs from the last. The stored pointer is compared, never dereferenced.
    if (item && item != _lastDelivered) {
      _lastDelivered = item;
      _delivered.push_back(item->ItemName());
    }
    _finger.Tap(ScreenPointOf(*collect), now);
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
    Level* level = stage ? stage->CachedLevel() : nullptr;
    // Stages of the same level share one skill, so a dish is played evenly from start to end.
    if (level && level != _skillLevel.Get()) {
      // A new customer: how well this one's dish is played.
      _skillLevel = level;
      _skill = std::uniform_real_distribution<float>(0.0f, 1.0f)(_random);
    }
    if (_finger.IsDown()) {
      // Every stage starts with the finger up: a press held over from the stage before would
      // never reach this one's receivers.
      ReleaseFinger();
      return;
    }
  }
  platform::Button* next = game ? Pressable(game->nextButton.Get()) : nullptr;
  if (stage && _player) {
    const StagePlay play{*stage, game, _finger, _random, now, next != nullptr, _skill};
    if (_player->Play(play) == StagePlayer::Status::Playing) {
      _playerBusy = true;
      _doing = _player->Doing();
      return;
    }
  }
  if (_playerBusy) {
    // Done: lift the finger for a frame before pressing anything.
    ReleaseFinger();
    // ReleaseFinger returns early when the finger is already up and leaves the flag set. Without
    // this line the branch would then repeat every frame and next would never be pressed.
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
