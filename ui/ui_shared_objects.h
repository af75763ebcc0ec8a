// UISharedObjects: the holder under the screen manager that keeps the coins counter alive
// across screens. On its first frame the counter shows the stored balance.
#pragma once

#include "platform/scene/component.h"

class UIValueCounter;

class UISharedObjects : public platform::Component {
  PLATFORM_COMPONENT(UISharedObjects)

 public:
  platform::Handle<UIValueCounter> valueCounter;

  UISharedObjects() = default;
  UISharedObjects(const UISharedObjects&) = default;

  UIValueCounter* CoinsCounter() const { return valueCounter.Get(); }

  void OnFirstFrame() override;
  void RemapReferences(const platform::CloneMap& map) override;
};
