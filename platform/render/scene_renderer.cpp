/*
 * Turns the scene into backend draw items, one camera after another, then adds overlays and the
 * debug GUI on top. For each camera the view is set first, then opaque meshes, particles,
 * transparent meshes and lines are sent in that order. Mesh lists, particles and vertices go
 * through member buffers that are cleared or refilled before each use, so a batch must be handed
 * to the backend before the next one is built.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/debug_gui_draw.h"
#include "platform/render/material.h"
#include "platform/render/material_property_block.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/particle_system.h"
#include "platform/render/shader.h"
#include "platform/render/text_mesher.h"
#include "platform/scene/game_object.h"

namespace platform {

namespace {

struct PropertyIds {
  int color = Shader::PropertyToID("_Color");
  int tint = Shader::PropertyToID("_TintColor");
  int transparency = Shader::PropertyToID("_Transparency");
  int grill = Shader::PropertyToID("_GrillPower");
  int fill = Shader::PropertyToID("_FillAmount");
  int wobbleX = Shader::PropertyToID("_WobbleX");
  int wobbleZ = Shader::PropertyToID("_WobbleZ");
};
const PropertyIds& Ids() {
  // Built on the first call and kept, so the property names are looked up once and not for each
  // surface.
  static const PropertyIds ids;
  return ids;
}

// Block value, else material value, else none.
bool ReadFloat(const Material* m, const MaterialPropertyBlock& b, int id, float& out) {
  // The block wins over the material. When neither has the value, out is left untouched, so
  // callers set their default beforehand.
  if (b.HasFloat(id)) {
    out = b.GetFloat(id);
    return true;
  }
  if (m && m->HasProperty(id)) {
    out = m->GetFloat(id);
    return true;
  }
  return false;
}
bool ReadColor(const Material* m, const MaterialPropertyBlock& b, int id, Color& out) {
  if (b.HasColor(id)) {
    out = b.GetColor(id);
    return true;
  }
  if (m && m->HasProperty(id)) {
    out = m->GetColor(id);
    return true;
  }
  return false;
}

bool OnMask(const Camera& camera, const GameObject& o) {
  // Layer 5 tests bit 32 of the mask.
  return (camera.CullingMask() & (1 << o.Layer())) != 0;
}

}  // namespace

void SceneRenderer::SetLight(const Vector3& direction, const Color& color, const Color& ambient) {
  _light.lightDirection = direction;
  _light.lightColor = color;
  _light.ambient = ambient;
}

Matrix4x4 SceneRenderer::ViewProjection(const Camera& camera, int width, int height) {
  const Transform& t = camera.GetTransform();
  // The scale is forced to one so that scaling the camera object does not distort the view.
  const Matrix4x4 view = Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One).Inverse();
  const Rect& r = camera.ViewportRect();
  const float w = r.width * static_cast<float>(width), h = r.height * static_cast<float>(height);
  // The aspect comes from the camera's own rect, not the whole target: half the width of 1920 ×
  // 1080 gives 960 / 1080, about 0.89. A rect without height falls back to 1 to avoid dividing by
  // zero.
  const float aspect = h > 0.0f ? w / h : 1.0f;
  Matrix4x4 projection;
  if (camera.Orthographic()) {
    const float hh = camera.OrthographicSize(), hw = hh * aspect;
    projection = Matrix4x4::Ortho(-hw, hw, -hh, hh, camera.NearClipPlane(), camera.FarClipPlane());
  } else {
    projection = Matrix4x4::Perspective(camera.FieldOfView(), aspect, camera.NearClipPlane(),
                                        camera.FarClipPlane());
  }
  return projection * view;
}

SurfaceParams SceneRenderer::ResolveSurface(const Material* m, const MaterialPropertyBlock& b) {
  const PropertyIds& ids = Ids();
  SurfaceParams s;
  Color c = Color::White;
  ReadColor(m, b, ids.color, c);
  if (Color tint; ReadColor(m, b, ids.tint, tint)) {
    c = Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
  }
  s.color = c;
  s.alpha = Mathf::Clamp01(c.a);
  // Transparency scales the colour's alpha: alpha 0.8 with transparency 0.25 gives 0.6. The result
  // goes into s.alpha only; s.color keeps its own alpha.
  if (float t = 0.0f; ReadFloat(m, b, ids.transparency, t)) s.alpha *= 1.0f - Mathf::Clamp01(t);
  ReadFloat(m, b, ids.grill, s.grillPower);
  s.grillPower = Mathf::Clamp01(s.grillPower);
  // True as soon as the property is found, even with a value of 0, so an empty liquid still counts
  // as a filled surface.
  s.hasFill = ReadFloat(m, b, ids.fill, s.fillAmount);
  ReadFloat(m, b, ids.wobbleX, s.wobbleX);
  ReadFloat(m, b, ids.wobbleZ, s.wobbleZ);
  return s;
}

void SceneRenderer::RenderFrame(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  _backend.BeginFrame(width, height, _clear);
  _cameras = GameObject::FindObjectsOfType<Camera>();
  // Cameras that have a target texture are left out of this frame, as are inactive ones.
  std::erase_if(_cameras, [](Camera* c) { return !c->IsActiveAndEnabled() || c->TargetTexture(); });
  // Lower depth draws first, so higher cameras land on top. The stable sort keeps equal depths in
  // the order they were found.
  std::stable_sort(_cameras.begin(), _cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
  for (Camera* camera : _cameras) RenderCamera(*camera, width, height);
  for (const OverlayPass& pass : _overlays) pass(_backend, width, height);
  DrawDebugGui(width, height);
  _backend.EndFrame();
}

void SceneRenderer::RenderCamera(Camera& camera, int width, int height) {
  // Starts from the stored light so that SetLight values reach each camera; the viewport, matrix
  // and eye are filled in below.
  ViewSetup view = _light;
  const Rect& r = camera.ViewportRect();
  view.viewportX = static_cast<int>(std::lround(r.x * static_cast<float>(width)));
  view.viewportY = static_cast<int>(std::lround(r.y * static_cast<float>(height)));
  // At least one pixel, even for a rect that rounds to nothing.
  view.viewportWidth =
      std::max(1, static_cast<int>(std::lround(r.width * static_cast<float>(width))));
  view.viewportHeight =
      std::max(1, static_cast<int>(std::lround(r.height * static_cast<float>(height))));
  view.viewProjection = ViewProjection(camera, width, height);
  view.eye = camera.GetTransform().Position();
  _backend.SetView(view);

  CollectMeshes(camera, camera.GetTransform().Position());
  // Near to far: hidden surfaces fail the depth test before they are shaded.
  std::stable_sort(_opaque.begin(), _opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
    return a.sortDistance < b.sortDistance;
  });
  _backend.DrawMeshes(_opaque);
  // Particles come after the opaque meshes so those can hide them by depth, and before the
  // transparent ones, which blend over them.
  DrawParticles(camera, view.viewProjection);
  // Far to near, because blending needs what lies behind to be drawn already.
  std::sort(_transparent.begin(), _transparent.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.sortDistance > b.sortDistance; });
  _backend.DrawMeshes(_transparent);

  camera.Render();  // OnPostRender: listeners add their lines now
  DrawLines(camera, view, width, height);
}

void SceneRenderer::CollectMeshes(const Camera& camera, const Vector3& eye) {
  _opaque.clear();
  _transparent.clear();
  for (MeshRenderer* renderer : GameObject::FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->IsActiveAndEnabled()) continue;
    if (renderer->GetShadowCastingMode() == ShadowCastingMode::kShadowsOnly) continue;
    const GameObject& o = renderer->GetGameObject();
    if (!OnMask(camera, o)) continue;
    const MeshFilter* filter = o.GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh() || filter->SharedMesh()->VertexCount() == 0) continue;
    const std::shared_ptr<Mesh>& mesh = filter->SharedMesh();
    const MaterialPropertyBlock& block = renderer->PropertyBlock();
    const auto& materials = renderer->SharedMaterials();
    const Transform& t = o.GetTransform();
    const Matrix4x4 model = t.LocalToWorldMatrix();
    const Vector3 origin = t.Position();
    for (int sub = 0; sub < mesh->SubMeshCount(); ++sub) {
      if (mesh->GetIndices(sub).empty()) continue;
      // Sub-meshes past the material list draw with the last material.
      const Material* material =
          materials.empty()
              ? nullptr
              : materials[std::min(static_cast<std::size_t>(sub), materials.size() - 1)].get();
      // The distance is squared, which sorts the same and saves a root. It is measured to the
      // bounds centre, so all sub-meshes of one renderer share it, while origin stays the object's
      // position for the fill level.
      MeshDraw draw{mesh,
                    sub,
                    model,
                    origin,
                    ResolveSurface(material, block),
                    Vector3::SqrDistance(eye, renderer->GetBounds().center)};
      // A surface with a fill level goes to the blended list even at full alpha.
      if (draw.surface.Transparent() || draw.surface.hasFill) {
        _transparent.push_back(std::move(draw));
      } else {
        _opaque.push_back(std::move(draw));
      }
    }
  }
}

void SceneRenderer::DrawParticles(const Camera& camera, const Matrix4x4& viewProjection) {
  _vertices.clear();
  const Quaternion rotation = camera.GetTransform().Rotation();
  // The camera's right and up axes span each quad, so particles face the view whatever way their
  // system is turned.
  const Vector3 right = rotation * Vector3::Right;
  const Vector3 up = rotation * Vector3::Up;
  std::vector<Particle>& particles = _particles;
  for (ParticleSystem* system : GameObject::FindObjectsOfType<ParticleSystem>()) {
    if (!system->IsActiveAndEnabled() || system->ParticleCount() == 0) continue;
    if (!OnMask(camera, system->GetGameObject())) continue;
    system->GetParticles(particles);
    for (const Particle& p : particles) {
      const float life = p.startLifetime > 0.0f ? p.remainingLifetime / p.startLifetime : 1.0f;
      Color32 c = p.startColor;
      // Full alpha during the first half of life, then a linear fade. With a quarter of its life
      // left, a particle of alpha 200 is drawn at 100.
      c.a = static_cast<std::uint8_t>(std::lround(c.a * Mathf::Clamp01(life * 2.0f)));
      const float half = p.startSize * 0.5f;
      const Vector3 a = p.position - right * half - up * half;
      const Vector3 b = p.position + right * half - up * half;
      const Vector3 cc = p.position + right * half + up * half;
      const Vector3 d = p.position - right * half + up * half;
      // Two triangles sharing the diagonal from a to cc.
      for (const Vector3& v : {a, b, cc, a, cc, d}) _vertices.push_back({v.x, v.y, v.z, c});
    }
  }
  // Particles of all systems go out in one batch, tested against the depth of the opaque meshes.
  if (!_vertices.empty()) {
    _backend.DrawPrimitives(PrimitiveKind::kTriangles, _vertices, viewProjection, {}, true);
  }
}

void SceneRenderer::DrawLines(const Camera& camera, const ViewSetup& view, int width, int height) {
  (void)camera;
  LineDrawing::TakeCameraLines(_lines);
  _vertices.clear();
  // World lines (the camera's and the debug lines) through the view.
  auto add = [this](const LineDrawing::Line& l, Vector3 a, Vector3 b) {
    const Color32 c(l.color);
    _vertices.push_back({a.x, a.y, a.z, c});
    _vertices.push_back({b.x, b.y, b.z, c});
  };
  for (const auto& l : _lines) {
    if (!l.viewport) add(l, l.from, l.to);
  }
  // Debug lines are added for each camera, so they show in every view.
  for (const auto& l : LineDrawing::DebugLines()) add(l, l.from, l.to);
  if (!_vertices.empty()) {
    _backend.DrawPrimitives(PrimitiveKind::kLines, _vertices, view.viewProjection, {}, true);
  }
  // Viewport lines: an orthographic overlay over the camera's rect.
  _vertices.clear();
  const float vx = static_cast<float>(view.viewportX), vy = static_cast<float>(view.viewportY);
  const float vw = static_cast<float>(view.viewportWidth);
  const float vh = static_cast<float>(view.viewportHeight);
  for (const auto& l : _lines) {
    if (!l.viewport) continue;
    // Viewport positions run from 0 to 1 across the camera's rect: with vx = 100 and vw = 400, an
    // x of 0.5 lands on pixel 300.
    add(l, {vx + l.from.x * vw, vy + l.from.y * vh, 0.0f},
        {vx + l.to.x * vw, vy + l.to.y * vh, 0.0f});
  }
  if (!_vertices.empty()) {
    // Clipping keeps lines that leave the 0 to 1 range out of neighbouring cameras' areas, since
    // the projection covers the whole target.
    const ScissorRect clip{true, view.viewportX, view.viewportY, view.viewportWidth,
                           view.viewportHeight};
    _backend.DrawPrimitives(PrimitiveKind::kLines, _vertices, ScreenProjection(width, height), clip,
                            false);
  }
}

void SceneRenderer::DrawDebugGui(int width, int height) {
  const std::int64_t passes = DebugGuiDraw::PassCount();
  // Draws only when the pass count has changed since the last frame; otherwise the last pass is
  // stale and its controls would stay on screen.
  const bool running = passes != _drawnPasses;
  _drawnPasses = passes;
  if (!running || DebugGuiDraw::LastPass().empty()) return;
  _vertices.clear();
  for (const DebugGuiDraw::Control& control : DebugGuiDraw::LastPass()) {
    const Rect& r = control.rect;
    const Color32 back = control.button ? Color32(60, 60, 70, 220) : Color32(0, 0, 0, 150);
    const ColorVertex a{r.x, r.y, 0, back}, b{r.x + r.width, r.y, 0, back},
        c{r.x + r.width, r.y + r.height, 0, back}, d{r.x, r.y + r.height, 0, back};
    for (const ColorVertex& v : {a, b, c, a, c, d}) _vertices.push_back(v);
    const float size = r.height * 0.5f;
    // Appended after its box in the same batch, so the text blends over it. A control 20 pixels
    // high gets size 10 text, placed 5 pixels in and 15 up from the rect's origin.
    TextMesher::Append(control.text, {r.x + r.height * 0.25f, r.y + r.height * 0.75f}, size,
                       Color::White, _vertices);
  }
  _backend.DrawPrimitives(PrimitiveKind::kTriangles, _vertices, ScreenProjection(width, height), {},
                          false);
}

Matrix4x4 ScreenProjection(int width, int height) {
  // One unit is one pixel. Sizes below 1 are raised to keep the projection from collapsing, and
  // the depth range of -1 to 1 contains the z = 0 that screen items use.
  return Matrix4x4::Ortho(0.0f, static_cast<float>(std::max(width, 1)), 0.0f,
                          static_cast<float>(std::max(height, 1)), -1.0f, 1.0f);
}

}  // namespace platform
