// Camera: perspective or orthographic projection between world, viewport and screen.
//
// Screen points are pixels of the camera's target (its render texture, else the device screen)
// with y up and the origin bottom left; viewport points are 0..1 over the camera's rect; the z
// of both is the distance in front of the camera along its forward axis. The camera looks along
// its transform's forward (+z). Main() is the active camera marked main, else the first active
// camera; Current() is the camera rendering now, else Main().
#pragma once

#include <memory>

#include "platform/events/event.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/ray.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/render/rect.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace platform {

class Camera : public Component {
  PLATFORM_COMPONENT(Camera)

 public:
  Camera() = default;
  Camera(const Camera& other);

  static Camera* Main();
  static Camera* Current();
  // The camera inside Render() now, or null.
  static Camera* Rendering();

  bool IsMain() const { return _isMain; }
  void SetIsMain(bool main) { _isMain = main; }

  bool Orthographic() const { return _orthographic; }
  void SetOrthographic(bool ortho) { _orthographic = ortho; }
  // Vertical field of view in degrees, kept within (0, 179].
  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees);
  // Half the vertical size of the view in world units.
  float OrthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size) { _orthographicSize = size; }
  float NearClipPlane() const { return _near; }
  void SetNearClipPlane(float d) { _near = d; }
  float FarClipPlane() const { return _far; }
  void SetFarClipPlane(float d) { _far = d; }
  // Normalised viewport rect on the target.
  const Rect& ViewportRect() const { return _rect; }
  void SetViewportRect(const Rect& rect) { _rect = rect; }
  float Depth() const { return _depth; }
  void SetDepth(float depth) { _depth = depth; }
  int CullingMask() const { return _cullingMask; }
  void SetCullingMask(int mask) { _cullingMask = mask; }

  // Width / height of the pixel rect unless set (ResetAspect goes back to that).
  float Aspect() const;
  void SetAspect(float aspect) { _aspect = aspect; }
  void ResetAspect() { _aspect = 0.0f; }

  const std::shared_ptr<RenderTexture>& TargetTexture() const { return _target; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }
  // The camera's rect in target pixels.
  Rect PixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;

  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // Ray from the near plane through the point (perspective: from the camera position's view).
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ScreenPointToRay(Vector2 screen) const {
    return ScreenPointToRay(Vector3(screen.x, screen.y, 0));
  }

  // Makes this the current (rendering) camera, raises OnPostRender, restores the previous; the
  // scene renderer calls it right after it drew this camera's picture.
  void Render();
  // Raised after the camera rendered (overlay drawing hooks in here).
  Event<Camera&> OnPostRender;

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  // Camera-space point (x right, y up, z forward) of a viewport point.
  Vector3 ViewportToCamera(const Vector3& viewport) const;

  bool _isMain = false;
  bool _orthographic = false;
  float _fieldOfView = 60.0f;
  float _orthographicSize = 5.0f;
  float _near = 0.3f;
  float _far = 1000.0f;
  float _aspect = 0.0f;
  float _depth = 0.0f;
  int _cullingMask = -1;
  Rect _rect{0.0f, 0.0f, 1.0f, 1.0f};
  std::shared_ptr<RenderTexture> _target;
};

}  // namespace platform
