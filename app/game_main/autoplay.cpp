#include "app/game_main/autoplay.h"

#include <algorithm>
#include <cmath>

#include "app/game_main/plain_day_result_screen.h"
#include "cutting/cutting_board.h"
#include "cutting/cutting_board_level_stage.h"
#include "cutting/knife.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "game/level_stage.h"
#include "game/restaurant.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui/default_result_screen.h"
#include "ui/game_screen.h"
#include "ui/gui_manager.h"
#include "ui/joystick_event_source.h"
#include "ui/screen_manager.h"
#include "ui/ui_animated_button_wrapper.h"

namespace game_main {

namespace {

using platform::Vector2;
using Phase = CuttingBoardLevelStage::CuttingBoardLevelStageState;

// A button the finger can press now: live, shown and interactable.
platform::Button* Pressable(platform::Button* button) {
  if (!button || !button->GetGameObject().ActiveInHierarchy() || !button->IsInteractable()) {
    return nullptr;
  }
  return button;
}

platform::Button* Pressable(UIAnimatedButtonWrapper* wrapper) {
  return wrapper ? Pressable(wrapper->button.Get()) : nullptr;
}

// A point over `target` that no other element covers: the preferred one, else the nearest one
// found stepping up and down from it; the preferred one when none is free.
Vector2 FreePointOver(const platform::GameObject* target, Vector2 preferred) {
  if (!target) return preferred;
  constexpr float STEP = 60.0f;
  for (int i = 0; i <= 24; ++i) {
    const float dy = STEP * static_cast<float>((i + 1) / 2) * (i % 2 == 0 ? -1.0f : 1.0f);
    const Vector2 at{preferred.x, preferred.y + dy};
    const platform::Graphic* top = platform::EventSystem::RaycastTopMost(at);
    if (!top) continue;
    for (const platform::Transform* t = &top->GetTransform(); t; t = t->Parent()) {
      if (&t->GetGameObject() == target) return at;
    }
  }
  return preferred;
}

Vector2 ScreenPointOf(const platform::Button& button) {
  if (auto* rect = button.GetGameObject().GetComponent<platform::RectTransform>()) {
    return rect->ScreenPosition();
  }
  return {};
}

LevelStage* RunningStage() {
  GameManager* game = GameManager::InstanceIfExist();
  Restaurant* restaurant = game ? game->CurrentRestaurant() : nullptr;
  Level* level = restaurant ? restaurant->CurrentLevel().Value().Get() : nullptr;
  return level ? level->CurrentLevelStage().Value().Get() : nullptr;
}

}  // namespace

Autoplay::Autoplay(unsigned seed) : _random(seed) {}

Vector2 Autoplay::ScreenCentre() const {
  const platform::IDevice& device = platform::Device::Get();
  return {device.ScreenWidth() * 0.5f, device.ScreenHeight() * 0.5f};
}

void Autoplay::Press(Vector2 at) {
  platform::Input::PointerDown(POINTER_ID, at);
  _down = true;
  _position = at;
}

void Autoplay::MoveTo(Vector2 at) {
  if (!_down) return;
  platform::Input::PointerMove(POINTER_ID, at);
  _position = at;
}

void Autoplay::Release() {
  if (!_down) return;
  platform::Input::PointerUp(POINTER_ID, _position);
  _down = false;
  _chopping = false;
  _releaseInFrames = -1;
}

bool Autoplay::TapButtonAt(Vector2 at, double now) {
  if (_down || now - _lastTap < RETAP_SECONDS) return false;
  Press(at);
  _releaseInFrames = 2;
  _lastTap = now;
  ++_taps;
  return true;
}

void Autoplay::BeforeFrame(double now) {
  // A tap in progress: hold a couple of frames, then lift.
  if (_releaseInFrames >= 0) {
    if (_releaseInFrames-- == 0) Release();
    return;
  }
  GUIManager* gui = GUIManager::InstanceIfExist();
  CustomUI::ScreenManager* screens = gui ? gui->ScreenManager() : nullptr;
  CustomUI::Screen* screen = screens ? screens->ActualScreen() : nullptr;
  if (screen != _screen.Get()) {
    Release();
    _screen = screen;
    _screenSince = now;
  }
  if (!screen) {
    _doing = "waiting for a screen";
    return;
  }
  if (GUIManager::IsInputLocked()) {
    _doing = "waiting for the input lock";
    if (!_chopping) Release();
    return;
  }
  if (now - _screenSince < SCREEN_SETTLE_SECONDS) return;
  OnScreen(screen, now);
}

void Autoplay::OnScreen(CustomUI::Screen* screen, double now) {
  switch (screen->CurrentScreenType()) {
    case CustomUI::ScreenType::CustomerScreen:
      _doing = "tapping the customer screen";
      TapButtonAt(ScreenCentre(), now);
      return;
    case CustomUI::ScreenType::GameScreen:
      OnCooking(screen, now);
      return;
    case CustomUI::ScreenType::DefaultResultScreen: {
      _doing = "waiting for the result screen's next button";
      auto* result = dynamic_cast<DefaultResultScreen*>(screen);
      if (platform::Button* next = result ? Pressable(result->nextButton.Get()) : nullptr) {
        _doing = "pressing the result screen's next button";
        TapButtonAt(ScreenPointOf(*next), now);
      }
      return;
    }
    case CustomUI::ScreenType::DayResult: {
      _doing = "waiting for the day result's continue button";
      auto* day = dynamic_cast<PlainDayResultScreen*>(screen);
      if (platform::Button* next = day ? Pressable(day->continueButton.Get()) : nullptr) {
        _doing = "pressing the day result's continue button";
        TapButtonAt(ScreenPointOf(*next), now);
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
  auto* board = dynamic_cast<CuttingBoardLevelStage*>(stage);
  const Knife* knife =
      board && board->CuttingBoard() ? board->CuttingBoard()->CurrentKnife() : nullptr;
  const bool cutting = board && board->CurrentStageState().Value() == Phase::Cut &&
                       stage->CurrentState().Value() == LevelBehaviourState::Started && knife &&
                       knife->CurrentKnifeBehaviorType() == Knife::KnifeBehaviorType::Cut;
  if (board && board != _chopStage.Get()) {
    // A new board: how much this player chops before pressing next.
    _chopStage = board;
    _chopStart = now;
    std::uniform_real_distribution<double> seconds(6.0, MAX_CHOP_SECONDS);
    _chopSeconds = seconds(_random);
    std::uniform_int_distribution<int> target(0, 3);
    const float targets[] = {0.5f, 0.75f, 1.0f, 1.0f};
    _chopTarget = targets[target(_random)];
  }
  platform::Button* next = game ? Pressable(game->nextButton.Get()) : nullptr;
  if (cutting) {
    const float progress = board->StageProgress().Value();
    const bool enough = progress >= _chopTarget || now - _chopStart >= _chopSeconds;
    if (!enough || !next) {
      // Hold near the centre and sweep: the joystick vector drives the knife over the board.
      const Vector2 centre = ScreenCentre();
      const double t = now - _chopStart;
      const float reach = centre.x * 0.45f;
      const Vector2 at{centre.x + reach * static_cast<float>(std::sin(t * 2.2)),
                       centre.y + reach * 0.5f * static_cast<float>(std::sin(t * 0.7))};
      if (!_down) {
        if (now < _nextPress) return;
        // Press where the touch area itself is hit, then sweep over the middle: the area keeps
        // the press and receives every drag.
        auto* area = game ? dynamic_cast<platform::Component*>(game->Joystick()) : nullptr;
        Press(FreePointOver(area ? &area->GetGameObject() : nullptr, centre));
        _chopping = true;
        _pressedAt = now;
        ++_chops;
      } else if (now - _pressedAt >= HOLD_SECONDS) {
        // Lift now and then, as a player does; a press the knife missed starts over.
        Release();
        _chopping = true;
        _nextPress = now + LIFT_SECONDS;
      } else {
        MoveTo(at);
      }
      _doing = "chopping";
      return;
    }
  }
  if (_chopping) {
    Release();
    _chopping = false;
    return;
  }
  if (next) {
    _doing = "pressing the cooking screen's next button";
    TapButtonAt(ScreenPointOf(*next), now);
    return;
  }
  _doing = "watching the kitchen";
}

}  // namespace game_main
