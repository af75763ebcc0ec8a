/*
 * Shows a number on a label, either at once or by counting towards it over several frames. Each
 * change first raises a grow or recession event and then goes through SetValueInternal, which
 * keeps the remembered value and the label in step. An unchanged value counts as growth.
 */
#include "ui/ui_value_counter.h"

#include <cmath>
#include <string>

#include "platform/math/mathf.h"
#include "platform/time/time.h"

void UIValueCounter::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(valueImage);
  map.RemapInPlace(valueLabel);
  map.RemapInPlace(showAnimation);
  map.RemapInPlace(hideAnimation);
  map.RemapInPlace(collectAnimation);
}

void UIValueCounter::SetValueInternal(int value) {
  prevValue = value;
  if (platform::Text* label = valueLabel.Get()) label->SetText(std::to_string(value));
}

void UIValueCounter::SetValue(int value) {
  if (value < prevValue) {
    onValueRecession.Raise();
  } else {
    onValueGrow.Raise();
  }
  SetValueInternal(value);
}

void UIValueCounter::SetValue(int from, int to, float duration, float delay,
                              std::function<void()> onFinishCallback) {
  StartRoutine(CountRoutine(from, to, duration, delay, std::move(onFinishCallback)));
}

// The arguments are taken by value because the coroutine outlives the call that started it. The
// event is raised before the delay, not when the number starts to move.
platform::Routine UIValueCounter::CountRoutine(int from, int to, float duration, float delay,
                                               std::function<void()> onFinishCallback) {
  if (to < from) {
    onValueRecession.Raise();
  } else {
    onValueGrow.Raise();
  }
  co_await platform::WaitForSeconds(delay);
  float t = 0.0f;
  while (true) {
    t += platform::Time::DeltaTime();
    // Leaving here before the division means a duration of 0 goes straight to `to`.
    if (t >= duration) break;
    const float k = platform::Mathf::Clamp01(changeValueCurve.Evaluate(t / duration));
    // Rounds down: from 100 to 70 at k = 0.25 gives 92.5, shown as 92.
    SetValueInternal(static_cast<int>(
        std::floor(platform::Mathf::Lerp(static_cast<float>(from), static_cast<float>(to), k))));
    co_await platform::WaitForNextFrame();
  }
  SetValueInternal(to);
  if (onFinishCallback) onFinishCallback();
}

void UIValueCounter::AddValue(int value) {
  if (value <= 0) return;
  onValueGrow.Raise();
  SetValueInternal(prevValue + value);
}

namespace {
void Play(MTweens::MTweenAnimation* animation, bool immediately) {
  if (!animation) return;
  if (immediately) {
    animation->SetEndState();
  } else {
    animation->PlayForwardFromStart();
  }
}
}  // namespace

void UIValueCounter::Show(bool immediately) { Play(showAnimation.Get(), immediately); }
void UIValueCounter::Hide(bool immediately) { Play(hideAnimation.Get(), immediately); }
void UIValueCounter::PlayCollectAnimation() {
  if (MTweens::MTweenAnimation* a = collectAnimation.Get()) a->PlayForwardFromStart();
}
