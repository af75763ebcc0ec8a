/*
 * Finds where on the screen the autoplay can touch and what it can touch at this moment. The point
 * helpers turn the screen size, a button's rectangle or raycast results into a position; the
 * others walk from the game or the cooking screen to the running stage, its panel and its tap
 * hint. Nothing is kept between calls, so an answer holds for the moment of asking and has to be
 * asked for again as the UI moves.
 */
#include "app/game_main/screen_points.h"

#include "game/game_manager.h"
#include "game/level.h"
#include "game/level_stage.h"
#include "game/restaurant.h"
#include "platform/device/device.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui/game_screen.h"
#include "ui/panels/ui_level_stages.h"
#include "ui/ui_animated_button_wrapper.h"

namespace game_main {

using platform::Vector2;

Vector2 ScreenCentre() {
  const platform::IDevice& device = platform::Device::Get();
  return {device.ScreenWidth() * 0.5f, device.ScreenHeight() * 0.5f};
}

Vector2 ScreenPointOf(const platform::Button& button) {
  if (auto* rect = button.GetGameObject().GetComponent<platform::RectTransform>()) {
    return rect->ScreenPosition();
  }
  return {};
}

Vector2 FreePointOver(const platform::GameObject* target, Vector2 preferred) {
  if (!target) return preferred;
  constexpr float STEP = 60.0f;
  // Tries the preferred point, then 60 up, 60 down, 120 up and so on: i = 3 gives (3 + 1) / 2 = 2
  // steps up, i = 4 gives 5 / 2 = 2 steps down, and i = 24 ends 720 below.
  for (int i = 0; i <= 24; ++i) {
    const float dy = STEP * static_cast<float>((i + 1) / 2) * (i % 2 == 0 ? -1.0f : 1.0f);
    const Vector2 at{preferred.x, preferred.y + dy};
    const platform::Graphic* top = platform::EventSystem::RaycastTopMost(at);
    if (!top) continue;
    // The topmost graphic may be a child of the target, such as its label, so the parents are
    // climbed until the target is met.
    for (const platform::Transform* t = &top->GetTransform(); t; t = t->Parent()) {
      if (&t->GetGameObject() == target) return at;
    }
  }
  return preferred;
}

platform::Button* Pressable(platform::Button* button) {
  if (!button || !button->GetGameObject().ActiveInHierarchy() || !button->IsInteractable()) {
    return nullptr;
  }
  return button;
}

platform::Button* Pressable(UIAnimatedButtonWrapper* wrapper) {
  return wrapper ? Pressable(wrapper->button.Get()) : nullptr;
}

LevelStage* RunningStage() {
  GameManager* game = GameManager::InstanceIfExist();
  Restaurant* restaurant = game ? game->CurrentRestaurant() : nullptr;
  Level* level = restaurant ? restaurant->CurrentLevel().Value().Get() : nullptr;
  return level ? level->CurrentLevelStage().Value().Get() : nullptr;
}

UILevelStage* PanelOf(GameScreen* screen, LevelStageType type) {
  if (!screen) return nullptr;
  for (const auto& panel : screen->uiLevelStages) {
    if (panel && panel->StageType() == type) return panel.Get();
  }
  return nullptr;
}

bool TapHintShown(const UITapHintLevelStage* panel) {
  const MTweens::MTweenAnimation* show = panel ? panel->tapToPlayShowAnimation.Get() : nullptr;
  // Without a show animation there is nothing to wait for, so a caller waiting for the hint is not
  // held up.
  if (!show) return true;
  const MTweens::MTweenState state = show->CurrentState();
  return state == MTweens::MTweenState::PlayedForward || state == MTweens::MTweenState::EndState;
}

}  // namespace game_main
