// What the UI tweens need of their targets: a group's alpha, a graphic's colour, a
// rectangle's anchored position and size, an image's sprite.
//
// A tween holds its target as a component handle and drives it through one of these
// interfaces; a target component that does not implement the interface is left alone.
#pragma once

#include <string>

#include "platform/math/color.h"
#include "platform/math/vector2.h"

namespace MTweens {

// World or parent-relative coordinates.
enum class Space { World = 0, Self = 1 };

// A UI group's alpha.
class IAlphaTarget {
 public:
  virtual ~IAlphaTarget() = default;
  virtual float Alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

// A UI graphic's colour.
class IColorTarget {
 public:
  virtual ~IColorTarget() = default;
  virtual platform::Color GetColor() const = 0;
  virtual void SetColor(const platform::Color& color) = 0;
};

// A UI rectangle's anchored position and size.
class IRectTarget {
 public:
  virtual ~IRectTarget() = default;
  virtual platform::Vector2 AnchoredPosition() const = 0;
  virtual void SetAnchoredPosition(const platform::Vector2& position) = 0;
  virtual platform::Vector2 SizeDelta() const = 0;
  virtual void SetSizeDelta(const platform::Vector2& size) = 0;
};

// A UI image showing one sprite, chosen by name.
class ISpriteTarget {
 public:
  virtual ~ISpriteTarget() = default;
  virtual void SetSprite(const std::string& spriteName) = 0;
};

}  // namespace MTweens
