/*
 * Runs five ways of playing at the pan: StartInteract begins a round, pointer calls turn into
 * results, and onQuickTimeEventsCompleted tells listeners that the round is over. Strategies 1 to
 * 3 take entries off a queue one at a time, strategy 4 follows one bar with several windows, and
 * strategy 5 reacts to the states of a timer that holding drives up. For strategies 1 to 4 the
 * content must be set before StartInteract, which reads it at once. Delays mostly go through
 * After, so one CancelTimers ends them; longer-lived subscriptions are disposed by the strategy
 * that made them.
 */
#include "stages/pan/pan_controller_strategies.h"

#include <algorithm>

#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/scene/game_object.h"
#include "platform/scene/timers.h"
#include "platform/time/time.h"
#include "stages/pan/pan_controller_strategy5_progress_bar.h"

using platform::Vector3;

// ---- base ----

::Pan* PanControllerStrategyBase::CurrentPan() const {
  // Either the controller or its pan may be absent, so callers test the result before each use.
  PanController* controller = _cachedPanController.Get();
  return controller ? controller->CurrentPan() : nullptr;
}

void PanControllerStrategyBase::OnCreate() { _cachedPanController = GetComponent<PanController>(); }

// The overrides in the strategies dispose their own subscriptions first and then call this one,
// which ends the shared timers and drops the completion listeners.
void PanControllerStrategyBase::OnRemove() {
  CancelTimers();
  onQuickTimeEventsCompleted.RemoveAll();
}

void PanControllerStrategyBase::After(float seconds, std::function<void()> fn) {
  // The generation is captured by value and compared when the timer fires. A timer made at
  // generation 3 does nothing once a stop has moved the counter to 4, even if its callback still
  // gets to run.
  const unsigned generation = _generation;
  // Disposed subscriptions are dropped here, so the list does not keep growing with them over a
  // long round.
  std::erase_if(_timers, [](const platform::Subscription& s) { return s.IsDisposed(); });
  _timers.push_back(platform::Timers::Once(this, seconds, [this, generation, fn = std::move(fn)] {
    if (generation == _generation) fn();
  }));
}

void PanControllerStrategyBase::CancelTimers() {
  // The counter moves before anything is disposed, so a callback that slips through already sees a
  // newer generation. It also guards the strategy 1 event timer, which is not in _timers.
  ++_generation;
  for (platform::Subscription& s : _timers) s.Dispose();
  _timers.clear();
}

// ---- strategy 1 ----

void PanControllerStrategy1::SetQuickTimeEvents(
    const std::vector<platform::Handle<QuickTimeEvent>>& templates,
    const std::vector<QuickTimeEventDesc>& descs, platform::Transform* parent) {
  _queue.clear();
  for (QuickTimeEventInfo& info : BuildQuickTimeEventInfos(templates, descs, parent)) {
    _queue.push_back(std::move(info));
  }
}

void PanControllerStrategy1::StartInteract() {
  if (::Pan* pan = CurrentPan()) {
    pan->StartInteract();
    pan->StartGrill();
  }
  if (PanController* c = CachedPanController()) c->PlayIdleAnimation();
  ChooseNewQuickTimeEvent();
}

// One step of the chain: take the next event, announce it, wait for its delay, then start it.
// OnEventResult calls back here, so the chain runs until the queue is empty.
void PanControllerStrategy1::ChooseNewQuickTimeEvent() {
  _chooseQuickTimeEventDisposable.Dispose();
  _currentQuickTimeEvent = nullptr;
  // The end is raised through After, so a StopInteract within this half second cancels the
  // completion as well.
  if (_queue.empty()) {
    After(0.5f, [this] { onQuickTimeEventsCompleted.Raise(); });
    return;
  }
  // This has to be a copy: pop_front destroys the queue's element, and the timer still needs the
  // data after the delay.
  const QuickTimeEventInfo info = _queue.front();
  _queue.pop_front();
  // Listeners hear of the event before its delay begins, so they have info.delay seconds before it
  // starts.
  onQuickTimeEventInfoEventStarted.Raise(info);
  const unsigned generation = _generation;
  // This timer has its own subscription, which CancelTimers does not dispose. StopInteract and
  // OnRemove must therefore dispose it themselves.
  _chooseQuickTimeEventDisposable =
      platform::Timers::Once(this, info.delay, [this, info, generation] {
        if (generation != _generation) return;
        QuickTimeEvent* event = info.quickTimeEvent.Get();
        // The event object may have gone during the delay. The chain then moves on to the next one
        // without slow motion, animation or a failure.
        if (!event) {
          ChooseNewQuickTimeEvent();
          return;
        }
        _currentQuickTimeEvent = event;
        ApplyTimeScale(onQteTriggered);
        // Remembered so that OnRemove can tell whether the time scale still has to be put back.
        _slowMotion = true;
        // The listeners hold a handle, not the raw pointer, because the result may outlive the
        // object; OnEventResult accepts null.
        platform::Handle<QuickTimeEvent> handle(event);
        event->OnCompleteEvent().Add(*this, [this, handle] { OnEventResult(handle.Get(), true); });
        event->OnFailEvent().Add(*this, [this, handle] { OnEventResult(handle.Get(), false); });
        // With the finger already down no new PointerDown will come, so the event gets the last
        // known position as its starting point.
        if (_isPlayerControllerInputExist) event->SetStartInput(_playerControllerInput);
        if (::Pan* pan = CurrentPan()) {
          // The pan is held upright during the event; OnEventResult gives rotation back half a
          // second after the result.
          pan->SetCanPlayerRotate(false);
          pan->SetRotation(Vector3::Up);
        }
        event->StartEvent(info.duration);
      });
}

// Success and failure both end here. The finished time scale is applied first, then the animation
// is chosen, and the next event is scheduled whatever the result was.
void PanControllerStrategy1::OnEventResult(QuickTimeEvent* event, bool completed) {
  ApplyTimeScale(onQteFinished);
  _slowMotion = false;
  PanController* controller = CachedPanController();
  // A success whose event or controller is gone matches neither branch: it plays nothing and is
  // not treated as an error.
  if (completed && controller && event) {
    switch (event->EventType()) {
      case QuickTimeEventType::SwipeRight:
        controller->PlaySwipeRightAnimation();
        break;
      case QuickTimeEventType::SwipeLeft:
        controller->PlaySwipeLeftAnimation();
        break;
      case QuickTimeEventType::SwipeUp:
      case QuickTimeEventType::SwipeDown:
      case QuickTimeEventType::Tap:
        controller->PlayTossAnimation();
        break;
      default:
        break;
    }
  } else if (!completed) {
    if (controller) controller->PlayErrorAnimation();
    platform::Device::Get().HapticErrorPattern();
  }
  // This unlock and the next event's delay start together. With a next delay of 2 s, the pan can
  // be turned for about 1.5 s between the two events.
  After(0.5f, [this] {
    if (::Pan* pan = CurrentPan()) pan->SetCanPlayerRotate(true);
  });
  ChooseNewQuickTimeEvent();
}

// Pending callbacks are cancelled before the events are stopped, so none of them can start another
// event while the queue is being taken apart.
void PanControllerStrategy1::StopInteract() {
  CancelTimers();
  _chooseQuickTimeEventDisposable.Dispose();
  if (QuickTimeEvent* running = _currentQuickTimeEvent.Get()) running->StopEvent();
  _currentQuickTimeEvent = nullptr;
  // Waiting events are stopped too, and this must happen before clear drops the queue's handles to
  // them.
  for (const QuickTimeEventInfo& info : _queue) {
    if (QuickTimeEvent* e = info.quickTimeEvent.Get()) e->StopEvent();
  }
  _queue.clear();
  // Applied without testing _slowMotion, so a stop ends on the finished time scale from whatever
  // point of the chain it comes.
  ApplyTimeScale(onQteFinished);
  _slowMotion = false;
  if (::Pan* pan = CurrentPan()) pan->StopInteract();
  if (PanController* c = CachedPanController()) c->StopAnimate();
}

void PanControllerStrategy1::OnRemove() {
  if (_slowMotion) {
    // The rig goes during slow motion: the game must not stay slow.
    ApplyTimeScale(onQteFinished);
    _slowMotion = false;
  }
  _chooseQuickTimeEventDisposable.Dispose();
  onQuickTimeEventInfoEventStarted.RemoveAll();
  PanControllerStrategyBase::OnRemove();
}

void PanControllerStrategy1::PointerDown(const Vector3& p) {
  if (QuickTimeEvent* e = _currentQuickTimeEvent.Get()) e->PointerDown(p);
  RecordPointer(p, true);
}

void PanControllerStrategy1::Drag(const Vector3& p) {
  if (QuickTimeEvent* e = _currentQuickTimeEvent.Get()) e->Drag(p);
  // Only the position changes; the down flag stays as the last press or release left it. An event
  // that starts in the middle of a drag thus begins from the latest point.
  _playerControllerInput = p;
}

void PanControllerStrategy1::PointerUp(const Vector3& p) {
  if (QuickTimeEvent* e = _currentQuickTimeEvent.Get()) e->PointerUp(p);
  RecordPointer(p, false);
}

// ---- strategies 2 and 3 ----

void PanControllerPairsStrategy::SetQuickTimeEvents(
    const std::vector<platform::Handle<QuickTimeEvent>>& templates,
    const std::vector<QuickTimeEventsPairDesc>& descs, platform::Transform* parent) {
  _pairs.clear();
  for (QuickTimeEventsPair& pair : BuildQuickTimeEventsPairs(templates, descs, parent)) {
    _pairs.push_back(std::move(pair));
  }
}

void PanControllerPairsStrategy::StartInteract() {
  // Filled on the first start and kept after that. The entries capture this and the copy
  // constructor leaves the list empty, so a cloned strategy builds entries that drive its own
  // controller.
  if (_animationsList[0] == nullptr) {
    _animationsList = {[this] {
                         if (auto* c = CachedPanController()) c->PlayTossAnimation();
                       },
                       [this] {
                         if (auto* c = CachedPanController()) c->PlaySwipeRightAnimation();
                       },
                       [this] {
                         if (auto* c = CachedPanController()) c->PlaySwipeLeftAnimation();
                       }};
  }
  if (::Pan* pan = CurrentPan()) {
    pan->StartInteract();
    pan->StartGrill();
  }
  NextPair();
}

// Starts the next bar, or ends the round when no pair is left. Judge comes back here through its
// timers, which makes the loop over the queue.
void PanControllerPairsStrategy::NextPair() {
  if (_pairs.empty()) {
    // With the state at None, later pointer calls reach neither a bar nor an event.
    _currentState = State::None;
    onQuickTimeEventsCompleted.Raise();
    return;
  }
  _currentPair = _pairs.front();
  _pairs.pop_front();
  _currentState = State::ReleaseInTimeEventState;
  // The property must hold the new bar before StartBar runs, because the watches set there ignore
  // a bar that is not the current one.
  _currentReleaseInTimeEvent.SetValue(_currentPair.releaseInTimeEvent);
  _barWatch.Dispose();
  StartBar(_currentPair.releaseInTimeEvent);
}

// This can run inside the bar watch's own callback, when a full bar leads to Judge. Afterwards the
// property is null, so a press or release finds no bar to act on.
void PanControllerPairsStrategy::EndBar() {
  _barWatch.Dispose();
  _releaseInTimeEventDisposable.Dispose();
  _currentReleaseInTimeEvent.SetValue(nullptr);
}

// Drops the bar, announces the pair's event, waits for its delay, plays an animation and then
// waits NEXT_PAIR_DELAY. With an event delay of 1 s the next bar begins 2.5 s after the judgement.
// The result only chooses the animation; a failure moves on to the next pair just as a success
// does.
void PanControllerPairsStrategy::Judge(QTEResult result) {
  EndBar();
  _currentState = State::QTEState;
  const QuickTimeEventInfo info = _currentPair.quickTimeEvent;
  _currentQuickTimeEventInfo.SetValue(info);
  After(info.delay, [this, info, result] {
    _currentQuickTimeEvent = info.quickTimeEvent;
    if (::Pan* pan = CurrentPan()) {
      pan->SetCanPlayerRotate(false);
      pan->SetRotation(Vector3::Up);
    }
    if (result == QTEResult::Fail) {
      if (auto* c = CachedPanController()) c->PlayErrorAnimation();
    } else {
      // The clamp keeps the index within the three entries even if the draw gave its upper bound:
      // 3 would become 2.
      const int pick = std::clamp(platform::Random::Range(0, 3), 0, 2);
      if (_animationsList[static_cast<std::size_t>(pick)]) {
        _animationsList[static_cast<std::size_t>(pick)]();
      }
    }
    // Scheduled only once the outer timer has fired, so at any moment a stop finds just one of the
    // two waiting, and CancelTimers handles either.
    After(NEXT_PAIR_DELAY, [this] {
      if (::Pan* pan = CurrentPan()) pan->SetCanPlayerRotate(true);
      NextPair();
    });
  });
}

void PanControllerPairsStrategy::OnRemove() {
  EndBar();
  PanControllerStrategyBase::OnRemove();
}

void PanControllerPairsStrategy::StopInteract() {
  CancelTimers();  // the event's delay and the next-pair timer alike
  ApplyTimeScale(onQteFinished);
  if (::Pan* pan = CurrentPan()) pan->StopInteract();
  if (auto* c = CachedPanController()) c->StopAnimate();
  EndBar();
  for (const QuickTimeEventsPair& pair : _pairs) {
    if (QuickTimeEvent* e = pair.quickTimeEvent.quickTimeEvent.Get()) e->StopEvent();
  }
  _pairs.clear();
  _currentState = State::None;
}

// Only sets the watch; the bar does not move until PointerDown adds the frame step. A bar that
// fills up while the player still holds counts as a fail.
void PanControllerStrategy2::StartBar(const std::shared_ptr<ReleaseInTimeEvent>& bar) {
  // The callback is attached to the bar's own property, so holding the bar by shared_ptr here
  // would let the bar keep itself alive.
  std::weak_ptr<ReleaseInTimeEvent> weak = bar;
  _barWatch = bar->CurrentState().Subscribe([this, weak](const ReleaseInTimeEvent::State& s) {
    if (s != ReleaseInTimeEvent::State::CompleteFilling) return;
    // A notice from an earlier bar must not judge the pair that is current now.
    if (weak.lock() != _currentReleaseInTimeEvent.Value()) return;
    if (auto* c = CachedPanController()) c->StopAnimate();
    Judge(QTEResult::Fail);
  });
}

void PanControllerStrategy2::PointerDown(const Vector3& p) {
  RecordPointer(p, true);
  if (_currentState == State::QTEState) {
    if (QuickTimeEvent* e = _currentQuickTimeEvent.Get()) e->PointerDown(p);
    return;
  }
  if (_currentState != State::ReleaseInTimeEventState) return;
  std::shared_ptr<ReleaseInTimeEvent> bar = _currentReleaseInTimeEvent.Value();
  if (!bar) return;
  // A second press without a release replaces the running step, so the bar is not advanced twice
  // in one frame.
  _releaseInTimeEventDisposable.Dispose();
  std::weak_ptr<ReleaseInTimeEvent> weak = bar;
  _releaseInTimeEventDisposable = platform::Timers::EveryFrame(this, [weak] {
    if (auto live = weak.lock()) live->Update(platform::Time::DeltaTime());
  });
  if (auto* c = CachedPanController()) c->PlayIdleAnimation();
}

void PanControllerStrategy2::Drag(const Vector3& p) {
  _playerControllerInput = p;
  if (_currentState != State::QTEState) return;
  if (QuickTimeEvent* e = _currentQuickTimeEvent.Get()) e->Drag(p);
}

// A release stops the filling and then judges how far the bar got; in the event phase it goes to
// the event instead.
void PanControllerStrategy2::PointerUp(const Vector3& p) {
  RecordPointer(p, false);
  if (auto* c = CachedPanController()) c->StopAnimate();
  if (_currentState == State::QTEState) {
    if (QuickTimeEvent* e = _currentQuickTimeEvent.Get()) e->PointerUp(p);
    return;
  }
  if (_currentState != State::ReleaseInTimeEventState) return;
  _releaseInTimeEventDisposable.Dispose();
  std::shared_ptr<ReleaseInTimeEvent> bar = _currentReleaseInTimeEvent.Value();
  // The comparison is strict. With a threshold of 0.1, a release at exactly 0.1 is not judged and
  // the pair stays current for another press, while one at 0.11 is.
  if (!bar || !(bar->RelativeProgress().Value() > bar->ReleaseInTimeEventDesc().minThreshold)) {
    return;
  }
  // Above the threshold only InCorrectTime is a success, so releasing before or after the window
  // both fail.
  Judge(bar->CurrentState().Value() == ReleaseInTimeEvent::State::InCorrectTime ? QTEResult::Success
                                                                                : QTEResult::Fail);
}

// Here the bar moves by itself from the start, and a press decides the result; in strategy 2
// holding moves it and the release decides.
void PanControllerStrategy3::StartBar(const std::shared_ptr<ReleaseInTimeEvent>& bar) {
  if (IngameProgressBar* view = _ingameProgressBar.Get()) {
    view->SetReleaseInTimeEvent(bar);
    view->Show(false);
  }
  std::weak_ptr<ReleaseInTimeEvent> weak = bar;
  _barWatch = bar->CurrentState().Subscribe([this, weak](const ReleaseInTimeEvent::State& s) {
    if (s != ReleaseInTimeEvent::State::CompleteFilling) return;
    if (weak.lock() != _currentReleaseInTimeEvent.Value()) return;
    Judge(QTEResult::Fail);
  });
  if (auto* c = CachedPanController()) c->PlayIdleAnimation();
  // Kept in the shared subscription so that EndBar stops the movement when the bar is judged. The
  // weak pointer keeps the step from owning the bar.
  _releaseInTimeEventDisposable = platform::Timers::EveryFrame(this, [weak] {
    if (auto live = weak.lock()) live->UpdatePingPong(platform::Time::DeltaTime());
  });
}

void PanControllerStrategy3::PointerDown(const Vector3& p) {
  RecordPointer(p, true);
  if (_currentState == State::QTEState) {
    if (QuickTimeEvent* e = _currentQuickTimeEvent.Get()) e->PointerDown(p);
    return;
  }
  if (_currentState != State::ReleaseInTimeEventState) return;
  if (auto* c = CachedPanController()) c->StopAnimate();
  std::shared_ptr<ReleaseInTimeEvent> bar = _currentReleaseInTimeEvent.Value();
  // A tap at or below the threshold is not judged. The frame step is left alone, so the bar goes
  // on moving and can be tapped again.
  if (!bar || !(bar->RelativeProgress().Value() > bar->ReleaseInTimeEventDesc().minThreshold)) {
    return;
  }
  // The result is read before the view is hidden and before Judge clears the current bar.
  const QTEResult result = bar->CurrentState().Value() == ReleaseInTimeEvent::State::InCorrectTime
                               ? QTEResult::Success
                               : QTEResult::Fail;
  if (IngameProgressBar* view = _ingameProgressBar.Get()) view->Hide(false, true);
  Judge(result);
}

void PanControllerStrategy3::Drag(const Vector3& p) {
  _playerControllerInput = p;
  if (_currentState != State::QTEState) return;
  if (QuickTimeEvent* e = _currentQuickTimeEvent.Get()) e->Drag(p);
}

void PanControllerStrategy3::PointerUp(const Vector3& p) { RecordPointer(p, false); }

// ---- strategy 4 ----

void PanControllerStrategy4::OnCreate() {
  PanControllerStrategyBase::OnCreate();
  // This map also decides what counts as a hit: OnTap treats a window whose animation type has no
  // entry here as a failed tap.
  _animationsSet[AnimationType::Toss] = [this] {
    if (auto* c = CachedPanController()) c->PlayTossAnimation();
  };
  _animationsSet[AnimationType::SwipeRight] = [this] {
    if (auto* c = CachedPanController()) c->PlaySwipeRightAnimation();
  };
  _animationsSet[AnimationType::SwipeLeft] = [this] {
    if (auto* c = CachedPanController()) c->PlaySwipeLeftAnimation();
  };
}

void PanControllerStrategy4::SetMultiReleaseInTimeEvent(const MultiReleaseInTimeEvents& asset) {
  const auto& presets = asset.MultiReleaseInTimeEventsPresets();
  // Resetting the bar matters: StartInteract then takes its short path and completes the round
  // instead of running an earlier bar again.
  if (presets.empty()) {
    platform::LogError(GetGameObject().Name(), ": no multi-window presets; the bar is empty");
    _currentMultiReleaseInTimeEvent.reset();
    return;
  }
  const int n = static_cast<int>(presets.size());
  // With four presets the index stays within 0 to 3. The early return above guarantees n is at
  // least 1, so the clamp's bounds are in order.
  SetMultiReleaseInTimeEvent(
      presets[static_cast<std::size_t>(std::clamp(platform::Random::Range(0, n), 0, n - 1))]);
}

void PanControllerStrategy4::SetMultiReleaseInTimeEvent(const MultiReleaseInTimeEventDesc& desc) {
  // A new object each time, so no progress or subscriber carries over from an earlier bar.
  _currentMultiReleaseInTimeEvent = std::make_shared<MultiReleaseInTimeEvent>();
  _currentMultiReleaseInTimeEvent->Initialize(desc);
}

void PanControllerStrategy4::SetQuickTimeEvents(
    const std::vector<platform::Handle<QuickTimeEvent>>& templates,
    const std::vector<QuickTimeEventsPairDesc>& descs, platform::Transform* parent) {
  _pairs.clear();
  for (QuickTimeEventsPair& pair : BuildQuickTimeEventsPairs(templates, descs, parent)) {
    _pairs.push_back(std::move(pair));
  }
}

// Sets up a run: clear the marks, watch the bar's state, show it, then advance it every frame.
// Missed windows are found by the state watch and by the frame step; a full bar ends the run
// through OnBarComplete.
void PanControllerStrategy4::StartInteract() {
  if (::Pan* pan = CurrentPan()) {
    pan->StartInteract();
    pan->StartGrill();
  }
  std::shared_ptr<MultiReleaseInTimeEvent> bar = _currentMultiReleaseInTimeEvent;
  // Without a bar the round still completes, after END_DELAY, and the state stays as it was.
  if (!bar) {
    After(END_DELAY, [this] { onQuickTimeEventsCompleted.Raise(); });
    return;
  }
  _lastHitId = -1;
  // A stop during the tap cooldown cancels the timer that would allow taps again, so each start
  // has to allow them itself.
  _mayTap = true;
  _completed = false;
  // One mark for each window, indexed by window id. A mark is set when the window is hit or
  // reported missed, and it is never reported after that.
  _windowDone.assign(bar->MultiReleaseInTimeEventDesc().events.size(), false);
  std::weak_ptr<MultiReleaseInTimeEvent> weak = bar;
  // Pairs of states are needed because leaving a window shows only in the previous state: a change
  // away from InCorrectTime passes true.
  _pairwiseWatch = bar->CurrentState().Pairwise().Subscribe(
      [this](const platform::Pair<MultiReleaseInTimeEvent::State>& change) {
        CheckMissedWindows(change.previous == MultiReleaseInTimeEvent::State::InCorrectTime);
      });
  _currentState = State::ReleaseInTimeEventState;
  _currentReleaseInTimeEvent.SetValue(bar);
  if (IngameMultiProgressBar* view = _ingameProgressBar.Get()) {
    view->SetReleaseInTimeEvent(bar);
    view->Show(false);
  }
  _completeWatch = bar->CurrentState().Subscribe([this](const MultiReleaseInTimeEvent::State& s) {
    if (s == MultiReleaseInTimeEvent::State::CompleteFilling) OnBarComplete();
  });
  if (auto* c = CachedPanController()) c->PlayIdleAnimation();
  _updateDisposable = platform::Timers::EveryFrame(this, [this, weak] {
    auto live = weak.lock();
    // Once the run has ended and the property is cleared, or the bar is gone, the step does
    // nothing.
    if (!live || live != _currentReleaseInTimeEvent.Value()) return;
    live->Update(platform::Time::DeltaTime());
    // The state watch alone is not enough: a cursor that jumps from before a window to behind it
    // within one frame may cause no state change.
    CheckMissedWindows(false);
  });
}

// Raises MissOut at most once for each window. It may be called as often as needed, since settled
// windows are skipped by their mark.
void PanControllerStrategy4::CheckMissedWindows(bool leftAWindow) {
  const std::shared_ptr<MultiReleaseInTimeEvent>& bar = _currentMultiReleaseInTimeEvent;
  if (!bar) return;
  const float v = bar->RelativeCurvedProgress().Value();
  const auto times = bar->EventsTimes();
  auto miss = [this](int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= _windowDone.size() || _windowDone[id]) return;
    // Marked before the event is raised, so a listener that leads back here cannot report the same
    // window twice.
    _windowDone[static_cast<std::size_t>(id)] = true;
    onActionEvent.Raise(QTEResult::MissOut, false);
  };
  if (leftAWindow) {
    // The cursor just left a window (or the bar ended in one): the window a little behind it.
    MultiReleaseInTimeEvent::EventTime window;
    bool isLast = false;
    // The cursor is already outside, so the lookup goes back by MISS_LOOK_BACK. At 0.51, just past
    // a window ending at 0.50, it asks for 0.49 and finds that window. One that was hit last is
    // passed over.
    if (bar->TryGetQuickTimeEventDesc(v - MISS_LOOK_BACK, window, isLast) &&
        window.id != _lastHitId) {
      miss(window.id);
    }
  }
  // Any window the cursor is past, hit or not, is settled; one jumped over in a single frame
  // is still missed once. At the end of the bar every window is settled.
  const bool ended = bar->CurrentState().Value() == MultiReleaseInTimeEvent::State::CompleteFilling;
  for (const auto& t : times) {
    // For a window whose value is 0.40, a cursor at 0.41 settles it, while at exactly 0.40 it
    // stays open unless the bar is full.
    if (ended || v > t.relativeCurvedCorrectTimeDuration) miss(t.id);
  }
}

void PanControllerStrategy4::OnBarComplete() {
  // Only the first call in a run counts, so the closing sequence is scheduled once.
  if (_completed) return;
  _completed = true;
  // The remaining windows are settled now, so their misses are raised before the closing event
  // that follows END_DELAY later.
  CheckMissedWindows(false);
  After(END_DELAY, [this] {
    // This closing Success concerns the bar as a whole and comes even after misses. Its flag stays
    // true until a tap has hit the window reported as last.
    onActionEvent.Raise(QTEResult::Success, _isLastAnnounserMissed);
    _pairwiseWatch.Dispose();
    _completeWatch.Dispose();
    _updateDisposable.Dispose();
    _currentReleaseInTimeEvent.SetValue(nullptr);
    if (auto* c = CachedPanController()) c->StopAnimate();
    onQuickTimeEventsCompleted.Raise();
  });
}

void PanControllerStrategy4::PointerDown(const Vector3& p) {
  RecordPointer(p, true);
  if (_currentState != State::ReleaseInTimeEventState) return;
  if (auto* c = CachedPanController()) c->StopAnimate();
  std::shared_ptr<MultiReleaseInTimeEvent> bar = _currentReleaseInTimeEvent.Value();
  // A tap after the bar is full is ignored.
  if (!bar || bar->CurrentState().Value() == MultiReleaseInTimeEvent::State::CompleteFilling) {
    return;
  }
  // A tap before the bar has moved is ignored: it is neither a fail nor the start of a cooldown.
  if (bar->RelativeProgress().Value() > 0.0f) OnTap(QTEResult::Success);
}

void PanControllerStrategy4::Drag(const Vector3& p) { _playerControllerInput = p; }
void PanControllerStrategy4::PointerUp(const Vector3& p) { RecordPointer(p, false); }

// Judges a tap by the window under the cursor at that moment, raises Success or Fail, and then
// blocks further taps for TAP_COOLDOWN.
void PanControllerStrategy4::OnTap(QTEResult result) {
  (void)result;
  // A tap during the cooldown has no result at all. After an accepted tap at 1.0 s the next one
  // counts from about 1.8 s.
  if (!_mayTap) return;
  _mayTap = false;
  if (::Pan* pan = CurrentPan()) {
    pan->SetCanPlayerRotate(false);
    pan->SetRotation(Vector3::Up);
  }
  const std::shared_ptr<MultiReleaseInTimeEvent>& bar = _currentMultiReleaseInTimeEvent;
  MultiReleaseInTimeEvent::EventTime window;
  bool isLast = false;
  bool hitLast = false;
  if (bar && bar->TryGetQuickTimeEventDesc(bar->RelativeCurvedProgress().Value(), window, isLast) &&
      _animationsSet.count(window.quickTimeEventType)) {
    _animationsSet[window.quickTimeEventType]();
    onActionEvent.Raise(QTEResult::Success, false);
    hitLast = isLast;
    _lastHitId = window.id;
    // The cast also covers a negative id, which becomes a very large number and fails the bound.
    if (static_cast<std::size_t>(window.id) < _windowDone.size()) {
      _windowDone[static_cast<std::size_t>(window.id)] = true;
    }
    if (isLast) _isLastAnnounserMissed = false;
  } else {
    onActionEvent.Raise(QTEResult::Fail, false);
    if (auto* c = CachedPanController()) c->PlayErrorAnimation();
  }
  After(TAP_COOLDOWN, [this, hitLast] {
    _mayTap = true;
    // Hitting the last window raises completion when the cooldown ends, without waiting for the
    // bar to fill up.
    if (hitLast) onQuickTimeEventsCompleted.Raise();
  });
}

void PanControllerStrategy4::OnRemove() {
  _pairwiseWatch.Dispose();
  _completeWatch.Dispose();
  _updateDisposable.Dispose();
  PanControllerStrategyBase::OnRemove();
}

void PanControllerStrategy4::StopInteract() {
  CancelTimers();
  ApplyTimeScale(onQteFinished);
  if (::Pan* pan = CurrentPan()) pan->StopInteract();
  if (auto* c = CachedPanController()) c->StopAnimate();
  _pairwiseWatch.Dispose();
  _completeWatch.Dispose();
  _updateDisposable.Dispose();
  // Listeners are dropped with the stop, so they have to be added again before another run.
  onActionEvent.RemoveAll();
  _currentState = State::None;
}

// ---- strategy 5 ----

void PanControllerStrategy5::OnCreate() {
  PanControllerStrategyBase::OnCreate();
  _completeActions = {[this] {
                        if (auto* c = CachedPanController()) c->PlayTossAnimation();
                      },
                      [this] {
                        if (auto* c = CachedPanController()) c->PlaySwipeLeftAnimation();
                      },
                      [this] {
                        if (auto* c = CachedPanController()) c->PlaySwipeRightAnimation();
                      }};
}

// The copy constructor copies both handles as they are, so a cloned rig needs them redirected from
// the original's effects to its own.
void PanControllerStrategy5::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(defaultGrillEffect);
  map.RemapInPlace(higherGrillEffect);
}

void PanControllerStrategy5::SetProgressBar(PanControllerStrategy5ProgressBar* bar) {
  _cachedProgressBar = bar;
}

void PanControllerStrategy5::StopEffects() {
  if (auto* e = defaultGrillEffect.Get()) e->Stop();
  if (auto* e = higherGrillEffect.Get()) e->Stop();
}

void PanControllerStrategy5::Initialize(std::shared_ptr<PanControllerStrategy5Timer> timer) {
  // The old watches go before the timer is replaced, so the previous timer can no longer drive the
  // pan. A null timer leaves the strategy without watches, and pointer calls then only record the
  // position.
  _completeWatch.Dispose();
  _stateWatch.Dispose();
  _timer = std::move(timer);
  if (!_timer) return;
  using Complete = PanControllerStrategy5Timer::CompleteState;
  using State = PanControllerStrategy5Timer::State;
  // Both outcomes raise the same completion event after COMPLETE_DELAY; only the animation
  // differs. The delay goes through After, so a stop in that second cancels the completion.
  _completeWatch = _timer->CurrentCompleteState().Subscribe([this](const Complete& c) {
    if (c == Complete::IncorrectComplete) {
      if (auto* controller = CachedPanController()) controller->PlayErrorAnimation();
      After(COMPLETE_DELAY, [this] { onQuickTimeEventsCompleted.Raise(); });
    } else if (c == Complete::CorrectComplete) {
      const int pick = std::clamp(platform::Random::Range(0, 3), 0, 2);
      if (_completeActions[static_cast<std::size_t>(pick)]) {
        _completeActions[static_cast<std::size_t>(pick)]();
      }
      After(COMPLETE_DELAY, [this] { onQuickTimeEventsCompleted.Raise(); });
    }
  });
  _stateWatch = _timer->CurrentState().Subscribe([this](const State& s) {
    PanController* controller = CachedPanController();
    ::Pan* pan = CurrentPan();
    switch (s) {
      case State::Idle:
        if (controller) controller->StopAnimate();
        if (pan) pan->StopGrill();
        break;
      case State::InCorrectSpace:
        if (pan) pan->StartGrill();
        if (controller) controller->PlayIdleAnimation();
        if (auto* e = defaultGrillEffect.Get()) e->Play();
        if (auto* e = higherGrillEffect.Get()) e->Stop();
        break;
      // Only the effects change places; the grill and the animation go on as the earlier state
      // left them.
      case State::OutCorrectSpace:
        if (auto* e = defaultGrillEffect.Get()) e->Stop();
        if (auto* e = higherGrillEffect.Get()) e->Play();
        break;
      default:
        break;
    }
  });
}

void PanControllerStrategy5::OnRemove() {
  _updateDisposable.Dispose();
  _completeWatch.Dispose();
  _stateWatch.Dispose();
  PanControllerStrategyBase::OnRemove();
}

// No frame step starts here: progress begins to change with the first press or release.
void PanControllerStrategy5::StartInteract() {
  _isInteracted = true;
  _updateDisposable.Dispose();
  if (::Pan* pan = CurrentPan()) pan->StartInteract();
}

void PanControllerStrategy5::StopInteract() {
  // Clearing the flag keeps later pointer calls from starting a new frame step. The watches on the
  // timer stay, so a new StartInteract works without another Initialize.
  _isInteracted = false;
  _updateDisposable.Dispose();
  CancelTimers();
  // The pan, its grill, the animation and both effects stop with the interaction.
  if (::Pan* pan = CurrentPan()) pan->StopInteract();
  if (auto* c = CachedPanController()) c->StopAnimate();
  StopEffects();
}

void PanControllerStrategy5::PointerDown(const Vector3& p) {
  RecordPointer(p, true);
  if (!_isInteracted || !_timer) return;
  // Heating and cooling share this one subscription, so a press ends the cooling step before
  // heating begins and the two never run together.
  _updateDisposable.Dispose();
  std::weak_ptr<PanControllerStrategy5Timer> weak = _timer;
  _updateDisposable = platform::Timers::EveryFrame(this, [weak] {
    if (auto t = weak.lock()) t->IncreaseProgress(platform::Time::DeltaTime());
  });
}

void PanControllerStrategy5::PointerUp(const Vector3& p) {
  RecordPointer(p, false);
  if (!_isInteracted || !_timer) return;
  _updateDisposable.Dispose();
  std::weak_ptr<PanControllerStrategy5Timer> weak = _timer;
  // Cooling continues every frame until the next press, a start, a stop or removal. The weak
  // pointer keeps the step from holding on to a replaced timer.
  _updateDisposable = platform::Timers::EveryFrame(this, [weak] {
    if (auto t = weak.lock()) t->DecreaseProgress(platform::Time::DeltaTime());
  });
}
