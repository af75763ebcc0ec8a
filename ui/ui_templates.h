// The screens' templates, built in code and registered with the TemplateRegistry: the UI root
// with its managers, fade cover, coins counter and collect effect; the customer, cooking and
// level result, day result and delivery screens; the rate-us popup; the order bubble and the
// pooled icons and day-bar items.
//
// RegisterAll() once at start-up (again after a registry reset); then instantiate UI_ROOT in the
// game scene. The kitchen adds what only it can build (the joystick, the stage panels) to the
// cooking screen's template through SetGameScreenExtender before the template is first built.
#pragma once

#include <functional>

class GameScreen;

struct UiTemplates {
  static constexpr const char* UI_ROOT = "UIRoot";
  static constexpr const char* CUSTOMER_SCREEN = "CustomerScreen";
  static constexpr const char* GAME_SCREEN = "GameScreen";
  static constexpr const char* DEFAULT_RESULT_SCREEN = "DefaultResultScreen";
  static constexpr const char* RECIPE_EMOJI = "RecipeEmoji";
  static constexpr const char* RECIPE_EMOJI_INGREDIENT = "RecipeEmojiIngredient";
  static constexpr const char* LEVELS_PROGRESS_BAR_ITEM = "LevelsProgressBarItem";
  static constexpr const char* LEVELS_PROGRESS_BAR_TARGET = "LevelsProgressBarTarget";
  static constexpr const char* FLYING_COIN = "FlyingCoin";
  static constexpr const char* DAY_RESULT_SCREEN = "DayResultScreen";
  static constexpr const char* CUSTOMER_REACTION_ICON = "CustomerReactionIcon";
  static constexpr const char* CONTENT_UNLOCK_SCREEN = "ContentUnlockScreen";

  static void RegisterAll();
  // Called with the cooking screen's template while it is built: the joystick area object is
  // its child named "Joystick" (set GameScreen::joystick), panels go under "Panels".
  static void SetGameScreenExtender(std::function<void(GameScreen&)> extender);
};
