/*
 * Fits a root canvas to the screen or its camera, converts between screen and world points, and
 * combines the CanvasGroup settings that apply to an object. Refresh sets the root's size and
 * placement, and LayOut then resolves the rectangles from it. EventCamera picks the camera for
 * both point conversions, with null meaning that screen pixels are used directly.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Canvas::SetScaleFactor(float factor) {
  // Written as a negation so that NaN is refused too; Refresh divides by this factor.
  if (!(factor > 0.0f)) {
    LogError("Canvas: scale factor ", factor, " refused");
    return;
  }
  _scaleFactor = factor;
}

bool Canvas::IsRootCanvas() const {
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (t->GetGameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

Camera* Canvas::EventCamera() const {
  switch (_mode) {
    case RenderMode::kScreenSpaceOverlay:
      return nullptr;
    case RenderMode::kScreenSpaceCamera:
      return _camera.Get();
    case RenderMode::kWorldSpace:
      return _camera ? _camera.Get() : Camera::Main();
  }
  return nullptr;
}

void Canvas::Refresh() {
  if (!IsRootCanvas() || _mode == RenderMode::kWorldSpace) return;
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) rt = GetGameObject().AddComponent<RectTransform>();
  // Camera mode with no camera set leaves this null and is laid out like an overlay.
  Camera* cam = _mode == RenderMode::kScreenSpaceCamera ? _camera.Get() : nullptr;
  float w = 0.0f, h = 0.0f;
  if (cam) {
    w = static_cast<float>(cam->PixelWidth());
    h = static_cast<float>(cam->PixelHeight());
  } else {
    w = static_cast<float>(Device::Get().ScreenWidth());
    h = static_cast<float>(Device::Get().ScreenHeight());
  }
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0.5f, 0.5f});
  // With both anchors at one point, the size delta is the full size. At 1920 pixels and factor 2
  // the canvas is 960 units wide, and the scale of 2 brings it back to 1920.
  rt->SetSizeDelta({w / _scaleFactor, h / _scaleFactor});
  Transform& t = GetTransform();
  if (!cam) {
    t.SetPositionAndRotation({w * 0.5f, h * 0.5f, 0.0f}, Quaternion::Identity);
    t.SetLocalScale({_scaleFactor, _scaleFactor, _scaleFactor});
    return;
  }
  const Transform& ct = cam->GetTransform();
  // World height the camera sees at the plane's distance. With a 60 degree field of view and
  // distance 10 it is 2 * 10 * tan(30°) = 11.55.
  const float frustumHeight =
      cam->Orthographic()
          ? 2.0f * cam->OrthographicSize()
          : 2.0f * _planeDistance * std::tan(cam->FieldOfView() * 0.5f * Mathf::Deg2Rad);
  // World units per canvas unit; a zero pixel height falls back to 1 to avoid dividing by it.
  const float unit = (h > 0.0f ? frustumHeight / h : 1.0f) * _scaleFactor;
  t.SetPositionAndRotation(ct.Position() + ct.Forward() * _planeDistance, ct.Rotation());
  t.SetLocalScale({unit, unit, unit});
}

void Canvas::LayOut() {
  if (!IsRootCanvas()) return;
  if (RectTransform* rt = GetComponent<RectTransform>()) rt->ResolveTree();
}

Ray Canvas::ScreenPointToRay(Vector2 screen) const {
  if (Camera* cam = EventCamera()) return cam->ScreenPointToRay(screen);
  // Overlay canvases are placed in pixels, so the screen point serves directly as x and y.
  return Ray(Vector3(screen.x, screen.y, -10000.0f), Vector3::Forward);
}

Vector2 Canvas::WorldToScreenPoint(const Vector3& world) const {
  return RectTransformUtility::WorldToScreenPoint(EventCamera(), world);
}

void CanvasGroup::SetAlpha(float alpha) { _alpha = Mathf::Clamp01(alpha); }

namespace {
// Visits the enabled groups from the object itself up to the root until `visit` returns false. A
// group that ignores its parents is still visited before the walk ends; a disabled one is skipped
// along with that flag.
template <class F>
void ForGroups(const GameObject& object, F&& visit) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    for (CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      if (!visit(*g)) return;
      if (g->IgnoreParentGroups()) return;
    }
  }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
  float alpha = 1.0f;
  ForGroups(object, [&](const CanvasGroup& g) {
    // Alphas multiply: 0.5 inside 0.5 gives 0.25.
    alpha *= g.Alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::InteractableOf(const GameObject& object) {
  bool ok = true;
  ForGroups(object, [&](const CanvasGroup& g) {
    // The first group that says no decides, and with no group the answer stays true.
    ok = g.Interactable();
    return ok;
  });
  return ok;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& object) {
  bool ok = true;
  ForGroups(object, [&](const CanvasGroup& g) {
    ok = g.BlocksRaycasts();
    return ok;
  });
  return ok;
}

}  // namespace platform
