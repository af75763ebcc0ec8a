/*
 * Connects the frying pan stage to its panel: bars, swipe and tap hint effects, title, and success
 * or fail messages. SetLevelStage binds the stage and waits for its strategy to be chosen;
 * SubscribeStrategy then picks the listeners by the strategy's concrete type. Listeners are held
 * in groups by lifetime: _binding for the choice, _strategySubscriptions for the strategy and its
 * quick time events, _releaseEventSubscriptions for the current release bar, and
 * _progressSubscription for stage progress. Each group has to be disposed before it is filled for
 * a new source, or the old source would keep driving the panel.
 */
#include "ui/panels/ui_frying_pan_level_stage.h"

#include <memory>

#include "stages/pan/frying_pan_level_stage.h"
#include "stages/pan/pan_controller_strategies.h"
#include "ui/game_screen.h"
#include "ui/ui_game_services.h"
#include "ui/ui_progress_bar.h"

namespace {

using MTweens::MTweenAnimation;

// These helpers accept null, so a panel may leave a timeline or bar unset and the step is skipped.
void ToEnd(MTweenAnimation* a) {
  if (a) a->SetEndState();
}
void FromStart(MTweenAnimation* a) {
  if (a) a->PlayForwardFromStart();
}
void Fill(UIProgressBar* bar, float value) {
  if (bar) bar->UpdateFill(value, true);
}

}  // namespace

// Copies the references set up on the panel, but not the bound stage or the subscriptions, so a
// clone has to go through SetLevelStage itself. A new reference field belongs both here and in
// RemapReferences.
UIFryingPanLevelStage::UIFryingPanLevelStage(const UIFryingPanLevelStage& other)
    : UITapHintLevelStage(other),
      progressBarShowAnimation(other.progressBarShowAnimation),
      progressBarHideAnimation(other.progressBarHideAnimation),
      showTitle(other.showTitle),
      hideTitle(other.hideTitle),
      progressBar(other.progressBar),
      beforeCorrectSpace(other.beforeCorrectSpace),
      correctSpace(other.correctSpace),
      progressBarRectTransform(other.progressBarRectTransform),
      cursor(other.cursor),
      tapQuickTimeEvent(other.tapQuickTimeEvent),
      swipeDownQuickTimeEvent(other.swipeDownQuickTimeEvent),
      swipeLeftQuickTimeEvent(other.swipeLeftQuickTimeEvent),
      swipeRightQuickTimeEvent(other.swipeRightQuickTimeEvent),
      swipeUpQuickTimeEvent(other.swipeUpQuickTimeEvent) {}

void UIFryingPanLevelStage::RemapReferences(const platform::CloneMap& map) {
  UITapHintLevelStage::RemapReferences(map);
  map.RemapInPlace(progressBarShowAnimation);
  map.RemapInPlace(progressBarHideAnimation);
  map.RemapInPlace(showTitle);
  map.RemapInPlace(hideTitle);
  map.RemapInPlace(progressBar);
  map.RemapInPlace(beforeCorrectSpace);
  map.RemapInPlace(correctSpace);
  map.RemapInPlace(progressBarRectTransform);
  map.RemapInPlace(cursor);
  map.RemapInPlace(tapQuickTimeEvent);
  map.RemapInPlace(swipeDownQuickTimeEvent);
  map.RemapInPlace(swipeLeftQuickTimeEvent);
  map.RemapInPlace(swipeRightQuickTimeEvent);
  map.RemapInPlace(swipeUpQuickTimeEvent);
}

// Returns null for a type without an effect and for an effect that is unset or gone, so callers
// test the result before playing or stopping it.
platform::ParticleSystem* UIFryingPanLevelStage::HintEffect(QuickTimeEventType type) const {
  switch (type) {
    case QuickTimeEventType::SwipeUp:
      return swipeUpQuickTimeEvent.Get();
    case QuickTimeEventType::SwipeRight:
      return swipeRightQuickTimeEvent.Get();
    case QuickTimeEventType::SwipeLeft:
      return swipeLeftQuickTimeEvent.Get();
    case QuickTimeEventType::SwipeDown:
      return swipeDownQuickTimeEvent.Get();
    case QuickTimeEventType::Tap:
      return tapQuickTimeEvent.Get();
    default:
      return nullptr;
  }
}

void UIFryingPanLevelStage::OnCreate() {
  // Jumping the hide timelines to their end puts the panel in its hidden state without a visible
  // animation.
  ToEnd(progressBarHideAnimation.Get());
  ToEnd(hideTitle.Get());
  ToEnd(tapToPlayHideAnimation.Get());
}

void UIFryingPanLevelStage::OnRemove() {
  _progressSubscription.Dispose();
  _strategySubscriptions.DisposeAll();
  _releaseEventSubscriptions.DisposeAll();
  UITapHintLevelStage::OnRemove();
}

// Passing null unbinds: the old listeners are dropped, the bar is emptied, and nothing new is
// subscribed. A stage of another type still drives the progress bar but gets no strategy
// listeners.
void UIFryingPanLevelStage::SetLevelStage(IUIStage* stage) {
  _binding.DisposeAll();
  _strategySubscriptions.DisposeAll();
  _releaseEventSubscriptions.DisposeAll();
  Fill(progressBar.Get(), 0.0f);
  ToEnd(progressBarHideAnimation.Get());
  ToEnd(hideTitle.Get());
  auto* fryingPan = stage ? dynamic_cast<FryingPanLevelStage*>(stage->StageComponent()) : nullptr;
  _stage = fryingPan;
  if (fryingPan) {
    // Bound at Starting, the stage has yet to choose; a late binding finds the choice made.
    auto bindChosen = [this] {
      // The stage is looked up again when this runs, because the choice can come long after
      // binding and the stage may be gone by then. The null strategy that results only clears the
      // old listeners.
      FryingPanLevelStage* live = _stage.Get();
      PanController* controller = live ? live->PanController() : nullptr;
      SubscribeStrategy(controller ? controller->CurrentPanControllerStrategy() : nullptr);
    };
    if (fryingPan->ChosenStrategy() != 0) {
      bindChosen();
    } else {
      _binding.Add(fryingPan->OnStrategyChosen().Subscribe(bindChosen));
    }
  }
  _progressSubscription.Dispose();
  if (stage) {
    _progressSubscription =
        stage->SubscribeProgress([this](float progress) { Fill(progressBar.Get(), progress); });
  }
}

// Replaces the listeners of the previous strategy with those for the given one. A null or unlisted
// strategy fails every cast and so leaves the panel with none.
void UIFryingPanLevelStage::SubscribeStrategy(IPanControllerStrategy* strategy) {
  EndStrategy();
  _releaseEventSubscriptions.DisposeAll();
  if (auto* one = dynamic_cast<PanControllerStrategy1*>(strategy)) {
    FromStart(progressBarShowAnimation.Get());
    // This strategy offers its quick time events as a list, so all of them are subscribed up
    // front; the pairs strategies below deliver theirs one at a time.
    for (const QuickTimeEventInfo& info : one->FryingPanQuickTimeEventDescs()) {
      SubscribeQuickTimeEvent(info.quickTimeEvent.Get());
    }
  } else if (auto* pairs = dynamic_cast<PanControllerPairsStrategy*>(strategy)) {
    _strategySubscriptions.Add(
        pairs->CurrentQuickTimeEventInfo().Subscribe([this](const QuickTimeEventInfo& info) {
          QuickTimeEvent* event = info.quickTimeEvent.Get();
          if (!event) return;
          FromStart(progressBarHideAnimation.Get());
          // Listeners for each new event join the strategy's group, so those of earlier events
          // stay until the strategy ends.
          SubscribeQuickTimeEvent(event);
        }));
    // Tested inside the pairs branch because this strategy shares the quick time event handling
    // above and differs only in how its release bar is drawn: a moving cursor instead of a fill.
    if (dynamic_cast<PanControllerStrategy3*>(strategy)) {
      _strategySubscriptions.Add(pairs->CurrentReleaseInTimeEvent().Subscribe(
          [this](const std::shared_ptr<ReleaseInTimeEvent>& bar) {
            if (!bar) return;
            _releaseEventSubscriptions.DisposeAll();
            FromStart(progressBarShowAnimation.Get());
            Fill(beforeCorrectSpace.Get(), bar->RelativeCurvedCorrectTimeDelay());
            Fill(correctSpace.Get(), bar->RelativeCurvedCorrectTimeDuration());
            const platform::RectTransform* rect = progressBarRectTransform.Get();
            // The width is read once per release bar and captured, so a resize shows only from the
            // next bar on.
            const float w = rect ? rect->Width() : 0.0f;
            _releaseEventSubscriptions.Add(
                bar->RelativeCurvedProgress().Subscribe([this, w](const float& p) {
                  if (platform::RectTransform* c = cursor.Get()) {
                    // Maps progress 0..1 to an offset around the center: with a width of 200, p =
                    // 0 gives -100, 0.5 gives 0 and 1 gives 100.
                    c->GetTransform().SetLocalPosition({w * p - w / 2.0f, 0.0f, 0.0f});
                  }
                }));
          }));
    } else {
      _strategySubscriptions.Add(pairs->CurrentReleaseInTimeEvent().Subscribe(
          [this](const std::shared_ptr<ReleaseInTimeEvent>& bar) {
            // The old bar's listener goes before the null check, so an empty value also stops the
            // fill from following a finished bar.
            _releaseEventSubscriptions.DisposeAll();
            if (!bar) return;
            FromStart(progressBarShowAnimation.Get());
            const ReleaseInTimeEventDesc& desc = bar->ReleaseInTimeEventDesc();
            // Turns times into shares of the whole. With a general duration of 2, a delay of 0.5
            // and a correct duration of 0.4, the scale is 0.5 and the fills are 0.25 and 0.45; the
            // second includes the delay because it marks where the window ends. A duration of zero
            // gives empty fills instead of a division by zero.
            const float scale = desc.generalDuration > 0.0f ? 1.0f / desc.generalDuration : 0.0f;
            Fill(beforeCorrectSpace.Get(), desc.correctTimeDelay * scale);
            Fill(correctSpace.Get(), (desc.correctTimeDelay + desc.correctTimeDuration) * scale);
            _releaseEventSubscriptions.Add(bar->RelativeProgress().Subscribe(
                [this](const float& p) { Fill(progressBar.Get(), p); }));
          }));
    }
  } else if (auto* four = dynamic_cast<PanControllerStrategy4*>(strategy)) {
    _strategySubscriptions.Add(four->OnActionEvent().Subscribe(
        [this](PanControllerStrategy4::QTEResult result, bool isLastMissed) {
          GameScreen* screen = OwningScreen();
          if (!screen) return;
          using R = PanControllerStrategy4::QTEResult;
          // Tested before the result, so a last miss shows the frying pan message in place of the
          // general fail message.
          if (isLastMissed) {
            screen->ShowFryingPanFailMessage();
          } else if (result == R::Fail) {
            screen->ShowFailMessage();
          } else if (result == R::Success) {
            screen->ShowSuccessMessage();
          }
        }));
  } else if (auto* five = dynamic_cast<PanControllerStrategy5*>(strategy)) {
    // Without a timer there is nothing to listen to, and this strategy shows no messages.
    if (PanControllerStrategy5Timer* timer = five->Timer()) {
      _strategySubscriptions.Add(timer->CurrentCompleteState().Subscribe(
          [this](const PanControllerStrategy5Timer::CompleteState& state) {
            GameScreen* screen = OwningScreen();
            if (!screen) return;
            using C = PanControllerStrategy5Timer::CompleteState;
            // Only the two completed states produce a message; other values are ignored.
            if (state == C::IncorrectComplete) {
              screen->ShowFryingPanFailMessage();
            } else if (state == C::CorrectComplete) {
              screen->ShowSuccessMessage();
            }
          }));
    }
  }
}

void UIFryingPanLevelStage::SubscribeQuickTimeEvent(QuickTimeEvent* quickTimeEvent) {
  if (!quickTimeEvent) return;
  // The type is read now and captured by value, so the listeners do not need the event pointer
  // later.
  const QuickTimeEventType type = quickTimeEvent->EventType();
  _strategySubscriptions.Add(quickTimeEvent->OnStartEvent().Subscribe([this, type] {
    if (platform::ParticleSystem* effect = HintEffect(type)) effect->Play();
  }));
  // Shared by completion and failure. The effect is stopped even when there is no owning screen to
  // show a message.
  auto end = [this, type](bool completed) {
    if (GameScreen* screen = OwningScreen()) {
      if (completed) {
        screen->ShowSuccessMessage();
      } else {
        screen->ShowFailMessage();
      }
    }
    if (platform::ParticleSystem* effect = HintEffect(type)) effect->Stop();
  };
  _strategySubscriptions.Add(quickTimeEvent->OnCompleteEvent().Subscribe([end] { end(true); }));
  _strategySubscriptions.Add(quickTimeEvent->OnFailEvent().Subscribe([end] { end(false); }));
}

// The hints' listeners go with the strategy's, so nothing would stop an effect still playing.
void UIFryingPanLevelStage::EndStrategy() {
  _strategySubscriptions.DisposeAll();
  // Stop is called on each effect, as no record is kept of which one is playing. A new event type
  // with an effect has to be added to this list as well as to HintEffect.
  for (auto type :
       {QuickTimeEventType::SwipeUp, QuickTimeEventType::SwipeRight, QuickTimeEventType::SwipeLeft,
        QuickTimeEventType::SwipeDown, QuickTimeEventType::Tap}) {
    if (platform::ParticleSystem* effect = HintEffect(type)) effect->Stop();
  }
}

// The flag is ignored: the title plays from its start even for an immediate show.
void UIFryingPanLevelStage::ShowInternal(bool) {
  ShowTapHint();
  FromStart(showTitle.Get());
}

void UIFryingPanLevelStage::HideInternal(bool immediately) {
  _progressSubscription.Dispose();
  // Goes through EndStrategy and not just a disposal, so that hint effects stop along with their
  // listeners.
  EndStrategy();
  if (immediately) {
    ToEnd(progressBarHideAnimation.Get());
    ToEnd(hideTitle.Get());
  } else {
    // Unlike the title, the bar's hide timeline is not rewound first: the bar may already be
    // hidden, and a rewind would bring it back into view.
    if (MTweenAnimation* bar = progressBarHideAnimation.Get()) bar->PlayForward();
    FromStart(hideTitle.Get());
  }
}
