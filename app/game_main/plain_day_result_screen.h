// PlainDayResultScreen: a bare day result screen (the screen type DayResult) for builds whose UI
// has no day result screen of its own: it reports the day's coins (credited a second time by the
// restaurant with the day's last rating, in the same save), and its one "CONTINUE" button requests
// the level-complete interstitial under the cover fade and moves on to the next level.
//
// One press leads on; later presses do nothing. Register its template with
// RegisterPlainDayResultScreen() and hand it to the screen manager with AddTo().
#pragma once

#include "platform/events/event.h"
#include "platform/scene/handle.h"
#include "platform/ui/button.h"
#include "ui/screen.h"

namespace CustomUI {
class ScreenManager;
}

class PlainDayResultScreen : public CustomUI::Screen {
  PLATFORM_COMPONENT(PlainDayResultScreen)

 public:
  static constexpr const char* TEMPLATE = "PlainDayResultScreen";
  static constexpr const char* CONTINUE_LABEL = "CONTINUE";

  platform::Handle<platform::Button> continueButton;

  PlainDayResultScreen() { currentScreenType = CustomUI::ScreenType::DayResult; }
  PlainDayResultScreen(const PlainDayResultScreen& other);

  // The day's coins credited when the screen was shown.
  int DayCoins() const { return _dayCoins; }

  void ShowStart() override;
  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

  // Class-wide: raised with the day's coins when a day result has been credited.
  static platform::Event<int>& OnDayCredited();

 private:
  void OnContinue();

  int _dayCoins = 0;
  bool _pressed = false;
  platform::ListenerId _clickListener = 0;
};

// Registers the template (idempotent) and adds it to the screens of `screens` when it has no
// day result screen yet.
void RegisterPlainDayResultScreen();
void AddPlainDayResultScreen(CustomUI::ScreenManager& screens);
