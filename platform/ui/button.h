// Button: raises OnClick when a press on it is released over it, while interactable (its own
// flag and every CanvasGroup above it). IsPressed tells whether a press is held on it.
#pragma once

#include "platform/events/event.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_event_data.h"

namespace platform {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
  PLATFORM_COMPONENT(Button)

 public:
  Button() = default;
  // Listeners never copy.
  Button(const Button& other) : Component(other), _interactable(other._interactable) {}

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  // Own flag, CanvasGroups above, active and enabled.
  bool IsInteractable() const;
  bool IsPressed() const { return _pressed; }

  Event<> OnClick;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;
  void OnDeactivate() override { _pressed = false; }

 private:
  bool _interactable = true;
  bool _pressed = false;
};

}  // namespace platform
