// What the alpha, colour and material tweens need of their targets.
//
// A tween holds its target as a component handle and drives it through one of these
// interfaces; a target component that does not implement the interface is left alone. UI
// groups, UI graphics, materials and renderers reach the tweens through adapters that
// implement them.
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

// Named properties of a material shared by every object that uses it, or of one renderer's
// property block (setting one property keeps the block's others).
class IShaderPropertyTarget {
 public:
  virtual ~IShaderPropertyTarget() = default;
  virtual platform::Color GetColor(const std::string& propertyName) const = 0;
  virtual void SetColor(const std::string& propertyName, const platform::Color& color) = 0;
  virtual float GetFloat(const std::string& propertyName) const = 0;
  virtual void SetFloat(const std::string& propertyName, float value) = 0;
};

// A camera's field of view, in degrees.
class IFieldOfViewTarget {
 public:
  virtual ~IFieldOfViewTarget() = default;
  virtual float FieldOfView() const = 0;
  virtual void SetFieldOfView(float degrees) = 0;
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
