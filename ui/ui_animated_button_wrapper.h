// UIAnimatedButtonWrapper: a button that appears with a show timeline. It is clickable only
// once shown: Hide disables it at once, Show enables it when the timeline reaches its end.
#pragma once

#include "foundation/tween/mtween_animation.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class UIAnimatedButtonWrapper : public platform::Component {
  PLATFORM_COMPONENT(UIAnimatedButtonWrapper)

 public:
  platform::Handle<platform::Button> button;
  platform::Handle<MTweens::MTweenAnimation> showTween;
  platform::Handle<platform::Text> label;

  UIAnimatedButtonWrapper() = default;
  UIAnimatedButtonWrapper(const UIAnimatedButtonWrapper&) = default;

  // The button's click event (a dead event when the button is missing).
  platform::Event<>& OnClick();
  platform::Text* Label() const { return label.Get(); }
  float CurrentShowTime() const;
  MTweens::MTweenAnimation* ShowAnimation() const { return showTween.Get(); }

  // Immediately: timeline to its end state, button enabled. Else plays forward from the current
  // time and enables the button at the end.
  void Show(bool immediately);
  // Disables the button, then the timeline to its begin state or plays it backward.
  void Hide(bool immediately);

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void SetButtonEnabled(bool enabled);

  platform::Event<> _missing;
  platform::ListenerId _showListener = 0;
};
