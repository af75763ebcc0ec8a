/*
 * Opens the single SDL window with its OpenGL context, feeds SDL's events to Input and swaps
 * frames. Open starts SDL's video, creates the window, then the context, and ends with
 * RefreshSize, which also tells Device the screen size. Each handle is stored as soon as it
 * exists, so a failure part way is undone by the destructor. PumpEvents scales mouse positions
 * with the sizes RefreshSize last read, and refreshes them when a resize event arrives.
 */
#include "platform/window/game_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/log/log.h"

namespace platform {

namespace {

// Only reads the environment; an empty variable counts as unset. Whether the display answers is
// found out later in StartVideo.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// Drivers that can start without showing a window on a desktop; Open turns them down unless an
// off-screen run was asked for.
bool IsHeadlessDriver(const std::string& driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Raised in Open right after construction and lowered in the destructor, so an Open that fails
// later does not block the next one.
int g_openWindows = 0;

// Starts SDL's video on the display when there is one: X11 (a busy X server gets a few tries),
// else Wayland; off-screen runs without a display use SDL's off-screen driver. A driver named in
// SDL_VIDEODRIVER is used as it is.
bool StartVideo(bool offscreen, bool driverForced, std::string& error) {
  // A forced driver gets one try and no fallback.
  if (driverForced) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = std::string("cannot start SDL's video: ") + SDL_GetError();
    return false;
  }
  std::string failures;
  auto start = [&](const char* driver) {
    // The hint picks the driver for this one try and is reset below, so the choice does not leak
    // into the next start.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started)
      failures += std::string(failures.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started;
  };
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (x && *x) {
    // Each failed try waits 100 ms, the last one too, so a dead X server costs about 300 ms before
    // Wayland is tried.
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (start("x11")) return true;
      SDL_Delay(100);
    }
  }
  if (wayland && *wayland && start("wayland")) return true;
  if (offscreen && start("offscreen")) return true;
  // Holds every failed try in order, for example "x11: ...; x11: ...; x11: ...; wayland: ...".
  error = "cannot open the display (" + failures + ")";
  return false;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowSettings& settings, std::string& error) {
  if (g_openWindows > 0) {
    error = "a window is already open";
    return nullptr;
  }
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  const bool driverForced = forced && *forced;
  if (!settings.offscreen && !driverForced && !HasDisplay()) {
    error =
        "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run it in "
        "a desktop session or under xvfb-run, or use --screenshot for an off-screen run";
    return nullptr;
  }
  if (!StartVideo(settings.offscreen, driverForced, error)) return nullptr;
  // The constructor is private, so make_unique cannot be used. From here on every early return
  // runs the destructor, which stops the video started above; that is why the object is not made
  // before StartVideo succeeds.
  std::unique_ptr<GameWindow> window(new GameWindow());
  ++g_openWindows;
  const char* driver = SDL_GetCurrentVideoDriver();
  window->_driver = driver ? driver : "";
  if (!settings.offscreen && IsHeadlessDriver(window->_driver)) {
    error = "no display to open a window on (SDL's video driver is \"" + window->_driver + "\")";
    return nullptr;
  }

  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= settings.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // A size of 0 becomes 1 and 20000 becomes 16384.
  const int width = std::clamp(settings.width, 1, 16384);
  const int height = std::clamp(settings.height, 1, 16384);
  SDL_Window* sdlWindow = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!sdlWindow) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  window->_window = sdlWindow;
  SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
  if (!context) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  window->_context = context;
  if (SDL_GL_MakeCurrent(sdlWindow, context) != 0) {
    error = std::string("cannot make the OpenGL context current: ") + SDL_GetError();
    return nullptr;
  }
  // Missing vsync is logged and not treated as a failure; the window still works without it.
  if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync) {
    LogInfo("GameWindow: no vsync (", SDL_GetError(), ")");
  }
  window->RefreshSize();
  return window;
}

// The context goes before its window and the video subsystem last. Null handles are those Open did
// not get to.
GameWindow::~GameWindow() {
  if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  if (_window) SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  --g_openWindows;
}

void* GameWindow::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

std::uint32_t GameWindow::WindowId() const {
  return _window ? SDL_GetWindowID(static_cast<SDL_Window*>(_window)) : 0;
}

// On a high-DPI display the drawable size in pixels can exceed the window size in which mouse
// events arrive, so both are kept. The minimum of 1 keeps toScreen from dividing by zero.
void GameWindow::RefreshSize() {
  auto* w = static_cast<SDL_Window*>(_window);
  SDL_GL_GetDrawableSize(w, &_width, &_height);
  SDL_GetWindowSize(w, &_windowWidth, &_windowHeight);
  _width = std::max(_width, 1);
  _height = std::max(_height, 1);
  _windowWidth = std::max(_windowWidth, 1);
  _windowHeight = std::max(_windowHeight, 1);
  Device::Get().SetScreenSize(_width, _height);
}

WindowEvents GameWindow::PumpEvents() {
  WindowEvents seen;
  // Scales window units to pixels and flips y. With a 200 x 300 window and a 400 x 600 drawable,
  // (20, 30) becomes (40, 600 - 60) = (40, 540).
  auto toScreen = [this](int x, int y) {
    const float sx = static_cast<float>(_width) / static_cast<float>(_windowWidth);
    const float sy = static_cast<float>(_height) / static_cast<float>(_windowHeight);
    return Vector2(static_cast<float>(x) * sx,
                   static_cast<float>(_height) - static_cast<float>(y) * sy);
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        seen.quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) seen.quit = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED) {
          RefreshSize();
          seen.resized = true;
        }
        // The release may go to another window, so the press is ended here; a late button-up then
        // finds _mouseDown false and is ignored.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && _mouseDown) {
          _mouseDown = false;
          Input::CancelAll();
        }
        break;
      case SDL_KEYDOWN:
        // Holding Escape sends repeats, which must not toggle the pause again.
        if (e.key.keysym.sym == SDLK_ESCAPE && e.key.repeat == 0) ++seen.pauseToggles;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          _mouseDown = true;
          Input::PointerDown(0, toScreen(e.button.x, e.button.y));
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
          // The debug overlay's gesture on the desktop.
          Input::PointerDown(1, toScreen(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (_mouseDown) Input::PointerMove(0, toScreen(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && _mouseDown) {
          _mouseDown = false;
          Input::PointerUp(0, toScreen(e.button.x, e.button.y));
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
          Input::PointerUp(1, toScreen(e.button.x, e.button.y));
        }
        break;
      default:
        break;
    }
  }
  return seen;
}

void GameWindow::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window)); }

}  // namespace platform
