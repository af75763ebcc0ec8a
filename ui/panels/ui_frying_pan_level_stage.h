// The frying-pan panel: title, tap hint, a progress bar that follows the stage, and per pan
// strategy its own reading of the play:
//
//   1  the bar shows; each queued quick-time event gets a hint;
//   2  each shown event hides the bar and gets a hint; each fill bar shows it, with its window;
//   3  as 2, the cursor following the swinging bar;
//   4  the action results: success, fail, or the frying-pan fail when the last window was missed;
//   5  the heat timer's end: success, or the frying-pan fail.
//
// A hint plays the event kind's particle effect when the event starts and stops it with a
// success or fail message when it ends. The strategy is read once the stage has chosen it (the
// panel is bound at Starting, before the choice). Everything the panel listens to belongs to
// the binding: a new binding, a hide or the panel's removal ends it.
#pragma once

#include "platform/events/subscription.h"
#include "platform/render/particle_system.h"
#include "platform/scene/handle.h"
#include "platform/ui/rect_transform.h"
#include "stages/qte/quick_time_event.h"
#include "ui/panels/ui_level_stages.h"

class FryingPanLevelStage;
class IPanControllerStrategy;

class UIFryingPanLevelStage : public UITapHintLevelStage {
  PLATFORM_COMPONENT(UIFryingPanLevelStage)

 public:
  platform::Handle<MTweens::MTweenAnimation> progressBarShowAnimation;
  platform::Handle<MTweens::MTweenAnimation> progressBarHideAnimation;
  platform::Handle<MTweens::MTweenAnimation> showTitle;
  platform::Handle<MTweens::MTweenAnimation> hideTitle;
  platform::Handle<UIProgressBar> progressBar;
  platform::Handle<UIProgressBar> beforeCorrectSpace;
  platform::Handle<UIProgressBar> correctSpace;
  platform::Handle<platform::RectTransform> progressBarRectTransform;
  platform::Handle<platform::RectTransform> cursor;
  platform::Handle<platform::ParticleSystem> tapQuickTimeEvent;
  platform::Handle<platform::ParticleSystem> swipeDownQuickTimeEvent;
  platform::Handle<platform::ParticleSystem> swipeLeftQuickTimeEvent;
  platform::Handle<platform::ParticleSystem> swipeRightQuickTimeEvent;
  platform::Handle<platform::ParticleSystem> swipeUpQuickTimeEvent;

  UIFryingPanLevelStage() = default;
  UIFryingPanLevelStage(const UIFryingPanLevelStage& other);
  LevelStageType StageType() const override { return LevelStageType::FryingPanStage; }
  FryingPanLevelStage* BoundStage() const { return _stage.Get(); }
  // The hint effect of an event kind; none for None and unknown values.
  platform::ParticleSystem* HintEffect(QuickTimeEventType type) const;

  void SetLevelStage(IUIStage* stage) override;
  // The hint of one event: its effect from its start, a message and the stop at its end.
  void SubscribeQuickTimeEvent(QuickTimeEvent* quickTimeEvent);
  void ShowInternal(bool immediately) override;
  void HideInternal(bool immediately) override;
  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void SubscribeStrategy(IPanControllerStrategy* strategy);
  void EndStrategy();

  platform::Handle<FryingPanLevelStage> _stage;
  platform::Subscription _progressSubscription;
  platform::SubscriptionBag _strategySubscriptions;
  platform::SubscriptionBag _releaseEventSubscriptions;  // the current fill bar of 2 and 3
};
