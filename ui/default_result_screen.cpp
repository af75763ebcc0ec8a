/*
 * Presents the result of a single level as a set of independently timed steps and leads on when
 * the next button is pressed. OnCreate reads the day and this level's entry and fills the reward
 * and emoji panels, so it has to run before ShowStart schedules their appearance. Within a day the
 * button leads through a fade to the next level; after the day's last recipe it plays the screen's
 * parts out and opens the day result screen instead. That choice is made once, in OnCreate.
 */
#include "ui/default_result_screen.h"

#include <algorithm>
#include <string>

#include "platform/log/log.h"
#include "platform/scene/timers.h"
#include "publisher_kit/novari_manager.h"
#include "ui/class_event.h"
#include "ui/coins_reward_panel.h"
#include "ui/gui_manager.h"
#include "ui/levels_progress_bar.h"
#include "ui/result_emoji_panel.h"
#include "ui/screen_manager.h"
#include "ui/ui_animated_button_wrapper.h"
#include "ui/ui_game_services.h"
#include "ui/ui_shared_objects.h"
#include "ui/ui_value_counter.h"

namespace {
// Null when no GUI exists; the lookup does not create one.
CustomUI::ScreenManager* Screens() {
  GUIManager* gui = GUIManager::InstanceIfExist();
  return gui ? gui->ScreenManager() : nullptr;
}
}  // namespace

platform::Event<>& DefaultResultScreen::OnEmojiAnimationFinished() {
  static platform::Event<>* event = nullptr;
  return ClassWideEvent(event);
}

// isDayFinished and _nextPressed are not copied, so a clone does not take over a decision or a
// press from its source.
DefaultResultScreen::DefaultResultScreen(const DefaultResultScreen& other)
    : ResultScreen(other),
      announcerShowDelay(other.announcerShowDelay),
      announcerShowAnimation(other.announcerShowAnimation),
      nextButtonShowDelay(other.nextButtonShowDelay),
      nextButton(other.nextButton),
      levelsProgressBarShowDelay(other.levelsProgressBarShowDelay),
      levelsProgressBar(other.levelsProgressBar),
      coinsCounterShowDelay(other.coinsCounterShowDelay),
      coinsRewardPanel(other.coinsRewardPanel),
      coinsRewardPanelShowDelay(other.coinsRewardPanelShowDelay),
      coinsRewardPanelHideDelay(other.coinsRewardPanelHideDelay),
      resultEmojiPanel(other.resultEmojiPanel),
      resultEmojiPanelShowDelay(other.resultEmojiPanelShowDelay),
      resultEmojiPanelAnimationStartDelay(other.resultEmojiPanelAnimationStartDelay),
      resultEmojiPanelHideDelay(other.resultEmojiPanelHideDelay),
      orderLabel(other.orderLabel) {}

void DefaultResultScreen::RemapReferences(const platform::CloneMap& map) {
  ResultScreen::RemapReferences(map);
  map.RemapInPlace(announcerShowAnimation);
  map.RemapInPlace(nextButton);
  map.RemapInPlace(levelsProgressBar);
  map.RemapInPlace(coinsRewardPanel);
  map.RemapInPlace(resultEmojiPanel);
  map.RemapInPlace(orderLabel);
}

void DefaultResultScreen::OnCreate() {
  IUIGameFlow& flow = UIGameServices::GameFlow();
  const std::optional<UIDayInfo> day = flow.CurrentDay();
  // recipePosition counts from 0: in a day of 3 recipes, position 2 is the last, as 2 + 1 >= 3.
  // Without a current day this is false and the button goes straight to the next level.
  isDayFinished = day && day->recipePosition + 1 >= day->recipesCount;
  if (UIAnimatedButtonWrapper* button = nextButton.Get()) {
    button->OnClick().Add(*this, [this] { OnNextClicked(); });
  }
  // The entry of this very level, not merely the day's last one.
  const std::optional<UILevelResult> result =
      day ? flow.DayLevelResult(day->recipePosition) : std::nullopt;
  // With no day or no stored entry, neither panel is initialized. The button is already connected
  // by then, so the player can still go on.
  if (!result) return;
  if (CoinsRewardPanel* panel = coinsRewardPanel.Get()) panel->Initialize(result->coinsReward);
  if (ResultEmojiPanel* panel = resultEmojiPanel.Get()) {
    panel->Initialize(result->customerReactionType, result->levelResult);
  }
}

void DefaultResultScreen::OnRemove() {
  if (UIAnimatedButtonWrapper* button = nextButton.Get()) button->OnClick().RemoveAll();
}

void DefaultResultScreen::After(float seconds, std::function<void()> step) {
  Track(platform::Timers::Once(this, seconds, std::move(step)));
}

// The begin states are set first, so nothing shows early. The delays scheduled directly here all
// count from this call, so changing one does not shift the others.
void DefaultResultScreen::ShowStart() {
  ResultScreen::ShowStart();
  if (MTweens::MTweenAnimation* a = announcerShowAnimation.Get()) a->SetBeginState();
  if (UIAnimatedButtonWrapper* button = nextButton.Get()) button->Hide(true);
  if (platform::Text* label = orderLabel.Get()) {
    label->SetText(std::to_string(UIGameServices::GameFlow().CurrentLevelNumber() + 1));
  }
  After(announcerShowDelay, [this] {
    if (MTweens::MTweenAnimation* a = announcerShowAnimation.Get()) a->PlayForwardFromStart();
  });
  After(nextButtonShowDelay, [this] {
    if (UIAnimatedButtonWrapper* button = nextButton.Get()) button->Show(false);
  });
  if (LevelsProgressBar* bar = levelsProgressBar.Get()) {
    bar->Initialize();
    After(levelsProgressBarShowDelay, [this] {
      if (LevelsProgressBar* b = levelsProgressBar.Get()) b->Show();
    });
  }
  // The counter belongs to the shared objects and not to this screen, so it is looked up when the
  // timer fires and nothing is captured.
  After(coinsCounterShowDelay, [] {
    CustomUI::ScreenManager* screens = Screens();
    UISharedObjects* shared = screens ? screens->UiSharedObjects() : nullptr;
    if (UIValueCounter* counter = shared ? shared->CoinsCounter() : nullptr) counter->Show(false);
  });
  After(coinsRewardPanelShowDelay, [this] {
    if (CoinsRewardPanel* panel = coinsRewardPanel.Get()) panel->Show(false, true);
  });
  After(coinsRewardPanelHideDelay, [this] {
    if (CoinsRewardPanel* panel = coinsRewardPanel.Get()) panel->Hide(false, true);
  });
  After(resultEmojiPanelShowDelay, [this] {
    if (ResultEmojiPanel* panel = resultEmojiPanel.Get()) panel->Show(false, true);
  });
  After(resultEmojiPanelAnimationStartDelay, [this] {
    ResultEmojiPanel* panel = resultEmojiPanel.Get();
    if (!panel) return;
    // The emoji panel's hide delay starts when the fill animation ends, after the event is raised.
    // The coin panel's hide delay above counts from ShowStart instead.
    panel->PlayFillAnimation([this] {
      OnEmojiAnimationFinished().Raise();
      After(resultEmojiPanelHideDelay, [this] {
        if (ResultEmojiPanel* p = resultEmojiPanel.Get()) p->Hide(false, true);
      });
    });
  });
}

void DefaultResultScreen::OnNextClicked() {
  if (UIAnimatedButtonWrapper* button = nextButton.Get()) button->Hide(false);
  if (_nextPressed) return;  // one press leads on; the button is already disabled
  _nextPressed = true;
  if (!isDayFinished) {
    if (NovariManager* kit = NovariManager::Instance()) {
      kit->ShowInterstitial("ad_interstitial_level_complete", [] {});
    }
    CustomUI::ScreenManager* screens = Screens();
    if (!screens) {
      UIGameServices::GameFlow().CreateNextLevel();
      return;
    }
    // The fade finishes later, so the callback holds a handle and skips the fade-out if the
    // manager is gone by then. The next level is created either way.
    platform::Handle<CustomUI::ScreenManager> handle(screens);
    screens->PlayFadeIn([handle] {
      if (CustomUI::ScreenManager* s = handle.Get()) s->PlayFadeOut(nullptr);
      UIGameServices::GameFlow().CreateNextLevel();
    });
    return;
  }
  // Waits for the longest of the three closing animations, judged by how far each has played. With
  // 0.3 s for the button, 0.5 for the announcer and 0.2 for the bar, the wait is 0.5 s. Times are
  // read before PlayBackward and Hide are called on the announcer and the bar.
  float w = nextButton ? nextButton->CurrentShowTime() : 0.0f;
  if (MTweens::MTweenAnimation* a = announcerShowAnimation.Get()) {
    w = std::max(w, a->CurrentTime());
    a->PlayBackward();
  }
  if (LevelsProgressBar* bar = levelsProgressBar.Get()) {
    w = std::max(w, bar->CurrentShowTime());
    bar->Hide();
  }
  // If nothing had been shown yet, the wait can be 0. The interstitial is not requested on this
  // path; the day result screen does that on its own way to the next level.
  After(w, [] {
    if (CustomUI::ScreenManager* screens = Screens()) {
      screens->ShowScreen(CustomUI::ScreenType::DayResult);
    }
  });
}
