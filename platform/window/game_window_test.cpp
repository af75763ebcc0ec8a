// The window, its input and the OpenGL backend on a real display (CTest runs this suite under
// xvfb-run; without a display every test skips).
#include "platform/window/game_window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/game_view.h"

namespace platform {
namespace {

// Looks at DISPLAY only, so a session with nothing but Wayland skips the fixture's tests.
bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// A unit cube centred on the origin (24 vertices, outward normals, front faces clockwise as
// seen from outside, the way the content winds them).
std::shared_ptr<Mesh> Cube() {
  // Builds two faces per axis with four vertices of their own, since corners shared between faces
  // could not hold separate normals. That gives 6 x 4 = 24 vertices and 6 x 6 = 36 indices.
  auto mesh = Mesh::Create("cube");
  std::vector<Vector3> v, n;
  std::vector<std::uint32_t> idx;
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    for (float s : {-1.0f, 1.0f}) {
      const Vector3 normal = axes[a] * s;
      // The next two axes in cyclic order span the face, so u x w points along the positive axis
      // whatever the sign of s.
      const Vector3 u = axes[(a + 1) % 3] * 0.5f, w = axes[(a + 2) % 3] * 0.5f;
      const Vector3 c = normal * 0.5f;
      const auto base = static_cast<std::uint32_t>(v.size());
      for (const Vector3& p : {c - u - w, c + u - w, c + u + w, c - u + w}) {
        v.push_back(p);
        n.push_back(normal);
      }
      // Because u and w do not flip with s, the face on the negative side needs the opposite
      // vertex order to keep its front outwards.
      const std::uint32_t order[2][6] = {{0, 2, 1, 0, 3, 2}, {0, 1, 2, 0, 2, 3}};
      for (std::uint32_t i : order[s > 0.0f ? 1 : 0]) idx.push_back(base + i);
    }
  }
  mesh->SetVertices(v);
  mesh->SetNormals(n);
  mesh->SetIndices(idx);
  return mesh;
}

// Opens a real 200 x 300 view for each test, with vsync off so that frames do not wait for the
// display. The black clear colour lets the tests tell an empty pixel by its near-zero sum.
class GameWindowTest : public EngineFixture {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no display (CTest runs this under xvfb-run)";
    WindowSettings settings;
    settings.width = 200;
    settings.height = 300;
    settings.vsync = false;
    std::string error;
    _view = GameView::Open(settings, error);
    ASSERT_TRUE(_view) << error;
    _view->Scene().SetClearColor(Color::Black);
  }
  // GoogleTest runs this after a skipped SetUp too, when _view is still null. The view goes before
  // the base fixture tears down the engine.
  void TearDown() override {
    _view.reset();
    EngineFixture::TearDown();
  }

  // Stands 3 units in front of the origin, so a cube left at the origin lands in the middle of the
  // screen.
  Camera* MakeCamera() {
    GameObject* o = GameObject::Create("camera");
    o->GetTransform().SetPosition({0, 0, -3});
    return o->AddComponent<Camera>();
  }
  // Without a mesh the cube gets one of its own, which only its MeshFilter is given; passing a
  // mesh lets several renderers share it.
  MeshRenderer* MakeCube(const Color& color, std::shared_ptr<Mesh> mesh = nullptr) {
    GameObject* o = GameObject::Create("cube");
    o->AddComponent<MeshFilter>()->SetSharedMesh(mesh ? mesh : Cube());
    auto* renderer = o->AddComponent<MeshRenderer>();
    auto material = Material::Create("Standard");
    material->SetMainColor(color);
    renderer->SetSharedMaterial(material);
    return renderer;
  }
  // Pixel (RGBA) at screen point (y up) of the last frame.
  std::array<int, 4> Pixel(int x, int y) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(_view->Backend().ReadPixels(rgba, w, h));
    // The rows come top first while y counts from the bottom. In a 200 x 300 frame, (0, 0) is in
    // row 299 and starts at byte 299 * 200 * 4 = 239200.
    const std::size_t at = (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
  }

  std::unique_ptr<GameView> _view;
};

// The vertex shader is valid and the fragment shader uses an undeclared name, so the error must
// name the fragment stage and quote the driver's log, which mentions that name.
TEST_F(GameWindowTest, AFailedShaderCompileCarriesTheDriversMessage) {
  std::string error;
  const unsigned program = _view->Backend().BuildProgram(
      "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n",
      "#version 330 core\nout vec4 c;\nvoid main() { c = undefined_thing; }\n", error);
  EXPECT_EQ(program, 0u);
  EXPECT_NE(error.find("fragment shader failed to compile: "), std::string::npos) << error;
  EXPECT_NE(error.find("undefined_thing"), std::string::npos) << "the driver's own log: " << error;
}

// Width and Height give the drawable size, so this expects a display that does not scale windows.
// The Device values show that Open passed the size on before any event was pumped.
TEST_F(GameWindowTest, TheWindowIsTheScreenTheGameSees) {
  EXPECT_EQ(_view->Window().Width(), 200);
  EXPECT_EQ(_view->Window().Height(), 300);
  EXPECT_EQ(Device::Get().ScreenWidth(), 200);
  EXPECT_EQ(Device::Get().ScreenHeight(), 300);
}

// Checks the picture by sampling pixels, with loose limits because lighting and drivers shift the
// exact colours. The cube's pixels are compared with each other across renders, so the camera and
// the cube must stay put.
TEST_F(GameWindowTest, LitMeshesAndTheUiLandWhereTheSceneSays) {
  MakeCamera();
  MeshRenderer* cube = MakeCube(Color(0.9f, 0.1f, 0.1f, 1.0f));
  // A green UI square in the bottom-left corner, 40 x 40 pixels.
  GameObject* canvasObject = GameObject::Create("canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>();
  CanvasRenderer::FitCanvasScale(200, 300);
  GameObject* square = GameObject::Create("square", &canvasObject->GetTransform());
  auto* rect = square->AddComponent<RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0, 0});
  // Sizes are in canvas units, so the 40 pixels are divided by the pixels per unit; a scale of 0.5
  // would need 80 units.
  const float units = 40.0f / CanvasRenderer::ScaleFor(200, 300);
  rect->SetSizeDelta({units, units});
  rect->SetAnchoredPosition({0, 0});
  square->AddComponent<Image>()->SetColor(Color::Green);
  // One engine frame runs before the first render, after the whole scene has been set up.
  RunFrames(1);
  _view->Render();
  const auto centre = Pixel(100, 150);
  EXPECT_GT(centre[0], 60) << "the red cube faces the camera";
  EXPECT_LT(centre[1], 40);
  const auto corner = Pixel(199, 299);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 10) << "the clear colour around it";
  const auto ui = Pixel(0, 0);  // the square sits in the corner whatever the layout
  EXPECT_GT(ui[1], 200);
  EXPECT_LT(ui[0], 40);

  // Browning darkens the same surface; a fill level below the middle empties the top.
  MaterialPropertyBlock block;
  block.SetFloat("_GrillPower", 1.0f);
  cube->SetPropertyBlock(block);
  _view->Render();
  // Compared with the first render and not with a fixed value, since only the darkening matters
  // here.
  EXPECT_LT(Pixel(100, 150)[0], centre[0] - 20);
  // A fresh block replaces the browning one, so _GrillPower is not carried into this render.
  MaterialPropertyBlock liquid;
  liquid.SetFloat("_FillAmount", 0.2f);  // the level 0.2 below the object's origin
  cube->SetPropertyBlock(liquid);
  _view->Render();
  // The object's origin is at screen y 150. The level lies below it, so y 160 must be empty, while
  // y 110 is far enough down to be in the liquid.
  const auto top = Pixel(100, 160), bottom = Pixel(100, 110);
  EXPECT_LT(top[0] + top[1] + top[2], 10) << "above the level: nothing";
  EXPECT_GT(bottom[0], 60) << "below the level: the liquid";
}

// Four renderers use two meshes: three share one and the last has its own. The first render
// therefore uploads 2 meshes but makes 4 draw calls.
TEST_F(GameWindowTest, MeshesUploadOnceAndAgainOnlyWhenTheyChange) {
  MakeCamera();
  auto shared = Cube();
  for (int i = 0; i < 3; ++i) MakeCube(Color::White, shared);
  MeshRenderer* own = MakeCube(Color::White);
  _view->Render();
  EXPECT_EQ(_view->Backend().Stats().meshUploads, 2);
  EXPECT_EQ(_view->Backend().Stats().drawCalls, 4) << "one per renderer";
  _view->Render();
  // The upload count covers a single render, so with nothing changed it is back to 0.
  EXPECT_EQ(_view->Backend().Stats().meshUploads, 0);
  // Setting the vertices marks the mesh as changed even with equal data, so exactly this one is
  // uploaded again and the cache still holds 2.
  shared->SetVertices(shared->Vertices());  // a change, same data
  _view->Render();
  EXPECT_EQ(_view->Backend().Stats().meshUploads, 1);
  EXPECT_EQ(_view->Backend().Stats().cachedMeshes, 2);
  // The test keeps no reference to this cube's own mesh, so it can go with its object. A frame
  // runs before the render that checks the cache.
  Destroy(&own->GetGameObject());
  RunFrames(1);
  _view->Render();
  EXPECT_EQ(_view->Backend().Stats().cachedMeshes, 1) << "a gone mesh leaves the GPU";
}

// Puts an event in SDL's queue as if the user had caused it. Types other than motion, key down and
// quit are filled in as left button events. The window id comes from the current GL context, so a
// view must be open.
void Push(Uint32 type, int x, int y, SDL_Keycode key = 0) {
  SDL_Event e{};
  e.type = type;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  const Uint32 id = window ? SDL_GetWindowID(window) : 0;
  if (type == SDL_MOUSEMOTION) {
    // SDL_Event is a union, so clearing motion also clears the type, which is why it is set again.
    e.motion = {};
    e.motion.type = type;
    e.motion.windowID = id;
    e.motion.x = x;
    e.motion.y = y;
  } else if (type == SDL_KEYDOWN) {
    e.key.windowID = id;
    e.key.keysym.sym = key;
  } else if (type != SDL_QUIT) {
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

TEST_F(GameWindowTest, TheMouseFromSdlsQueueIsPointerZeroWithTheScreensYUp) {
  // The display's own pointer sits where the pushed events go, and the window's opening
  // events are read first.
  SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), 20, 30);
  // Five rounds of 20 ms give the display time to deliver the warp and the opening events, so they
  // are drained before the pushed ones are checked.
  for (int i = 0; i < 5; ++i) {
    SDL_Delay(20);
    _view->PumpEvents();
  }
  Input::Update();
  // PumpEvents drops motion while the left button is up, so the single touch below must come from
  // the press.
  Push(SDL_MOUSEMOTION, 10, 10);  // not pressed: no pointer
  Push(SDL_MOUSEBUTTONDOWN, 20, 30);
  _view->PumpEvents();
  Input::Update();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::kBegan);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 20.0f);
  // The window is 300 high, so y 30 from the top is 270 from the bottom.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 270.0f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  Push(SDL_MOUSEMOTION, 60, 100);
  _view->PumpEvents();
  Input::Update();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::kMoved);
  EXPECT_FLOAT_EQ(Input::MousePosition().y, 200.0f);

  // All three events are read by a single PumpEvents call, which reports Escape and quit in its
  // result while the release goes to Input.
  Push(SDL_MOUSEBUTTONUP, 60, 100);
  Push(SDL_KEYDOWN, 0, 0, SDLK_ESCAPE);
  Push(SDL_QUIT, 0, 0);
  const WindowEvents events = _view->PumpEvents();
  Input::Update();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(events.pauseToggles, 1);
  EXPECT_TRUE(events.quit);
}

// Uses no fixture, because an open window would make Open fail with another message. With no
// display variable and no forced driver, Open returns before it starts SDL.
TEST(GameWindowOpenTest, NoDisplayIsAClearErrorNotACrash) {
  const char* display = std::getenv("DISPLAY");
  // Copied into a string, because the pointer from getenv may stop being valid once the
  // environment changes.
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::string savedWayland = wayland ? wayland : "";
  unsetenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string savedDriver = driver ? driver : "";
  // A forced driver would get past the display check, so it must be cleared as well.
  unsetenv("SDL_VIDEODRIVER");
  std::string error;
  auto window = GameWindow::Open(WindowSettings{}, error);
  EXPECT_FALSE(window);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  // A variable that was empty stays unset, which Open treats the same way.
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
  if (!savedDriver.empty()) setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
}

}  // namespace
}  // namespace platform
