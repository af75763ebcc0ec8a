// Slider: a value between MinValue and MaxValue (0..1 by default) set in code or by pressing and
// dragging across its rectangle (left to right). OnValueChanged is raised on every change.
#pragma once

#include "platform/events/event.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_event_data.h"

namespace platform {

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
  PLATFORM_COMPONENT(Slider)

 public:
  Slider() = default;
  Slider(const Slider& other)
      : Component(other),
        _min(other._min),
        _max(other._max),
        _value(other._value),
        _wholeNumbers(other._wholeNumbers),
        _interactable(other._interactable) {}

  float Value() const { return _value; }
  // Clamped to the range (and rounded for whole numbers).
  void SetValue(float value);
  // Sets without raising OnValueChanged.
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(_min + (_max - _min) * t); }
  float MinValue() const { return _min; }
  float MaxValue() const { return _max; }
  // A max below the min is raised to it.
  void SetRange(float min, float max);
  bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool whole);
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool i) { _interactable = i; }

  Event<float> OnValueChanged;

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 private:
  float Clamp(float v) const;
  void SetFromPointer(const PointerEventData& data);

  float _min = 0.0f;
  float _max = 1.0f;
  float _value = 0.0f;
  bool _wholeNumbers = false;
  bool _interactable = true;
};

}  // namespace platform
