// Graphic: the base of everything drawn on a canvas (images, texts, raw images).
//
// A graphic is hit by pointer events when it is a raycast target, active and enabled, its
// CanvasGroups block raycasts, and the point lies inside its rectangle and every enabled Mask
// above it. Its drawn alpha is its colour's alpha times the CanvasGroup alphas above it.
#pragma once

#include <memory>

#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace platform {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Graphic() = default;
  Graphic(const Graphic&) = default;

  const Color& GetColor() const { return _color; }
  void SetColor(const Color& color) { _color = color; }
  // The material it draws with (null: the default UI material).
  const std::shared_ptr<Material>& GetMaterial() const { return _material; }
  void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool target) { _raycastTarget = target; }

  // Colour alpha times the CanvasGroup alphas above.
  float DrawnAlpha() const;
  Canvas* GetCanvas() const;
  RectTransform* GetRectTransform() const;
  // The hit rules above, for a screen point.
  bool Raycast(Vector2 screen) const;

 private:
  Color _color = Color::White;
  std::shared_ptr<Material> _material;
  bool _raycastTarget = true;
};

}  // namespace platform
