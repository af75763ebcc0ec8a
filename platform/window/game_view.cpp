/*
 * Sets up the window, the OpenGL backend and the scene renderer in that order, since each is built
 * on the one before, and draws through them. The canvases and the pause banner hang on the scene
 * renderer as an overlay pass, so one RenderFrame call draws the whole picture. When a step of
 * Open fails, it returns null with the reason in error, and what was already built is released.
 */
#include "platform/window/game_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/png_file.h"
#include "platform/render/text_mesher.h"

namespace platform {

std::unique_ptr<GameView> GameView::Open(const WindowSettings& settings, std::string& error) {
  std::unique_ptr<GameView> view(new GameView());
  view->_window = GameWindow::Open(settings, error);
  if (!view->_window) return nullptr;
  std::string why;
  view->_backend = gl::GlRenderBackend::Create(&GameWindow::GetProcAddress, why);
  if (!view->_backend) {
    error = "cannot set up OpenGL drawing: " + why;
    return nullptr;
  }
  LogInfo("GameView: ", view->_backend->DriverName(), " on ", view->_window->VideoDriver());
  view->_scene = std::make_unique<SceneRenderer>(*view->_backend);
  // Captures the plain pointer: the view owns the renderer that gets this pass, and the GameView
  // keeps its address when its unique_ptr is moved.
  view->_scene->AddOverlayPass([view = view.get()](IRenderBackend& backend, int w, int h) {
    view->_canvas.Draw(backend, w, h);
    if (view->_paused) view->DrawPauseBanner(backend, w, h);
  });
  return view;
}

void GameView::DrawPauseBanner(IRenderBackend& backend, int width, int height) {
  _banner.clear();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const Color32 dim(0, 0, 0, 150);
  for (const auto& [x, y] :
       {std::pair{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, 0.0f}, {w, h}, {0.0f, h}}) {
    _banner.push_back({x, y, 0.0f, dim});
  }
  const float size = std::max(14.0f, h / 24.0f);
  const char* lines[] = {"PAUSED", "Escape to go on"};
  // At a height of 720 the text size is 30, so the first line is placed at 405 and the second at
  // 345.
  float top = h * 0.5f + size * 1.5f;
  for (const char* line : lines) {
    const float lineWidth = TextMesher::Measure(line, size).x;
    TextMesher::Append(line, {std::round((w - lineWidth) * 0.5f), std::round(top)}, size,
                       Color::White, _banner);
    top -= size * 2.0f;
  }
  backend.DrawPrimitives(PrimitiveKind::kTriangles, _banner, ScreenProjection(width, height), {},
                         false);
}

void GameView::Render() {
  const int w = _window->Width(), h = _window->Height();
  // Comes first because the canvases are drawn inside RenderFrame and need the scale for this
  // window size.
  CanvasRenderer::FitCanvasScale(w, h);
  _scene->RenderFrame(w, h);
}

bool GameView::Capture(const std::string& path, std::string& error) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!_backend->ReadPixels(rgba, w, h)) {
    error = "cannot read the picture back from OpenGL";
    return false;
  }
  return WritePng(path, w, h, rgba, error);
}

}  // namespace platform
