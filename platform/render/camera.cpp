/*
 * Keeps a list of active cameras and converts points between world, viewport and screen. The
 * conversions meet in camera space, where x is right, y is up and z is forward: world points are
 * brought in by undoing the transform's position and rotation, and ViewportToCamera goes the other
 * way. PixelRect ties viewport to pixels and also supplies the default aspect. Render marks one
 * camera as current while its OnPostRender handlers run.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"

namespace platform {

namespace {
// A function-local static is built on first use, so it exists whenever the first camera activates.
// The order is that of activation, which decides Main() when no camera is marked.
std::vector<Camera*>& ActiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
Camera* g_rendering = nullptr;
}  // namespace

// The render target is shared with the copy, while OnPostRender is left out, so handlers of the
// original are not called for the copy.
Camera::Camera(const Camera& other)
    : Component(other),
      _isMain(other._isMain),
      _orthographic(other._orthographic),
      _fieldOfView(other._fieldOfView),
      _orthographicSize(other._orthographicSize),
      _near(other._near),
      _far(other._far),
      _aspect(other._aspect),
      _depth(other._depth),
      _cullingMask(other._cullingMask),
      _rect(other._rect),
      _target(other._target) {}

Camera* Camera::Main() {
  auto& cams = ActiveCameras();
  for (Camera* c : cams) {
    if (c->_isMain) return c;
  }
  return cams.empty() ? nullptr : cams.front();
}

Camera* Camera::Rendering() { return g_rendering; }

Camera* Camera::Current() { return g_rendering ? g_rendering : Main(); }

void Camera::OnActivate() { ActiveCameras().push_back(this); }

void Camera::OnDeactivate() {
  std::erase(ActiveCameras(), this);
  // Without this, Current() would go on returning a camera that is no longer active.
  if (g_rendering == this) g_rendering = nullptr;
}

void Camera::SetFieldOfView(float degrees) {
  // Written as a negated test so that NaN is refused too.
  if (!(degrees > 0.0f)) {
    LogError("Camera: field of view ", degrees, " refused");
    return;
  }
  // At 180 degrees the tangent of the half angle has no finite value; 200 becomes 179.
  _fieldOfView = std::min(degrees, 179.0f);
}

Rect Camera::PixelRect() const {
  float w = 0.0f, h = 0.0f;
  if (_target) {
    w = static_cast<float>(_target->Width());
    h = static_cast<float>(_target->Height());
  } else {
    w = static_cast<float>(Device::Get().ScreenWidth());
    h = static_cast<float>(Device::Get().ScreenHeight());
  }
  // On a target 800 pixels wide, a rect with x 0.5 and width 0.5 gives x 400 and width 400.
  return {_rect.x * w, _rect.y * h, _rect.width * w, _rect.height * h};
}

int Camera::PixelWidth() const { return static_cast<int>(std::lround(PixelRect().width)); }
int Camera::PixelHeight() const { return static_cast<int>(std::lround(PixelRect().height)); }

float Camera::Aspect() const {
  if (_aspect > 0.0f) return _aspect;
  const Rect r = PixelRect();
  // An empty rect falls back to a square view instead of dividing by zero.
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  // Camera space looks down -z, as GPU conventions expect.
  const Transform& t = GetTransform();
  Matrix4x4 flip = Matrix4x4::Scale({1, 1, -1});
  // The unit scale keeps the object's own scale out of the view. The flip is applied last, so a
  // point 5 units ahead ends up at z = -5.
  return flip * Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  if (_orthographic) {
    const float h = _orthographicSize, w = h * aspect;
    return Matrix4x4::Ortho(-w, w, -h, h, _near, _far);
  }
  return Matrix4x4::Perspective(_fieldOfView, aspect, _near, _far);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Transform& t = GetTransform();
  const Vector3 local = Quaternion::Inverse(t.Rotation()) * (world - t.Position());
  const float aspect = Aspect();
  float halfH = 0.0f;
  if (_orthographic) {
    halfH = _orthographicSize;
  } else {
    // A point in the camera's own plane has no perspective projection, so it gets the view centre
    // instead of a division by nearly zero.
    if (std::fabs(local.z) < 1e-7f) return {0.5f, 0.5f, local.z};
    // Half the view height at the point's depth. At 60 degrees and z = 10 it is about 5.77, so a
    // point 2.89 above the axis gets y = 0.75. Behind the camera it turns negative and mirrors x
    // and y, so callers must check the sign of z.
    halfH = local.z * std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad);
  }
  const float halfW = halfH * aspect;
  return {local.x / halfW * 0.5f + 0.5f, local.y / halfH * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ViewportToCamera(const Vector3& viewport) const {
  const float aspect = Aspect();
  // In perspective the view shrinks to nothing at z = 0, so every viewport point there maps to the
  // camera's position; callers need to pass a real depth.
  const float halfH = _orthographic ? _orthographicSize
                                    : viewport.z * std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad);
  const float halfW = halfH * aspect;
  return {(viewport.x - 0.5f) * 2.0f * halfW, (viewport.y - 0.5f) * 2.0f * halfH, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * ViewportToCamera(viewport);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  const Rect r = PixelRect();
  // A rect without width or height divides by 1, which keeps the result finite.
  const float w = r.width > 0.0f ? r.width : 1.0f;
  const float h = r.height > 0.0f ? r.height : 1.0f;
  return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  const Rect r = PixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  const Transform& t = GetTransform();
  // The caller's z is ignored; the ray starts on the near plane.
  const Vector3 nearLocal = ViewportToCamera({viewport.x, viewport.y, _near});
  const Vector3 origin = t.Position() + t.Rotation() * nearLocal;
  Vector3 dir;
  if (_orthographic) {
    dir = t.Forward();
  } else {
    // The vector from the camera to the near-plane point is also the viewing direction, so
    // perspective needs a near distance other than zero.
    dir = t.Rotation() * nearLocal;
  }
  return Ray(origin, dir);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Render() {
  // Restoring in a destructor also covers a handler that throws, and lets a handler render another
  // camera and get this one back as current afterwards.
  struct Restore {
    Camera* previous;
    ~Restore() { g_rendering = previous; }
  } restore{g_rendering};
  g_rendering = this;
  OnPostRender.Raise(*this);
}

}  // namespace platform
