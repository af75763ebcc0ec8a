// The game window: an SDL window with an OpenGL 3.3 core context, and its input.
//
// Open() fails with a clear message (never a crash) when there is no display, no GL support or
// the context cannot be made; the message carries SDL's or the driver's words. An off-screen
// window (screenshots, benchmarks) uses the display when there is one and SDL's off-screen
// driver otherwise. PumpEvents turns SDL's events into the platform's: the left mouse button
// drives pointer 0 (the same touch path as a finger; window pixels become screen pixels, y up),
// Escape asks for a pause toggle, closing the window asks to quit, a resize changes the device
// screen size. Main thread only; one window at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl/gl_api.h"

namespace platform {

struct WindowSettings {
  static constexpr int DEFAULT_WIDTH = 540;
  static constexpr int DEFAULT_HEIGHT = 960;

  int width = DEFAULT_WIDTH;
  int height = DEFAULT_HEIGHT;
  std::string title = "Kitchen Chop";
  bool resizable = true;
  // Hidden, and drawn without a display when there is none.
  bool offscreen = false;
  // Swap in step with the display.
  bool vsync = true;
};

// What PumpEvents saw since the last call.
struct WindowEvents {
  bool quit = false;
  int pauseToggles = 0;
  bool resized = false;
};

class GameWindow {
 public:
  static std::unique_ptr<GameWindow> Open(const WindowSettings& settings, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  WindowEvents PumpEvents();
  // Shows the drawn frame.
  void Present();

  // The drawable size in pixels (the screen size the game sees).
  int Width() const { return _width; }
  int Height() const { return _height; }
  // SDL's video driver in use ("x11", "wayland", "offscreen", ...).
  const std::string& VideoDriver() const { return _driver; }
  // The context's entry points, for the render backend.
  static void* GetProcAddress(const char* name);

 private:
  GameWindow() = default;
  void RefreshSize();
  std::uint32_t WindowId() const;

  void* _window = nullptr;   // SDL_Window
  void* _context = nullptr;  // SDL_GLContext
  std::string _driver;
  int _width = 0, _height = 0;
  int _windowWidth = 0, _windowHeight = 0;
  bool _mouseDown = false;
};

}  // namespace platform
