// Popup: the base of every popup over the screens (the shop popup derives from it). One live
// instance per PopupType, made by the popup manager on demand and destroyed after hiding.
//
// Show / Hide play the optional timelines and then call the hooks; their callbacks take no
// argument and may be empty. Hiding while the show still plays drops the pending show
// completion. Without timelines both complete in the same call.
#pragma once

#include <functional>

#include "foundation/tween/mtween_animation.h"
#include "platform/events/event.h"
#include "platform/scene/component.h"

enum class PopupType : int {
  None = 0,
  Shop = 1,
};

class Popup : public platform::Component {
 public:
  PopupType type = PopupType::None;
  platform::Handle<MTweens::MTweenAnimation> showAnimation;  // may be absent
  platform::Handle<MTweens::MTweenAnimation> hideAnimation;  // may be absent

  // Class-wide, carrying the popup.
  static platform::Event<Popup*>& OnShow();
  static platform::Event<Popup*>& OnHide();

  PopupType Type() const { return type; }

  void Show(std::function<void()> onShowComplete);
  void Hide(std::function<void()> onHideComplete);

  // Component steps as the popup's hooks; subclasses call the base OnCreate first.
  void OnCreate() override;
  void OnRemove() override {}
  void OnActivate() override {}
  void OnDeactivate() override {}
  virtual void ShowStart() {}
  virtual void ShowFinish() {}
  virtual void HideStart() {}
  virtual void HideFinish() {}

  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  Popup() = default;
  Popup(const Popup& other);

 private:
  void DropPending();

  platform::ListenerId _showListener = 0;
  platform::ListenerId _hideListener = 0;
  platform::Event<>* _showListenerEvent = nullptr;
  platform::Event<>* _hideListenerEvent = nullptr;
};
