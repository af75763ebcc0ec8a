// RectTransform: the rectangle of a UI element, laid out against its parent's rectangle.
//
// The anchored position is the local position measured from the anchor reference point (the
// pivot's place between the anchors in the parent's rectangle). It is kept and resolved against
// the parent's rectangle at layout time: by the canvas every frame and before any screen or
// world read of the element (ScreenPosition, hit tests, world corners), so an element set up
// before it has its parent, or before the parent has its size, lands where its anchors say.
// A move of the Transform itself is taken over as the new anchored position (reparented with
// the world pose kept: measured in the new parent). Size = parent size × (anchorMax −
// anchorMin) + sizeDelta. A canvas root takes its rectangle from the canvas (see canvas.h).
// Corners come in the order bottom-left, top-left, top-right, bottom-right.
#pragma once

#include <array>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/render/rect.h"
#include "platform/scene/component.h"

namespace platform {

class Camera;
class Canvas;

class RectTransform : public Component {
  PLATFORM_COMPONENT(RectTransform)

 public:
  enum class Axis { kHorizontal, kVertical };

  RectTransform() = default;
  RectTransform(const RectTransform&) = default;

  Vector2 AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 a) { _anchorMin = a; }
  Vector2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 a) { _anchorMax = a; }
  Vector2 Pivot() const { return _pivot; }
  // Keeps the anchored position (the rectangle moves around the new pivot).
  void SetPivot(Vector2 p) { _pivot = p; }
  Vector2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 s) { _sizeDelta = s; }

  Vector2 AnchoredPosition() const;
  // Places the element now and keeps the value for later layouts.
  void SetAnchoredPosition(Vector2 p);
  // Lays out this element and its RectTransform parents (root first) against their parents.
  void Resolve();
  // Lays out this element and everything under it (parents first).
  void ResolveTree();
  // Sets sizeDelta so that the size along `axis` is `size`.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local space (its origin at the pivot).
  Rect GetRect() const;
  Vector2 Size() const { return GetRect().Size(); }
  float Width() const { return GetRect().width; }
  float Height() const { return GetRect().height; }

  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  // The canvas this element lies on (nearest Canvas on itself or a parent), or null.
  Canvas* GetCanvas() const;
  // Screen pixels of the element's pivot (y up, origin bottom left).
  Vector2 ScreenPosition() const;
  // Whether the screen point falls inside the rectangle as seen on screen.
  bool ContainsScreenPoint(Vector2 screen) const;
  // The local point under a screen point on the rectangle's plane; false when the view ray
  // misses that plane.
  bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;

 private:
  friend class Canvas;
  Rect ParentRect() const;
  Vector2 ReferencePoint(const Rect& parent) const;
  ObjectId ParentId() const;
  // Lays out this element alone (its parents as they stand).
  void ResolveSelf();
  void Place(Vector2 reference, ObjectId parent);

  // Layout state: the anchored position and where the Transform was last put from it.
  bool _tracked = false;
  Vector2 _anchoredPosition;
  Vector2 _placedReference;
  Vector3 _placedLocal;
  ObjectId _placedParent;

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100.0f, 100.0f};
};

// Screen helpers for code that holds a camera (null camera: world x, y are screen pixels, as on
// a screen-space canvas).
struct RectTransformUtility {
  static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen);
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                 Vector2& local);
};

}  // namespace platform
