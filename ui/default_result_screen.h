// DefaultResultScreen: the level result screen. It reveals, each on its own timer from the
// show, the announcer, the order number, the coins reward (the coins fly to the counter), the
// verdict bar and the day's progress, then a next button that leads to the next level (after an
// interstitial) or, after the last recipe of the day, to the day result screen.
#pragma once

#include "foundation/tween/mtween_animation.h"
#include "platform/events/event.h"
#include "platform/ui/text.h"
#include "ui/result_screen.h"

class CoinsRewardPanel;
class LevelsProgressBar;
class ResultEmojiPanel;
class UIAnimatedButtonWrapper;

class DefaultResultScreen : public ResultScreen {
  PLATFORM_COMPONENT(DefaultResultScreen)

 public:
  // Class-wide: raised when the verdict bar has filled.
  static platform::Event<>& OnEmojiAnimationFinished();

  float announcerShowDelay = 0.0f;
  platform::Handle<MTweens::MTweenAnimation> announcerShowAnimation;
  float nextButtonShowDelay = 1.0f;
  platform::Handle<UIAnimatedButtonWrapper> nextButton;
  float levelsProgressBarShowDelay = 1.0f;
  platform::Handle<LevelsProgressBar> levelsProgressBar;  // may be absent
  float coinsCounterShowDelay = 1.0f;
  platform::Handle<CoinsRewardPanel> coinsRewardPanel;
  float coinsRewardPanelShowDelay = 1.0f;
  float coinsRewardPanelHideDelay = 3.0f;
  platform::Handle<ResultEmojiPanel> resultEmojiPanel;
  float resultEmojiPanelShowDelay = 1.0f;
  float resultEmojiPanelAnimationStartDelay = 1.0f;
  float resultEmojiPanelHideDelay = 1.0f;
  platform::Handle<platform::Text> orderLabel;

  DefaultResultScreen() { currentScreenType = CustomUI::ScreenType::DefaultResultScreen; }
  DefaultResultScreen(const DefaultResultScreen& other);

  bool IsDayFinished() const { return isDayFinished; }

  void ShowStart() override;
  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void After(float seconds, std::function<void()> step);
  void OnNextClicked();

  bool isDayFinished = false;
  bool _nextPressed = false;
};
