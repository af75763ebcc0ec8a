#include "platform/window/game_view.h"

#include <cstdint>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/png_file.h"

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
  view->_scene->AddOverlayPass([view = view.get()](IRenderBackend& backend, int w, int h) {
    view->_canvas.Draw(backend, w, h);
  });
  return view;
}

void GameView::Render() {
  const int w = _window->Width(), h = _window->Height();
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
