// BasePanel: a panel with a show and a hide timeline (the hide timeline's end state is the
// hidden look). Show / Hide take (immediately, fromStart): immediately jumps to the end state,
// fromStart plays from the start, otherwise it plays on from the current time.
#pragma once

#include "foundation/tween/mtween_animation.h"
#include "platform/scene/component.h"

class BasePanel : public platform::Component {
 public:
  platform::Handle<MTweens::MTweenAnimation> showAnimation;
  platform::Handle<MTweens::MTweenAnimation> hideAnimation;

  virtual void Show(bool immediately, bool fromStart);
  virtual void Hide(bool immediately, bool fromStart);
  // The show timeline is at its end, or the hide timeline at its begin.
  bool IsShown() const;

  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  BasePanel() = default;
  BasePanel(const BasePanel&) = default;
};
