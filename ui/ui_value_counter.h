// UIValueCounter: the animated coins counter. It only shows numbers; the stored balance is
// changed by the callers. SetValue(from, to, ...) counts from `from` whatever was shown before.
#pragma once

#include <functional>

#include "foundation/tween/mtween_animation.h"
#include "platform/events/event.h"
#include "platform/math/animation_curve.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class UIValueCounter : public platform::Component {
  PLATFORM_COMPONENT(UIValueCounter)

 public:
  platform::Handle<platform::Image> valueImage;  // where flying coins land
  platform::Handle<platform::Text> valueLabel;
  platform::AnimationCurve changeValueCurve = platform::AnimationCurve::DefaultEaseInOut();
  platform::Handle<MTweens::MTweenAnimation> showAnimation;
  platform::Handle<MTweens::MTweenAnimation> hideAnimation;
  platform::Handle<MTweens::MTweenAnimation> collectAnimation;
  platform::Event<> onValueGrow;
  platform::Event<> onValueRecession;

  UIValueCounter() = default;
  UIValueCounter(const UIValueCounter&) = default;

  platform::Image* ValueImage() const { return valueImage.Get(); }
  platform::Text* ValueLabel() const { return valueLabel.Get(); }
  int ShownValue() const { return prevValue; }

  // Raises recession or grow, then shows the value at once.
  void SetValue(int value);
  // Counts from `from` to `to` over `duration` after `delay` (scaled time), then calls back.
  void SetValue(int from, int to, float duration, float delay,
                std::function<void()> onFinishCallback);
  // Positive values only: grow, then shows the sum.
  void AddValue(int value);
  void Show(bool immediately);
  void Hide(bool immediately);
  void PlayCollectAnimation();

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void SetValueInternal(int value);
  platform::Routine CountRoutine(int from, int to, float duration, float delay,
                                 std::function<void()> onFinishCallback);

  int prevValue = 0;
};
