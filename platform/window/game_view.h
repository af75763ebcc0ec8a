// Game view: the window, the OpenGL backend and the scene and canvas renderers put together, so
// a frame loop only pumps events, steps its engine and renders.
//
// Render draws the cameras, then the UI canvases (scaled to the window), then the debug pass;
// while paused, a dimmed "PAUSED" banner lies over it all.
// Capture reads the frame just rendered (before Present) into a PNG.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl/gl_render_backend.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/window/game_window.h"

namespace platform {

class GameView {
 public:
  static std::unique_ptr<GameView> Open(const WindowSettings& settings, std::string& error);

  WindowEvents PumpEvents() { return _window->PumpEvents(); }
  void Render();
  void Present() { _window->Present(); }
  void SetPaused(bool paused) { _paused = paused; }
  // Writes the frame last rendered as a PNG.
  bool Capture(const std::string& path, std::string& error);

  GameWindow& Window() { return *_window; }
  gl::GlRenderBackend& Backend() { return *_backend; }
  SceneRenderer& Scene() { return *_scene; }
  CanvasRenderer& Canvases() { return _canvas; }

 private:
  GameView() = default;
  void DrawPauseBanner(IRenderBackend& backend, int width, int height);

  std::unique_ptr<GameWindow> _window;
  std::unique_ptr<gl::GlRenderBackend> _backend;
  std::unique_ptr<SceneRenderer> _scene;
  CanvasRenderer _canvas;
  std::vector<ColorVertex> _banner;
  bool _paused = false;
};

}  // namespace platform
