// Screen: the base of every full-screen screen (customer, cooking, level result, day result,
// delivery). Screens are made from their template by the screen manager and destroyed by the
// next screen change; nothing else destroys them.
//
// Show / Hide run the optional show / hide timeline (older tween family) and call the hooks in
// a fixed order: with a timeline the caller's completion runs before ShowFinish / HideFinish,
// without one after it. Callbacks take the screen and may be empty.
#pragma once

#include <functional>

#include "foundation/tween/mbtween_animation.h"
#include "platform/events/event.h"
#include "platform/scene/component.h"
#include "ui/screen_type.h"

namespace CustomUI {

class Screen : public platform::Component {
 public:
  using Callback = std::function<void(Screen*)>;

  ScreenType currentScreenType = ScreenType::None;
  platform::Handle<MBTweenAnimation> showAnimation;  // may be absent
  platform::Handle<MBTweenAnimation> hideAnimation;  // may be absent

  ScreenType CurrentScreenType() const { return currentScreenType; }

  void Show(Callback onShowStart, Callback onShowComplete);
  virtual void ShowStart() {}
  virtual void ShowFinish() {}
  virtual void Hide(Callback onHideStart, Callback onHideComplete);
  virtual void HideStart() {}
  virtual void HideFinish() {}

  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  Screen() = default;
  Screen(const Screen& other);

 private:
  platform::ListenerId _showListener = 0;
  platform::ListenerId _hideListener = 0;
};

}  // namespace CustomUI
