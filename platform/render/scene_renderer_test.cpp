/*
 * Builds small scenes, renders them through SceneRenderer into a RecordingBackend and checks what
 * that backend received. Objects made through the fixture's helpers live in the engine's scene, so
 * a frame finds them without being told of them; the tests then read the recorded views for mesh
 * draws and the recorded primitives for lines, particles and debug boxes. The static surface and
 * projection helpers are called directly, with no frame drawn. The text mesher is tested at the
 * end without engine or backend.
 */
#include "platform/render/scene_renderer.h"

#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/debug_gui_draw.h"
#include "platform/render/line_drawing.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/particle_system.h"
#include "platform/render/recording_backend.h"
#include "platform/render/text_mesher.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

namespace platform {
namespace {

// Makes a new mesh on each call, so a mesh pointer found in a recorded draw identifies the one
// renderer it came from.
std::shared_ptr<Mesh> Triangle() {
  auto mesh = Mesh::Create("triangle");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->SetIndices({0, 1, 2});
  return mesh;
}

// The renderer keeps a reference to the backend, so _backend must stay declared before _renderer:
// it is then built first and destroyed last.
class SceneRendererTest : public EngineFixture {
 protected:
  // The default position is ten units behind the origin; as cameras look along +z, objects placed
  // around the origin are in front of it.
  Camera* MakeCamera(const char* name, float depth, Vector3 at = {0, 0, -10}) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetPosition(at);
    auto* camera = o->AddComponent<Camera>();
    camera->SetDepth(depth);
    return camera;
  }
  // Without a mesh argument the object gets its own triangle. The material is created per call
  // too, so a colour with alpha below 1 makes just this one renderer transparent.
  MeshRenderer* MakeMesh(const char* name, Vector3 at, Color color = Color::White,
                         std::shared_ptr<Mesh> mesh = nullptr) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetPosition(at);
    o->AddComponent<MeshFilter>()->SetSharedMesh(mesh ? mesh : Triangle());
    auto* renderer = o->AddComponent<MeshRenderer>();
    auto material = Material::Create("Standard");
    material->SetMainColor(color);
    renderer->SetSharedMaterial(material);
    return renderer;
  }
  // The expected pixel positions of the viewport lines below are worked out from this 540 × 960
  // size.
  void Render() { _renderer.RenderFrame(540, 960); }

  RecordingBackend _backend;
  SceneRenderer _renderer{_backend};
};

TEST_F(SceneRendererTest, SurfacesReadTheirPropertiesByNameWithTheBlockOverTheMaterial) {
  auto material = Material::Create("Standard");
  material->SetColor("_Color", Color(1.0f, 0.5f, 0.2f, 1.0f));
  material->SetFloat("_GrillPower", 0.25f);
  struct Case {
    const char* why;
    std::function<void(MaterialPropertyBlock&)> block;
    Color color;
    float alpha, grill;
    bool fill;
  };
  // The material is the same throughout and only the block differs. The tint case multiplies per
  // channel: (1, 0.5, 0.2) by (0.5, 1, 0) gives (0.5, 0.5, 0). Transparency is subtracted from
  // alpha: 1 - 0.75 = 0.25. The fill amount is negative on purpose of the check: setting the
  // property is what turns the fill on, not a positive value.
  const Case cases[] = {
      {"material values alone",
       [](MaterialPropertyBlock&) {},
       {1.0f, 0.5f, 0.2f},
       1.0f,
       0.25f,
       false},
      {"the block's grill power wins, clamped",
       [](MaterialPropertyBlock& b) { b.SetFloat("_GrillPower", 3.0f); },
       {1.0f, 0.5f, 0.2f},
       1.0f,
       1.0f,
       false},
      {"a tint multiplies the colour",
       [](MaterialPropertyBlock& b) { b.SetColor("_TintColor", Color(0.5f, 1.0f, 0.0f, 1.0f)); },
       {0.5f, 0.5f, 0.0f},
       1.0f,
       0.25f,
       false},
      {"transparency takes alpha away",
       [](MaterialPropertyBlock& b) { b.SetFloat("_Transparency", 0.75f); },
       {1.0f, 0.5f, 0.2f},
       0.25f,
       0.25f,
       false},
      {"a fill amount makes a liquid level",
       [](MaterialPropertyBlock& b) { b.SetFloat("_FillAmount", -0.3f); },
       {1.0f, 0.5f, 0.2f},
       1.0f,
       0.25f,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh block for each case keeps one case's overrides out of the next.
    MaterialPropertyBlock block;
    c.block(block);
    const SurfaceParams s = SceneRenderer::ResolveSurface(material.get(), block);
    EXPECT_NEAR(s.color.r, c.color.r, 1e-5f);
    EXPECT_NEAR(s.color.g, c.color.g, 1e-5f);
    EXPECT_NEAR(s.color.b, c.color.b, 1e-5f);
    EXPECT_NEAR(s.alpha, c.alpha, 1e-5f);
    EXPECT_NEAR(s.grillPower, c.grill, 1e-5f);
    EXPECT_EQ(s.hasFill, c.fill);
  }
  // No material at all draws white.
  const SurfaceParams none = SceneRenderer::ResolveSurface(nullptr, MaterialPropertyBlock());
  EXPECT_EQ(none.color, Color::White);
}

TEST_F(SceneRendererTest, ViewProjectionAgreesWithTheCamerasOwnViewportMaths) {
  Camera* camera = MakeCamera("camera", 0, {1, 2, -10});
  camera->GetTransform().SetRotation(Quaternion::Euler(20, -15, 0));
  // WorldToViewportPoint takes no target size, so the device screen is set to the same 540 × 960
  // that ViewProjection is given; the two must share an aspect ratio to agree.
  Device::Get().SetScreenSize(540, 960);
  for (bool ortho : {false, true}) {
    camera->SetOrthographic(ortho);
    const Matrix4x4 vp = SceneRenderer::ViewProjection(*camera, 540, 960);
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(2, -1, 3), Vector3(-1, 3, 8)}) {
      const Vector4 clip = vp * Vector4(p.x, p.y, p.z, 1.0f);
      const Vector3 viewport = camera->WorldToViewportPoint(p);
      // After the divide by w the visible range is -1 to 1, while viewport points run from 0 to 1,
      // hence the half and the offset: 0 lands on 0.5, the middle of the view.
      EXPECT_NEAR((clip.x / clip.w) * 0.5f + 0.5f, viewport.x, 1e-4f) << ortho;
      EXPECT_NEAR((clip.y / clip.w) * 0.5f + 0.5f, viewport.y, 1e-4f) << ortho;
      EXPECT_GT(clip.z / clip.w, -1.0f);  // in front of the near plane
      EXPECT_LT(clip.z / clip.w, 1.0f);
    }
  }
}

TEST_F(SceneRendererTest, CamerasDrawInDepthOrderWhatTheirCullingMaskShows) {
  // The camera with the higher depth is created first, so the order of the views can come only
  // from sorting by depth, not from scene order.
  Camera* top = MakeCamera("top", 5);
  Camera* main = MakeCamera("main", -1);
  // The mask has one bit per layer: 1 << 3 shows layer 3 and hides the board, which stays on its
  // default layer.
  top->SetCullingMask(1 << 3);
  MakeMesh("board", {0, 0, 0});
  MeshRenderer* ui3d = MakeMesh("layer3", {0, 0, 0});
  ui3d->GetGameObject().SetLayer(3);
  // If disabled renderers were drawn, the main camera would record three meshes instead of two.
  MeshRenderer* off = MakeMesh("off", {0, 0, 0});
  off->SetEnabled(false);
  MakeCamera("targeted", 0)->SetTargetTexture(RenderTexture::Create(64, 64));
  Render();
  ASSERT_EQ(_backend.views.size(), 2u) << "the camera with a target texture is not on screen";
  EXPECT_EQ(_backend.views[0].meshes.size(), 2u) << "the main camera sees layers 0 and 3";
  ASSERT_EQ(_backend.views[1].meshes.size(), 1u);
  EXPECT_EQ(_backend.views[1].meshes[0].mesh, ui3d->GetComponent<MeshFilter>()->SharedMesh());
  (void)main;
}

TEST_F(SceneRendererTest, TransparentSurfacesDrawAfterOpaqueOnesFromBackToFront) {
  MakeCamera("camera", 0, {0, 0, -10});
  // The near glass is created before the far one, so drawing in scene order would fail here. From
  // the camera at z = -10 the distances are 5 for the near glass, 15 for the far one and 10 for
  // the board.
  MakeMesh("near glass", {0, 0, -5}, Color(1, 1, 1, 0.5f));
  MakeMesh("far glass", {0, 0, 5}, Color(1, 1, 1, 0.5f));
  MakeMesh("board", {0, 0, 0});
  Render();
  ASSERT_EQ(_backend.views.size(), 1u);
  const auto& meshes = _backend.views[0].meshes;
  ASSERT_EQ(meshes.size(), 3u);
  EXPECT_FALSE(meshes[0].surface.Transparent());
  // With the camera looking along +z a larger z is farther away, so z = 5 must come before z = -5.
  EXPECT_GT(meshes[1].origin.z, meshes[2].origin.z) << "far before near";
}

TEST_F(SceneRendererTest, EveryRendererAndSubMeshIsOneDrawWhateverItsTriangles) {
  MakeCamera("camera", 0);
  auto big = Mesh::Create("big");
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
  for (std::uint32_t i = 0; i < 3000; ++i) {
    vertices.push_back({static_cast<float>(i % 7), static_cast<float>(i % 5), 0});
    indices.push_back(i);
  }
  big->SetVertices(vertices);
  big->SetSubMeshCount(2);
  // Each half holds 1500 indices, that is 500 triangles. Ten renderers with two submeshes each
  // must give 20 draws, with neither merging of the shared mesh nor splitting by size.
  big->SetIndices({indices.begin(), indices.begin() + 1500}, 0);
  big->SetIndices({indices.begin() + 1500, indices.end()}, 1);
  for (int i = 0; i < 10; ++i) MakeMesh("piece", {0, 0, 0}, Color::White, big);
  Render();
  ASSERT_EQ(_backend.views.size(), 1u);
  EXPECT_EQ(_backend.views[0].meshes.size(), 20u);
}

TEST_F(SceneRendererTest, PostRenderLinesFollowTheirCameraAndViewportLinesCoverItsRect) {
  Camera* camera = MakeCamera("camera", 0);
  // The rectangle is the right half of the target at full height, so it starts at x = 0.5 * 540 =
  // 270 and ends at 540.
  camera->SetViewportRect({0.5f, 0.0f, 0.5f, 1.0f});
  LineDrawing::WorldLine({0, 0, 0}, {1, 1, 1}, Color::Red);  // nobody renders: ignored
  camera->OnPostRender.Add([](Camera& c) {
    EXPECT_EQ(Camera::Rendering(), &c);
    LineDrawing::ViewportLine({0, 0}, {1, 1}, Color::Black);
    LineDrawing::WorldLine({0, 0, 0}, {0, 1, 0}, Color::Green);
  });
  // The line lives for 5 seconds, so it is in the first frame and gone after the 6 seconds run
  // further down.
  LineDrawing::DebugLine({0, 0, 0}, {1, 0, 0}, Color::Yellow, 5.0f);
  Render();
  ASSERT_EQ(_backend.primitives.size(), 2u);
  const auto& world = _backend.primitives[0];
  EXPECT_EQ(world.kind, PrimitiveKind::kLines);
  // Two lines with two end points each make 4 vertices; the line added before the frame would make
  // it 6.
  EXPECT_EQ(world.vertices.size(), 4u) << "the camera's world line and the debug line";
  const auto& overlay = _backend.primitives[1];
  ASSERT_EQ(overlay.vertices.size(), 2u);
  EXPECT_FALSE(overlay.depthTest);
  // Viewport (0, 0) to (1, 1) is mapped into the camera's rectangle, not the whole target: x goes
  // from 270 to 540 and the top is at y = 960.
  EXPECT_FLOAT_EQ(overlay.vertices[0].x, 270.0f);
  EXPECT_FLOAT_EQ(overlay.vertices[1].x, 540.0f);
  EXPECT_FLOAT_EQ(overlay.vertices[1].y, 960.0f);
  EXPECT_TRUE(overlay.scissor.active);

  // Next frame: the post-render lines come again, the debug line until its time runs out.
  GetEngine().RunFor(6.0f);
  Render();
  ASSERT_EQ(_backend.primitives.size(), 2u);
  // Just the listener's world line is left, as its two end points; the listener runs again in each
  // frame.
  EXPECT_EQ(_backend.primitives[0].vertices.size(), 2u);
}

TEST_F(SceneRendererTest, LiveParticlesAreOneBatchOfCameraFacingQuads) {
  MakeCamera("camera", 0);
  GameObject* o = GameObject::Create("sparks");
  auto* sparks = o->AddComponent<ParticleSystem>();
  // With no emission over time, Emit is the sole source of particles, so the count is exactly 5.
  sparks->rateOverTime = 0;
  // An equal minimum and maximum take the randomness out of the size, which lets the width be
  // checked exactly.
  sparks->startSizeMin = sparks->startSizeMax = 2.0f;
  sparks->Emit(5);
  Render();
  ASSERT_EQ(_backend.primitives.size(), 1u);
  const auto& quads = _backend.primitives[0];
  EXPECT_TRUE(quads.depthTest);
  // Five quads of two triangles each: 5 * 6 = 30 vertices.
  ASSERT_EQ(quads.vertices.size(), 30u);
  // The camera looks along +z: a quad spans x and y, 2 units wide.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  // The first six vertices are the first particle's quad; its extent does not depend on where the
  // particle is.
  for (int i = 0; i < 6; ++i) {
    minX = std::min(minX, quads.vertices[i].x), maxX = std::max(maxX, quads.vertices[i].x);
    minZ = std::min(minZ, quads.vertices[i].z), maxZ = std::max(maxZ, quads.vertices[i].z);
  }
  EXPECT_NEAR(maxX - minX, 2.0f, 1e-4f);
  EXPECT_NEAR(maxZ - minZ, 0.0f, 1e-4f);
}

TEST_F(SceneRendererTest, TheDebugPassShowsOnlyWhilePassesKeepComing) {
  DebugGuiDraw::BeginPass();
  DebugGuiDraw::Label("fps 60");
  // Nothing has been pressed yet, so the button is drawn but reports no click.
  EXPECT_FALSE(DebugGuiDraw::Button("Next level"));
  DebugGuiDraw::EndPass();
  Render();
  ASSERT_EQ(_backend.primitives.size(), 1u);
  // Two boxes alone take 2 * 6 = 12 vertices, so a larger count proves that text was drawn as
  // well.
  EXPECT_GT(_backend.primitives[0].vertices.size(), 12u) << "two boxes and their texts";
  Render();
  EXPECT_TRUE(_backend.primitives.empty()) << "no pass this frame";

  // A press on a button's rectangle is its click in the next pass.
  const Rect button = DebugGuiDraw::LastPass().at(1).rect;
  Input::PointerDown(0, button.Center());
  Input::Update();
  DebugGuiDraw::BeginPass();
  // The label is repeated so that the button lands on the same rectangle as in the pass the press
  // was aimed at.
  DebugGuiDraw::Label("fps 60");
  EXPECT_TRUE(DebugGuiDraw::Button("Next level"));
  DebugGuiDraw::EndPass();
}

TEST(TextMesherTest, PrintableTextMakesTrianglesThatGrowWithItsLength) {
  std::vector<ColorVertex> out;
  // The output vector is shared by the calls and keeps growing; the return value counts the
  // vertices of one call only.
  const int one = TextMesher::Append("A", {0, 100}, 14.0f, Color::White, out);
  const int two = TextMesher::Append("AA", {0, 100}, 14.0f, Color::White, out);
  EXPECT_GT(one, 0);
  // Each stroke is a quad sent as two triangles, so counts are multiples of 6.
  EXPECT_EQ(one % 6, 0);
  EXPECT_EQ(two, 2 * one);
  for (const ColorVertex& v : out) EXPECT_LE(v.y, 100.0f) << "drawn below its top edge";
  EXPECT_GT(TextMesher::Measure("WIDE TEXT", 14.0f).x, TextMesher::Measure("WIDE", 14.0f).x);
  // Bytes outside printable ASCII draw as '?', never past the buffer.
  EXPECT_EQ(TextMesher::Append("\x01\xff", {0, 0}, 14.0f, Color::White, out),
            TextMesher::Append("??", {0, 0}, 14.0f, Color::White, out));
  EXPECT_EQ(TextMesher::Append("", {0, 0}, 14.0f, Color::White, out), 0);
  // A word draws every stroke of its letters, however many strokes they have.
  int letters = 0;
  for (const char* letter : {"W", "X", "M", "8", "#", "@", "T"}) {
    letters += TextMesher::Append(letter, {0, 0}, 14.0f, Color::White, out);
  }
  // The whole word must cost as much as its letters drawn one by one; a buffer too small for dense
  // letters would lose strokes and give less.
  EXPECT_EQ(TextMesher::Append("WXM8#@T", {0, 0}, 14.0f, Color::White, out), letters);
}

}  // namespace
}  // namespace platform
