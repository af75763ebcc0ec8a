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
class GameScreen;
class UILevelStage;
class UITapHintLevelStage;
enum class LevelStageType : int;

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
// The cooking screen's panel of that stage kind, if any.
UILevelStage* PanelOf(GameScreen* screen, LevelStageType type);
template <class T>
T* PanelOf(GameScreen* screen, LevelStageType type) {
  return dynamic_cast<T*>(PanelOf(screen, type));
}
// Whether the panel's tap hint has come up (a panel without a hint counts as shown).
bool TapHintShown(const UITapHintLevelStage* panel);

}  // namespace game_main
