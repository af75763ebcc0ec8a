// Canvas: the root of a UI tree, and CanvasGroup: alpha and input flags for a subtree.
//
// Screen-space overlay: the canvas root sits at the screen centre with scale = scaleFactor, so
// world x, y are screen pixels. Screen-space camera: the root is placed planeDistance in front of
// its camera, facing it and scaled to fill its view. World space: the root keeps its own pose and
// its camera (or Camera::Main) maps it to the screen. In both screen modes the root's rectangle
// is the screen size / scaleFactor. Canvases draw and hit-test in sortOrder, higher on top.
#pragma once

#include "platform/math/ray.h"
#include "platform/math/vector2.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"

namespace platform {

enum class RenderMode { kScreenSpaceOverlay, kScreenSpaceCamera, kWorldSpace };

class Canvas : public Component {
  PLATFORM_COMPONENT(Canvas)

 public:
  Canvas() = default;
  Canvas(const Canvas&) = default;

  RenderMode GetRenderMode() const { return _mode; }
  void SetRenderMode(RenderMode mode) { _mode = mode; }
  Camera* WorldCamera() const { return _camera.Get(); }
  void SetWorldCamera(Camera* camera) { _camera = camera; }
  float PlaneDistance() const { return _planeDistance; }
  void SetPlaneDistance(float d) { _planeDistance = d; }
  // Values <= 0 log an error and keep the factor.
  float ScaleFactor() const { return _scaleFactor; }
  void SetScaleFactor(float factor);
  int SortOrder() const { return _sortOrder; }
  void SetSortOrder(int order) { _sortOrder = order; }

  bool IsRootCanvas() const;
  // The camera that maps this canvas to the screen: null for overlay.
  Camera* EventCamera() const;
  // Places the root for the screen modes (done every frame and before hit tests).
  void Refresh();
  // Lays out every element under a root canvas against its parent (see rect_transform.h).
  void LayOut();
  // The view ray through a screen point in this canvas's world.
  Ray ScreenPointToRay(Vector2 screen) const;
  Vector2 WorldToScreenPoint(const Vector3& world) const;

  void RemapReferences(const CloneMap& map) override { map.RemapInPlace(_camera); }
  void OnCreate() override { Refresh(); }
  // Every frame: the root is placed, then every element under it is laid out.
  void LateTick() override {
    Refresh();
    LayOut();
  }

 private:
  RenderMode _mode = RenderMode::kScreenSpaceOverlay;
  Handle<Camera> _camera;
  float _planeDistance = 100.0f;
  float _scaleFactor = 1.0f;
  int _sortOrder = 0;
};

class CanvasGroup : public Component {
  PLATFORM_COMPONENT(CanvasGroup)

 public:
  CanvasGroup() = default;
  CanvasGroup(const CanvasGroup&) = default;

  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha);  // clamped to 0..1
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool i) { _interactable = i; }
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool b) { _blocksRaycasts = b; }
  // Stops the product of alphas and flags at this group.
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool i) { _ignoreParentGroups = i; }

  // Product of the enabled groups' alphas from `object` up (to an ignoring group).
  static float AlphaOf(const GameObject& object);
  // All enabled groups from `object` up allow interaction / raycasts.
  static bool InteractableOf(const GameObject& object);
  static bool BlocksRaycastsOf(const GameObject& object);

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace platform
