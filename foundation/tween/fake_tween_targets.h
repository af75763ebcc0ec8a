// Tests: components standing in for the UI and render targets of the tweens.
#pragma once

#include <string>

#include "foundation/tween/tween_targets.h"
#include "platform/scene/component.h"

namespace MTweens::testing {

// The public field lets a test set the starting alpha and read the last one written. Nothing
// clamps it, so an overshooting value stays visible.
class FakeGroup : public platform::Component, public IAlphaTarget {
  PLATFORM_COMPONENT(FakeGroup)
 public:
  float alpha = 1.0f;
  float Alpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

// Keeps the whole colour as written, alpha channel included.
class FakeGraphic : public platform::Component, public IColorTarget {
  PLATFORM_COMPONENT(FakeGraphic)
 public:
  platform::Color color;
  platform::Color GetColor() const override { return color; }
  void SetColor(const platform::Color& c) override { color = c; }
};

// Position and size are independent: writing one leaves the other as it was, so a test can tell
// which of them was driven.
class FakeRect : public platform::Component, public IRectTarget {
  PLATFORM_COMPONENT(FakeRect)
 public:
  platform::Vector2 position;
  platform::Vector2 size;
  platform::Vector2 AnchoredPosition() const override { return position; }
  void SetAnchoredPosition(const platform::Vector2& p) override { position = p; }
  platform::Vector2 SizeDelta() const override { return size; }
  void SetSizeDelta(const platform::Vector2& s) override { size = s; }
};

// Holds only the latest sprite name, and stays empty until the first SetSprite.
class FakeImage : public platform::Component, public ISpriteTarget {
  PLATFORM_COMPONENT(FakeImage)
 public:
  std::string sprite;
  void SetSprite(const std::string& name) override { sprite = name; }
};

}  // namespace MTweens::testing
