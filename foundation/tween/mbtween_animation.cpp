/*
 * Starts groups of tweens and nested timelines, then watches them from Tick until none is active.
 * SetEndState and SetBeginState hand out the delays, record the direction and enable the
 * component; Tick then detects the finish, raises the matching event and either loops or goes
 * idle. The composite plays nothing itself and forwards calls to its show or hide timeline.
 * Handles may be empty throughout, and such entries are skipped.
 */
#include "foundation/tween/mbtween_animation.h"

#include <algorithm>

#include "platform/scene/game_object.h"

// Events, running state and the cached duration are left at their defaults, so the copy has no
// subscribers and works out its duration afresh. A new design field has to be added to this list,
// or clones would lose it.
MBTweenAnimation::MBTweenAnimation(const MBTweenAnimation& other)
    : MBTweenAnimationAbstract(other),
      rootToDeactivate(other.rootToDeactivate),
      renderersToDeactivate(other.renderersToDeactivate),
      animations(other.animations),
      tweens(other.tweens),
      looping(other.looping),
      additionalsToDeactivate(other.additionalsToDeactivate),
      durationScale(other.durationScale) {}

void MBTweenAnimation::ShowGroups(bool visible) {
  if (platform::GameObject* root = rootToDeactivate.Get()) root->SetActive(visible);
  for (const auto& renderer : renderersToDeactivate) {
    if (platform::Renderer* r = renderer.Get()) r->SetEnabled(visible);
  }
  for (const auto& extra : additionalsToDeactivate) {
    if (platform::GameObject* o = extra.Get()) o->SetActive(visible);
  }
}

void MBTweenAnimation::SetEndState(float delay) {
  ShowGroups(true);
  for (size_t i = 0; i < tweens.size(); ++i) {
    // The entry is copied and the loop goes by index, so a call below that changes the list cannot
    // leave a dangling reference.
    const TweenEntry entry = tweens[i];
    if (MBTweenBase* tween = entry.tween.Get()) {
      tween->SetBeginStateImmediately();
      tween->SetEndState(entry.delay + delay, tween->duration);
    }
  }
  for (size_t i = 0; i < animations.size(); ++i) {
    const AnimationEntry entry = animations[i];
    if (MBTweenAnimation* animation = entry.animation.Get()) {
      // The order matters: the immediate reset hides the nested groups, clears its state and
      // disables it, and SetEndState then shows and enables it again. Swapped, the nested timeline
      // would stay hidden and disabled.
      animation->SetBeginStateImmediately();
      animation->SetEndState(entry.delay + delay);
    }
  }
  currentState = AnimationState::AnimationRunningToEndState;
  _isAnimationRunning = true;
  SetEnabled(true);
}

void MBTweenAnimation::SetBeginState(float delay) {
  const float total = TotalDuration();
  for (size_t i = 0; i < tweens.size(); ++i) {
    const TweenEntry entry = tweens[i];
    MBTweenBase* tween = entry.tween.Get();
    if (tween == nullptr) continue;
    // Forward-only tweens jump back at once and take no part in the backward run.
    if (entry.isForwardOnlyTween) {
      tween->SetBeginStateImmediately();
      continue;
    }
    tween->SetEndStateImmediately();
    // Mirrors the forward schedule. With one tween of duration 1 at delay 0 and another of
    // duration 2 at delay 1, the total is 3: the second starts back at 0 and the first at 3 - (1 +
    // 0) = 2.
    tween->SetBeginState(total - (tween->duration + entry.delay) + delay, tween->duration);
  }
  for (size_t i = 0; i < animations.size(); ++i) {
    const AnimationEntry entry = animations[i];
    if (MBTweenAnimation* animation = entry.animation.Get()) {
      animation->SetEndStateImmediately();
      animation->SetBeginState(total - (animation->TotalDuration() + entry.delay) + delay);
    }
  }
  currentState = AnimationState::AnimationRunningToBeginState;
  _isAnimationRunning = true;
  SetEnabled(true);
}

void MBTweenAnimation::SetBeginStateImmediately() {
  for (size_t i = 0; i < tweens.size(); ++i) {
    if (MBTweenBase* tween = tweens[i].tween.Get()) tween->SetBeginStateImmediately();
  }
  for (size_t i = 0; i < animations.size(); ++i) {
    if (MBTweenAnimation* animation = animations[i].animation.Get()) {
      animation->SetBeginStateImmediately();
    }
  }
  ShowGroups(false);
  currentState = AnimationState::None;
  SetEnabled(false);
}

void MBTweenAnimation::SetEndStateImmediately() {
  ShowGroups(true);
  for (size_t i = 0; i < tweens.size(); ++i) {
    if (MBTweenBase* tween = tweens[i].tween.Get()) tween->SetEndStateImmediately();
  }
  for (size_t i = 0; i < animations.size(); ++i) {
    if (MBTweenAnimation* animation = animations[i].animation.Get()) {
      animation->SetEndStateImmediately();
    }
  }
  currentState = AnimationState::None;
  SetEnabled(false);
}

float MBTweenAnimation::TotalDuration() {
  // The field starts at -100, and any negative value means not computed yet. Once set, it is not
  // refreshed, so entries or durations changed later do not alter the mirrored delays.
  if (totalDuration >= 0.0f) return totalDuration;
  float longest = 0.0f;
  for (const TweenEntry& entry : tweens) {
    if (MBTweenBase* tween = entry.tween.Get()) {
      longest = std::max(longest, tween->duration + entry.delay);
    }
  }
  for (const AnimationEntry& entry : animations) {
    if (MBTweenAnimation* animation = entry.animation.Get()) {
      // Recurses into nested timelines, so they must not contain each other in a cycle. With no
      // entries the result is 0.
      longest = std::max(longest, animation->TotalDuration() + entry.delay);
    }
  }
  totalDuration = longest;
  return totalDuration;
}

void MBTweenAnimation::SetDurationScale(float scale) {
  durationScale = scale;
  for (const TweenEntry& entry : tweens) {
    if (MBTweenBase* tween = entry.tween.Get()) tween->durationScale = scale;
  }
  for (const AnimationEntry& entry : animations) {
    if (MBTweenAnimation* animation = entry.animation.Get()) animation->SetDurationScale(scale);
  }
}

// Empty handles do not count against the result, so a timeline without entries is in its begin
// state and its end state at once.
bool MBTweenAnimation::IsInBeginState() const {
  for (const TweenEntry& entry : tweens) {
    const MBTweenBase* tween = entry.tween.Get();
    if (tween && !tween->IsInBeginState()) return false;
  }
  for (const AnimationEntry& entry : animations) {
    const MBTweenAnimation* animation = entry.animation.Get();
    if (animation && !animation->IsInBeginState()) return false;
  }
  return true;
}

bool MBTweenAnimation::IsInEndState() const {
  for (const TweenEntry& entry : tweens) {
    const MBTweenBase* tween = entry.tween.Get();
    if (tween && !tween->IsInEndState()) return false;
  }
  for (const AnimationEntry& entry : animations) {
    const MBTweenAnimation* animation = entry.animation.Get();
    if (animation && !animation->IsInEndState()) return false;
  }
  return true;
}

void MBTweenAnimation::Tick() {
  // A finished run is switched off here, one tick after its finish, unless a loop or an event
  // handler has started another in between.
  if (!_isAnimationRunning) {
    SetEnabled(false);
    return;
  }
  for (const TweenEntry& entry : tweens) {
    const MBTweenBase* tween = entry.tween.Get();
    // A tween counts as busy while it is enabled, a nested timeline while its own running flag is
    // set. One busy entry is enough to put off the finish.
    if (tween && tween->Enabled()) return;
  }
  for (const AnimationEntry& entry : animations) {
    const MBTweenAnimation* animation = entry.animation.Get();
    if (animation && animation->IsAnimationRunning()) return;
  }
  // Saved before the state is cleared, because the choice below needs it. Clearing comes before
  // the events and the loop restart; done afterwards, it would wipe out the run they had just
  // started.
  const AnimationState direction = currentState;
  _isAnimationRunning = false;
  currentState = AnimationState::None;
  // With nothing to play both end checks hold; the run's own direction decides.
  const bool backAtBegin = direction == AnimationState::AnimationRunningToEndState
                               ? !IsInEndState() && IsInBeginState()
                               : IsInBeginState();
  // If the entries are in neither state, both branches are passed over: no event is raised and no
  // loop restarts.
  if (backAtBegin) {
    OnBeginStateSet.Raise();
    switch (looping) {
      case LoopType::PingPong:
        SetEndState(0.0f);
        break;
      // Loop repeats the same direction, so here it plays the way back again, whereas PingPong
      // turns round.
      case LoopType::Loop:
        SetBeginState(0.0f);
        break;
      default:
        // Hidden only when no loop follows, as SetBeginState does not show the groups and a
        // repeated way back would run unseen.
        ShowGroups(false);
        break;
    }
  } else if (IsInEndState()) {
    OnEndStateSet.Raise();
    switch (looping) {
      case LoopType::PingPong:
        SetBeginState(0.0f);
        break;
      case LoopType::Loop:
        SetEndState(0.0f);
        break;
      default:
        break;
    }
  }
}

// The copy constructor takes the handles as they are, so each one has to pass through the map
// here. One left out would keep pointing at the original's object.
void MBTweenAnimation::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(rootToDeactivate);
  map.RemapInPlace(renderersToDeactivate);
  map.RemapInPlace(additionalsToDeactivate);
  for (AnimationEntry& entry : animations) map.RemapInPlace(entry.animation);
  for (TweenEntry& entry : tweens) map.RemapInPlace(entry.tween);
}

platform::Event<>& MBTweenAnimationComposite::OnEndStateSetEvent() {
  MBTweenAnimationAbstract* show = showAnim.Get();
  // With no show timeline, callers get an event that this class does not raise, so subscribing
  // works but brings no notice.
  return show ? show->OnEndStateSetEvent() : _missing;
}

platform::Event<>& MBTweenAnimationComposite::OnBeginStateSetEvent() {
  MBTweenAnimationAbstract* hide = hideAnim.Get();
  return hide ? hide->OnBeginStateSetEvent() : _missing;
}

bool MBTweenAnimationComposite::IsAnimationRunning() const {
  const MBTweenAnimationAbstract* show = showAnim.Get();
  const MBTweenAnimationAbstract* hide = hideAnim.Get();
  return (show && show->IsAnimationRunning()) || (hide && hide->IsAnimationRunning());
}

void MBTweenAnimationComposite::SetIsAnimationRunning(bool running) {
  (void)running;
  // The running state is derived from the two timelines, so there is no flag here to set.
  throw MTweens::NotImplementedError("MBTweenAnimationComposite::SetIsAnimationRunning");
}

bool MBTweenAnimationComposite::IsInBeginState() const {
  const MBTweenAnimationAbstract* hide = hideAnim.Get();
  // Without a hide timeline this is false, unlike in MBTweenAnimation, where absent parts count as
  // done.
  return hide && hide->IsInBeginState();
}

bool MBTweenAnimationComposite::IsInEndState() const {
  const MBTweenAnimationAbstract* show = showAnim.Get();
  return show && show->IsInBeginState();
}

void MBTweenAnimationComposite::SetEndState(float delay) {
  // Only the show timeline is started; the hide timeline is neither stopped nor reset. With none
  // assigned, nothing happens.
  if (MBTweenAnimationAbstract* show = showAnim.Get()) show->SetEndState(delay);
}

void MBTweenAnimationComposite::SetBeginState(float delay) {
  if (MBTweenAnimationAbstract* hide = hideAnim.Get()) hide->SetBeginState(delay);
}

void MBTweenAnimationComposite::SetBeginStateImmediately() {
  if (MBTweenAnimationAbstract* hide = hideAnim.Get()) hide->SetBeginStateImmediately();
}

void MBTweenAnimationComposite::SetEndStateImmediately() {
  if (MBTweenAnimationAbstract* show = showAnim.Get()) show->SetEndStateImmediately();
}

void MBTweenAnimationComposite::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(showAnim);
  map.RemapInPlace(hideAnim);
}
