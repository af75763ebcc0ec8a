// Where on the screen the autoplay touches: screen centre, a button's point, a free point over
// an element, and whether a button can be pressed now.
#pragma once

#include "platform/math/vector2.h"

namespace platform {
class Button;
class GameObject;
}  // namespace platform
class UIAnimatedButtonWrapper;
class LevelStage;

namespace game_main {

platform::Vector2 ScreenCentre();
platform::Vector2 ScreenPointOf(const platform::Button& button);
// A point over `target` that no other element covers: the preferred one, else the nearest one
// found stepping up and down from it; the preferred one when none is free.
platform::Vector2 FreePointOver(const platform::GameObject* target, platform::Vector2 preferred);
// The button when it is live, shown and interactable; else none.
platform::Button* Pressable(platform::Button* button);
platform::Button* Pressable(UIAnimatedButtonWrapper* wrapper);
// The running stage of the current level, if any.
LevelStage* RunningStage();

}  // namespace game_main
