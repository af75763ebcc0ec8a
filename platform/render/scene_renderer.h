// Scene renderer: draws the scene's cameras through a render backend, then the overlays.
//
// One frame: every active, enabled camera without a target texture, in depth order (ties in
// scene order), draws the active mesh renderers on its culling mask (opaque ones first, then
// transparent ones back to front), the live particles as camera-facing quads, and then, after
// raising its OnPostRender, the lines its listeners added and the live debug lines. Overlay
// passes (the UI canvases) follow in the order they were added, then the immediate-mode debug
// pass while it is running. Scratch storage is kept across frames.
#pragma once

#include <functional>
#include <vector>

#include "platform/math/color.h"
#include "platform/render/line_drawing.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_backend.h"

namespace platform {

class Camera;
class MeshRenderer;
class Material;
class MaterialPropertyBlock;

class SceneRenderer {
 public:
  using OverlayPass = std::function<void(IRenderBackend& backend, int width, int height)>;

  explicit SceneRenderer(IRenderBackend& backend) : _backend(backend) {}

  void AddOverlayPass(OverlayPass pass) { _overlays.push_back(std::move(pass)); }
  void SetClearColor(const Color& color) { _clear = color; }
  // The light of every view (direction the light travels, colours).
  void SetLight(const Vector3& direction, const Color& color, const Color& ambient);

  // Draws one frame into a width × height target.
  void RenderFrame(int width, int height);

  // A camera's view-projection for a target of that size (camera looks along +z).
  static Matrix4x4 ViewProjection(const Camera& camera, int width, int height);
  // The surface a material shows with a renderer's block over it (null material: white).
  static SurfaceParams ResolveSurface(const Material* material, const MaterialPropertyBlock& block);

  IRenderBackend& Backend() { return _backend; }

 private:
  void RenderCamera(Camera& camera, int width, int height);
  void CollectMeshes(const Camera& camera, const Vector3& eye);
  void DrawParticles(const Camera& camera, const Matrix4x4& viewProjection);
  void DrawLines(const Camera& camera, const ViewSetup& view, int width, int height);
  void DrawDebugGui(int width, int height);

  IRenderBackend& _backend;
  std::vector<OverlayPass> _overlays;
  Color _clear{0.16f, 0.17f, 0.2f, 1.0f};
  ViewSetup _light;
  std::vector<Camera*> _cameras;
  std::vector<MeshDraw> _opaque;
  std::vector<MeshDraw> _transparent;
  std::vector<ColorVertex> _vertices;
  std::vector<LineDrawing::Line> _lines;
  std::vector<Particle> _particles;
  std::int64_t _drawnPasses = 0;
};

}  // namespace platform
