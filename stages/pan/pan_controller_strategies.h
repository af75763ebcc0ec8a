// The five pan strategies: what the player must do while the pan is on the fire.
//
//   1  a queue of timed swipe and tap events, each in slow motion;
//   2  pairs of a hold-and-release fill bar and an event (no stage makes it current);
//   3  pairs of a swinging bar stopped by a tap and an event;
//   4  one bar with several windows, tapped inside each;
//   5  hold to heat: the heat must stay in a zone long enough before it stays out too long.
//
// Each is a component on the pan rig. StopInteract ends everything a strategy started: the
// running event, its queue, every timer (a callback of a stopped strategy never acts) and its
// bar's steps; strategy 1 also restores the time scale, also when the rig is destroyed during
// slow motion.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "game/model/release_in_time_event.h"
#include "game/time_scale_controller.h"
#include "platform/events/event.h"
#include "platform/events/reactive_property.h"
#include "platform/events/subscription.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "stages/pan/pan_controller.h"
#include "stages/pan/pan_controller_strategy5_timer.h"
#include "stages/qte/quick_time_events.h"
#include "ui/ingame_progress_bar.h"

class PanControllerStrategy5ProgressBar;

// Shared by the strategies: the controller on the same object, the pointer state, and timers
// that a stop cancels all at once.
class PanControllerStrategyBase : public platform::Component, public IPanControllerStrategy {
 public:
  PanControllerStrategyBase() = default;
  PanControllerStrategyBase(const PanControllerStrategyBase& other)
      : platform::Component(other), onQteFinished(other.onQteFinished) {}

  platform::Event<> onQuickTimeEventsCompleted;
  TimeScaleDesc onQteFinished;

  platform::Event<>& OnQuickTimeEventsCompleted() override { return onQuickTimeEventsCompleted; }
  PanController* CachedPanController() const { return _cachedPanController.Get(); }
  ::Pan* CurrentPan() const;
  bool IsPointerDown() const { return _isPlayerControllerInputExist; }

  void OnCreate() override;
  void OnRemove() override;

 protected:
  // A one-shot timer on scaled time that a stop (CancelTimers) or the strategy's end cancels.
  void After(float seconds, std::function<void()> fn);
  void CancelTimers();
  void RecordPointer(const platform::Vector3& p, bool down) {
    _playerControllerInput = p;
    _isPlayerControllerInputExist = down;
  }

  platform::Handle<PanController> _cachedPanController;
  bool _isPlayerControllerInputExist = false;
  platform::Vector3 _playerControllerInput;
  unsigned _generation = 0;  // bumped by every stop: older callbacks do nothing
  std::vector<platform::Subscription> _timers;
};

class PanControllerStrategy1 : public PanControllerStrategyBase {
  PLATFORM_COMPONENT(PanControllerStrategy1)

 public:
  PanControllerStrategy1() = default;
  PanControllerStrategy1(const PanControllerStrategy1& other)
      : PanControllerStrategyBase(other), onQteTriggered(other.onQteTriggered) {}

  QuickTimeEventInfoEvent onQuickTimeEventInfoEventStarted;
  TimeScaleDesc onQteTriggered;

  QuickTimeEventInfoEvent& OnQuickTimeEventInfoEventStarted() {
    return onQuickTimeEventInfoEventStarted;
  }
  const std::deque<QuickTimeEventInfo>& FryingPanQuickTimeEventDescs() const { return _queue; }
  QuickTimeEvent* CurrentQuickTimeEvent() const { return _currentQuickTimeEvent.Get(); }
  bool InSlowMotion() const { return _slowMotion; }

  void SetQuickTimeEvents(const std::vector<platform::Handle<QuickTimeEvent>>& templates,
                          const std::vector<QuickTimeEventDesc>& descs,
                          platform::Transform* parent);
  void StartInteract() override;
  void StopInteract() override;
  void PointerDown(const platform::Vector3& p) override;
  void Drag(const platform::Vector3& p) override;
  void PointerUp(const platform::Vector3& p) override;
  void OnRemove() override;

 private:
  void ChooseNewQuickTimeEvent();
  void OnEventResult(QuickTimeEvent* event, bool completed);

  std::deque<QuickTimeEventInfo> _queue;
  platform::Subscription _chooseQuickTimeEventDisposable;
  platform::Handle<QuickTimeEvent> _currentQuickTimeEvent;
  bool _slowMotion = false;
};

// Strategies 2 and 3: a queue of (fill bar, event) pairs. After each bar's result the pair's
// event is shown after its delay (never started), an animation plays, and 1.5 s later the next
// pair starts.
class PanControllerPairsStrategy : public PanControllerStrategyBase {
 public:
  enum class State : int { None = 0, ReleaseInTimeEventState = 1, QTEState = 2 };
  enum class QTEResult : int { None = 0, Success = 1, Fail = 2 };
  static constexpr float NEXT_PAIR_DELAY = 1.5f;

  PanControllerPairsStrategy() = default;
  PanControllerPairsStrategy(const PanControllerPairsStrategy& other)
      : PanControllerStrategyBase(other), onQteTriggered(other.onQteTriggered) {}

  QuickTimeEventInfoEvent onQuickTimeEventInfoEventStarted;  // never raised
  TimeScaleDesc onQteTriggered;                              // never applied

  State CurrentState() const { return _currentState; }
  platform::ReactiveProperty<std::shared_ptr<ReleaseInTimeEvent>>& CurrentReleaseInTimeEvent() {
    return _currentReleaseInTimeEvent;
  }
  platform::ReactiveProperty<QuickTimeEventInfo>& CurrentQuickTimeEventInfo() {
    return _currentQuickTimeEventInfo;
  }
  const std::deque<QuickTimeEventsPair>& QuickTimeEventsPairs() const { return _pairs; }

  void SetQuickTimeEvents(const std::vector<platform::Handle<QuickTimeEvent>>& templates,
                          const std::vector<QuickTimeEventsPairDesc>& descs,
                          platform::Transform* parent);
  void StartInteract() override;
  void StopInteract() override;
  void OnRemove() override;

 protected:
  void NextPair();
  virtual void StartBar(const std::shared_ptr<ReleaseInTimeEvent>& bar) = 0;
  // The bar's result: drops its watch and step and moves on to the pair's event.
  void Judge(QTEResult result);
  void EndBar();

  State _currentState = State::None;
  platform::ReactiveProperty<std::shared_ptr<ReleaseInTimeEvent>> _currentReleaseInTimeEvent;
  platform::ReactiveProperty<QuickTimeEventInfo> _currentQuickTimeEventInfo;
  platform::Subscription _barWatch;
  platform::Subscription _releaseInTimeEventDisposable;
  std::deque<QuickTimeEventsPair> _pairs;
  QuickTimeEventsPair _currentPair;
  platform::Handle<QuickTimeEvent> _currentQuickTimeEvent;
  std::array<std::function<void()>, 3> _animationsList;
};

class PanControllerStrategy2 : public PanControllerPairsStrategy {
  PLATFORM_COMPONENT(PanControllerStrategy2)

 public:
  PanControllerStrategy2() = default;
  PanControllerStrategy2(const PanControllerStrategy2&) = default;

  void PointerDown(const platform::Vector3& p) override;
  void Drag(const platform::Vector3& p) override;
  void PointerUp(const platform::Vector3& p) override;

 protected:
  void StartBar(const std::shared_ptr<ReleaseInTimeEvent>& bar) override;
};

class PanControllerStrategy3 : public PanControllerPairsStrategy {
  PLATFORM_COMPONENT(PanControllerStrategy3)

 public:
  PanControllerStrategy3() = default;
  PanControllerStrategy3(const PanControllerStrategy3& other)
      : PanControllerPairsStrategy(other), _ingameProgressBar(other._ingameProgressBar) {}

  void SetProgressBar(IngameProgressBar* bar) { _ingameProgressBar = bar; }
  void PointerDown(const platform::Vector3& p) override;
  void Drag(const platform::Vector3& p) override;
  void PointerUp(const platform::Vector3& p) override;
  void RemapReferences(const platform::CloneMap& map) override {
    map.RemapInPlace(_ingameProgressBar);
  }

 protected:
  void StartBar(const std::shared_ptr<ReleaseInTimeEvent>& bar) override;

 private:
  platform::Handle<IngameProgressBar> _ingameProgressBar;
};

class PanControllerStrategy4 : public PanControllerStrategyBase {
  PLATFORM_COMPONENT(PanControllerStrategy4)

 public:
  enum class State : int { None = 0, ReleaseInTimeEventState = 1, QTEState = 2 };
  enum class QTEResult : int { None = 0, Success = 1, Fail = 2, MissOut = 3 };
  using QTEResultEvent = platform::Event<QTEResult, bool>;
  using AnimationType = MultiReleaseInTimeEventDesc::AnimationType;
  static constexpr float TAP_COOLDOWN = 0.8f;
  static constexpr float END_DELAY = 0.5f;
  static constexpr float MISS_LOOK_BACK = 0.02f;

  PanControllerStrategy4() = default;
  PanControllerStrategy4(const PanControllerStrategy4& other)
      : PanControllerStrategyBase(other),
        onQteTriggered(other.onQteTriggered),
        _ingameProgressBar(other._ingameProgressBar) {}

  QTEResultEvent onActionEvent;
  QuickTimeEventInfoEvent onQuickTimeEventInfoEventStarted;  // never raised
  TimeScaleDesc onQteTriggered;                              // never applied

  QTEResultEvent& OnActionEvent() { return onActionEvent; }
  State CurrentState() const { return _currentState; }
  const std::shared_ptr<MultiReleaseInTimeEvent>& CurrentMultiReleaseInTimeEvent() const {
    return _currentMultiReleaseInTimeEvent;
  }
  platform::ReactiveProperty<std::shared_ptr<MultiReleaseInTimeEvent>>&
  CurrentReleaseInTimeEvent() {
    return _currentReleaseInTimeEvent;
  }
  platform::ReactiveProperty<QuickTimeEventInfo>& CurrentQuickTimeEventInfo() {
    return _currentQuickTimeEventInfo;
  }

  // Draws one desc of the asset; an asset without presets leaves no bar (logged).
  void SetMultiReleaseInTimeEvent(const MultiReleaseInTimeEvents& asset);
  void SetMultiReleaseInTimeEvent(const MultiReleaseInTimeEventDesc& desc);
  void SetProgressBar(IngameMultiProgressBar* bar) { _ingameProgressBar = bar; }
  // Pairs as strategy 2 builds them; nothing in strategy 4 plays them.
  void SetQuickTimeEvents(const std::vector<platform::Handle<QuickTimeEvent>>& templates,
                          const std::vector<QuickTimeEventsPairDesc>& descs,
                          platform::Transform* parent);
  void StartInteract() override;
  void StopInteract() override;
  void PointerDown(const platform::Vector3& p) override;
  void Drag(const platform::Vector3& p) override;
  void PointerUp(const platform::Vector3& p) override;
  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override {
    map.RemapInPlace(_ingameProgressBar);
  }

 private:
  void OnTap(QTEResult result);
  void CheckMissedWindows(bool leftAWindow);
  void OnBarComplete();

  State _currentState = State::None;
  platform::Subscription _pairwiseWatch;
  platform::Subscription _completeWatch;
  platform::Subscription _updateDisposable;
  platform::Handle<IngameMultiProgressBar> _ingameProgressBar;
  platform::ReactiveProperty<std::shared_ptr<MultiReleaseInTimeEvent>> _currentReleaseInTimeEvent;
  std::shared_ptr<MultiReleaseInTimeEvent> _currentMultiReleaseInTimeEvent;
  platform::ReactiveProperty<QuickTimeEventInfo> _currentQuickTimeEventInfo;
  std::deque<QuickTimeEventsPair> _pairs;
  std::map<AnimationType, std::function<void()>> _animationsSet;
  bool _isLastAnnounserMissed = true;
  // The run: last hit window, whether a tap is allowed, and each window's hit/reported marks.
  int _lastHitId = -1;
  bool _mayTap = true;
  std::vector<bool> _windowDone;
  bool _completed = false;
};

class PanControllerStrategy5 : public PanControllerStrategyBase {
  PLATFORM_COMPONENT(PanControllerStrategy5)

 public:
  static constexpr float COMPLETE_DELAY = 1.0f;

  PanControllerStrategy5() = default;
  PanControllerStrategy5(const PanControllerStrategy5& other)
      : PanControllerStrategyBase(other),
        defaultGrillEffect(other.defaultGrillEffect),
        higherGrillEffect(other.higherGrillEffect) {}

  QuickTimeEventInfoEvent onQuickTimeEventInfoEventStarted;  // never raised
  platform::Handle<platform::ParticleSystem> defaultGrillEffect;
  platform::Handle<platform::ParticleSystem> higherGrillEffect;

  PanControllerStrategy5Timer* Timer() const { return _timer.get(); }
  bool IsInteracted() const { return _isInteracted; }

  void Initialize(std::shared_ptr<PanControllerStrategy5Timer> timer);
  void SetProgressBar(PanControllerStrategy5ProgressBar* bar);
  void StartInteract() override;
  void StopInteract() override;
  void PointerDown(const platform::Vector3& p) override;
  void Drag(const platform::Vector3&) override {}
  void PointerUp(const platform::Vector3& p) override;
  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void StopEffects();

  std::shared_ptr<PanControllerStrategy5Timer> _timer;
  platform::Handle<platform::Component> _cachedProgressBar;
  platform::Subscription _updateDisposable;
  platform::Subscription _completeWatch;
  platform::Subscription _stateWatch;
  bool _isInteracted = false;
  std::array<std::function<void()>, 3> _completeActions;
};
