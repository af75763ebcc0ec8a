// ResultScreen: the shared base of the level result, fail result and day result screens.
// Subclasses use the component's creation and removal steps as their own hooks.
#pragma once

#include "ui/screen.h"

class ResultScreen : public CustomUI::Screen {
 protected:
  ResultScreen() = default;
  ResultScreen(const ResultScreen&) = default;
};

// A fail screen that the game never shows.
class DefaultFailResultScreen : public ResultScreen {
  PLATFORM_COMPONENT(DefaultFailResultScreen)

 public:
  DefaultFailResultScreen() { currentScreenType = CustomUI::ScreenType::DefaultResultScreenFail; }
  DefaultFailResultScreen(const DefaultFailResultScreen&) = default;
};
