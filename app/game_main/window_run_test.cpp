// The main job through the window path: a real SDL window with OpenGL (run under Xvfb by CTest;
// skipped where there is no display). One run per process.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "app/game_main/game_run.h"
#include "app/game_main/screen_points.h"
#include "cutting/cutting_board.h"
#include "cutting/cutting_board_level_stage.h"
#include "cutting/knife.h"
#include "platform/device/device.h"
#include "platform/scene/game_object.h"
#include "platform/storage/test_folder.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/game_screen.h"
#include "ui/gui_manager.h"
#include "ui/joystick_event_source.h"
#include "ui/screen.h"
#include "ui/screen_manager.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace game_main {
namespace {

// An empty DISPLAY counts as none. Only the environment is read; no connection is tried.
bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// Holds four bytes per pixel with the top row first. A picture that failed to load has no pixels,
// so its size must be checked before any point is read.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // Pixel at screen point (y up).
  const unsigned char* At(float x, float y) const {
    // Points outside the picture read the nearest edge pixel instead of running off the buffer.
    const int px = std::clamp(static_cast<int>(x), 0, width - 1);
    // Screen y runs upwards but rows run downwards: in a picture 960 high, y 0 is row 959 and y
    // 200 is row 759.
    const int py = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
    return &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
  }
};

// A file that can't be opened leaves the size at 0 x 0, which the caller's size check then
// reports.
Picture LoadPng(const std::string& path) {
  Picture p;
  int channels = 0;
  // The 4 asks for RGBA whatever the file holds, and the copy size below depends on it; channels
  // only receives the file's own count.
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
  if (data) {
    p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
  }
  return p;
}

// A visible button: a point on its picture away from its label, and the picture's colour.
struct ShownButton {
  std::string name;
  platform::Vector2 sample;
  platform::Color color;
  float width = 0.0f;  // on screen
};

std::vector<ShownButton> ShownButtons() {
  std::vector<ShownButton> shown;
  for (platform::Button* button : platform::GameObject::FindObjectsOfType<platform::Button>()) {
    const platform::GameObject& o = button->GetGameObject();
    const auto* image = o.GetComponent<platform::Image>();
    const auto* rect = o.GetComponent<platform::RectTransform>();
    // A see-through picture would blend with what lies behind it, so its pixel could not be
    // compared with its own colour.
    if (!image || !rect || !image->Enabled() || image->DrawnAlpha() < 0.99f) continue;
    const platform::Canvas* canvas = image->GetCanvas();
    // The corners are used directly as screen pixels, which holds for overlay canvases only.
    if (!canvas || canvas->GetRenderMode() != platform::RenderMode::kScreenSpaceOverlay) continue;
    const auto corners = rect->GetWorldCorners();
    // Near the left edge at mid height: the label sits in the middle.
    const platform::Vector2 left{corners[0].x + (corners[3].x - corners[0].x) * 0.06f,
                                 (corners[0].y + corners[1].y) * 0.5f};
    // On a button under 20 pixels wide the sample point would lie barely a pixel from the edge,
    // too close to trust its colour.
    if (corners[3].x - corners[0].x < 20.0f) continue;
    shown.push_back({o.Name(), left, image->GetColor(), corners[3].x - corners[0].x});
  }
  return shown;
}

// The two hooks work as a pair: afterFrame copies the buttons and the screen size once the result
// shows, and beforeFrame then ends the run. The buttons are stored as plain values, so the checks
// after the run need no live scene objects.
TEST(WindowRunTest, OneCustomerOnScreenShowsTheKitchenAndTheButtonsWhereTheirRectsSay) {
  if (!HasDisplay()) GTEST_SKIP() << "no display (CTest runs this under xvfb-run)";
  platform::TestFolder folder;
  GameOptions options;
  options.window = true;
  options.autoplay = true;
  options.screenshot = folder.Path() + "/shot.png";
  options.frames = 3000;  // a safety net: the run stops at the level result
  options.dataDir = folder.Path();
  std::vector<ShownButton> buttons;
  int screenWidth = 0, screenHeight = 0;
  bool stop = false;
  RunHooks hooks;
  // The picture is taken once the first customer's result screen shows its next button in
  // full (360 units wide at the window's 0.5 canvas scale); the run ends there.
  hooks.afterFrame = [&](long long) {
    const std::vector<ShownButton> shown = ShownButtons();
    // Full width is 360 * 0.5 = 180 pixels; 179 leaves a pixel for rounding while still turning
    // down a button that is narrower than its final size.
    const bool resultShown = std::any_of(shown.begin(), shown.end(), [](const ShownButton& b) {
      return b.name == "NextButton" && b.width >= 179.0f;
    });
    if (!resultShown || stop) return;
    stop = true;
    buttons = shown;
    screenWidth = platform::Device::Get().ScreenWidth();
    screenHeight = platform::Device::Get().ScreenHeight();
  };
  hooks.beforeFrame = [&](long long) { return !stop; };
  std::ostringstream out, err;
  const GameRunResult result = RunGame(options, out, err, &hooks);
  ASSERT_EQ(result.exitCode, 0) << err.str() << out.str();
  ASSERT_TRUE(stop) << "the level result never showed\n" << out.str();
  EXPECT_EQ(result.customers.size(), 1u) << out.str();
  EXPECT_NE(out.str().find("screenshot: "), std::string::npos);

  const Picture shot = LoadPng(*options.screenshot);
  // These must be fatal: the pixel reads below need a picture of the expected size, and an empty
  // one has nothing to read.
  ASSERT_EQ(shot.width, 540);
  ASSERT_EQ(shot.height, 960);
  EXPECT_EQ(screenWidth, 540);
  EXPECT_EQ(screenHeight, 960);

  // The kitchen area (the middle of the screen) is not one flat colour.
  std::set<int> colours;
  int coloured = 0, samples = 0;
  for (int gy = 0; gy < 24; ++gy) {
    for (int gx = 0; gx < 16; ++gx) {
      // The grid of 16 by 24 points covers x 20 to 500 and y 200 to 752, which stays inside the
      // 540 x 960 picture.
      const unsigned char* p = shot.At(20.0f + gx * 32.0f, 200.0f + gy * 24.0f);
      // Each channel is cut to 8 levels, so slight shading doesn't count as a new colour: (200,
      // 100, 50) gives 6 * 64 + 3 * 8 + 1 = 409.
      colours.insert((p[0] / 32) * 64 + (p[1] / 32) * 8 + p[2] / 32);
      const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
      // Grey has nearly equal channels, so a wide gap between the highest and lowest marks real
      // colour. Of the 384 samples, 384 / 20 = 19 must pass.
      if (hi - lo >= 60) ++coloured;
      ++samples;
    }
  }
  EXPECT_GE(colours.size(), 5u) << "the kitchen looks blank";
  // The counter, the board and the food have colour of their own, not grey.
  EXPECT_GE(coloured, samples / 20) << "too few coloured pixels in the kitchen";

  // Every button on show is drawn where its rectangle is, in its colour.
  ASSERT_FALSE(buttons.empty()) << out.str();
  for (const ShownButton& b : buttons) {
    const unsigned char* p = shot.At(b.sample.x, b.sample.y);
    SCOPED_TRACE(b.name + " at " + std::to_string(b.sample.x) + "," + std::to_string(b.sample.y));
    // The tolerance of 40 out of 255 allows for small drawing differences.
    EXPECT_NEAR(p[0], b.color.r * 255.0f, 40.0f);
    EXPECT_NEAR(p[1], b.color.g * 255.0f, 40.0f);
    EXPECT_NEAR(p[2], b.color.b * 255.0f, 40.0f);
  }
}

// Queues a left-button mouse event in window coordinates, y down. SDL copies the event, so the
// local may go out of scope. The motion and button parts share storage in the union, so only the
// part that fits the type is filled.
void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  const Uint32 id = window ? SDL_GetWindowID(window) : 0;
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = id;
    e.motion.x = x;
    e.motion.y = y;
    // The held button in the motion state marks the move as a drag.
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

// A window point (y down) over the cooking screen's touch area that no other element covers.
bool FreeTouchAreaPoint(CustomUI::Screen* screen, int& x, int& y) {
  auto* game = dynamic_cast<GameScreen*>(screen);
  auto* area = game ? dynamic_cast<platform::Component*>(game->Joystick()) : nullptr;
  if (!area) return false;
  const int height = platform::Device::Get().ScreenHeight();
  const int width = platform::Device::Get().ScreenWidth();
  for (int row = 1; row < 20; ++row) {
    // Tries heights alternately below and above the middle, moving outwards: at height 960 the
    // rows give 504, 432, 552, 384 and so on.
    const int wy = height * (row % 2 ? 20 + row : 20 - row) / 40;
    const platform::Graphic* top = platform::EventSystem::RaycastTopMost(
        platform::Vector2(static_cast<float>(width / 2), static_cast<float>(height - wy)));
    // The topmost hit may be a child of the touch area, so its parents are searched too; a hit on
    // something unrelated runs out of parents and the next height is tried.
    for (const platform::Transform* t = top ? &top->GetTransform() : nullptr; t; t = t->Parent()) {
      if (&t->GetGameObject() == &area->GetGameObject()) {
        x = width / 2;
        y = wy;
        return true;
      }
    }
  }
  return false;
}

// A small state machine in beforeFrame plays the person, feeding SDL events and watching the knife
// over later frames, since a queued event takes effect only once the run has read it.
TEST(WindowRunTest, MousePressDragAndReleaseReachTheKnifeThroughTheTouchPath) {
  if (!HasDisplay()) GTEST_SKIP() << "no display (CTest runs this under xvfb-run)";
  platform::TestFolder folder;
  GameOptions options;
  options.window = true;  // a person plays: no autoplay
  options.frames = 4000;
  options.dataDir = folder.Path();
  using Phase = CuttingBoardLevelStage::CuttingBoardLevelStageState;
  enum class Step {
    kTapCustomer,
    kWaitForBoard,
    kHold,
    kReleased,
    kDone
  } step = Step::kTapCustomer;
  long long stepFrame = 0;
  bool knifeSawDown = false, knifeSawUp = false;
  constexpr int CX = 270, CY = 480;  // the window's centre in window coordinates (y down)
  int px = CX, py = CY;              // the press on the touch area
  RunHooks hooks;
  hooks.beforeFrame = [&](long long frames) {
    GUIManager* gui = GUIManager::InstanceIfExist();
    CustomUI::ScreenManager* screens = gui ? gui->ScreenManager() : nullptr;
    CustomUI::Screen* screen = screens ? screens->ActualScreen() : nullptr;
    auto* board = dynamic_cast<CuttingBoardLevelStage*>(RunningStage());
    const Knife* knife =
        board && board->CuttingBoard() ? board->CuttingBoard()->CurrentKnife() : nullptr;
    switch (step) {
      case Step::kTapCustomer:
        // A click on the customer screen starts cooking.
        if (screen && screen->CurrentScreenType() == CustomUI::ScreenType::CustomerScreen &&
            !GUIManager::IsInputLocked() && frames - stepFrame > 60) {
          PushMouse(SDL_MOUSEBUTTONDOWN, CX, CY);
          PushMouse(SDL_MOUSEBUTTONUP, CX, CY);
          stepFrame = frames;
        }
        if (board) step = Step::kWaitForBoard;
        break;
      case Step::kWaitForBoard:
        // Every condition must hold in the same frame, or the press could land on a locked input,
        // a covering element or a knife that isn't cutting yet.
        if (board && board->CurrentStageState().Value() == Phase::Cut && knife &&
            knife->CurrentKnifeBehaviorType() == Knife::KnifeBehaviorType::Cut &&
            !GUIManager::IsInputLocked() && FreeTouchAreaPoint(screen, px, py)) {
          PushMouse(SDL_MOUSEBUTTONDOWN, px, py);
          step = Step::kHold;
          stepFrame = frames;
        }
        break;
      case Step::kHold:
        // Latched, because the press may show on any frame of the hold.
        if (knife && knife->IsPointerDown()) knifeSawDown = true;
        // Swings up to 80 pixels either side of the press; sin(frames * 0.2) repeats after about
        // 31 frames, so the hold covers roughly one full swing.
        PushMouse(SDL_MOUSEMOTION, px + static_cast<int>(80 * std::sin(frames * 0.2)), py);
        if (frames - stepFrame > 30) {
          PushMouse(SDL_MOUSEBUTTONUP, px, py);
          step = Step::kReleased;
          stepFrame = frames;
        }
        break;
      case Step::kReleased:
        if (frames - stepFrame > 5) {
          // Read once, after six frames for the release to arrive; a missing knife counts as a
          // failure.
          knifeSawUp = knife && !knife->IsPointerDown();
          step = Step::kDone;
        }
        break;
      case Step::kDone:
        return false;
    }
    return true;
  };
  std::ostringstream out, err;
  const GameRunResult result = RunGame(options, out, err, &hooks);
  ASSERT_EQ(result.exitCode, 0) << err.str() << out.str();
  // If the frame limit ends the run early, step still names the stage that was reached, which
  // tells a setup failure from a lost touch.
  EXPECT_EQ(step, Step::kDone) << "the board never became ready for the knife\n" << out.str();
  EXPECT_TRUE(knifeSawDown) << "the knife never saw the mouse press";
  EXPECT_TRUE(knifeSawUp) << "the knife never saw the mouse release";
}

// Queues a key press with only the key code set, and no matching key-up.
void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  e.key.windowID = window ? SDL_GetWindowID(window) : 0;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

// The script runs on its own count of calls, because the frame number stands still during the
// pause and could not time the second Escape. Escape goes in at call 400 and again at 430, and the
// window is closed at 440.
TEST(WindowRunTest, EscapePausesAndSavesAndClosingTheWindowQuitsAndSaves) {
  if (!HasDisplay()) GTEST_SKIP() << "no display (CTest runs this under xvfb-run)";
  platform::TestFolder folder;
  GameOptions options;
  options.window = true;
  options.frames = 5000;  // a safety net
  options.dataDir = folder.Path();
  const std::string settings = folder.Path() + "/settings.json";
  int calls = 0, pausedAt = -1;
  long long framesWhenPaused = -1;
  bool savedOnPause = false, stoodStill = true, resumed = false;
  RunHooks hooks;
  hooks.beforeFrame = [&](long long frames) {
    ++calls;
    if (calls == 400) {  // the restaurant is open by then
      // Removing the file first means that finding it later proves a new save.
      std::remove(settings.c_str());
      PushKey(SDLK_ESCAPE);
      pausedAt = calls;
      framesWhenPaused = frames;  // the key is read before this iteration's step
    } else if (pausedAt > 0 && calls > pausedAt + 1 && calls < pausedAt + 30) {
      savedOnPause = std::ifstream(settings).good();
      if (frames != framesWhenPaused) stoodStill = false;
    } else if (pausedAt > 0 && calls == pausedAt + 30) {
      PushKey(SDLK_ESCAPE);
    } else if (pausedAt > 0 && calls == pausedAt + 40) {
      resumed = frames > framesWhenPaused;
      // Removed again, so the final check can't be satisfied by the save made on pause.
      std::remove(settings.c_str());
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    return true;
  };
  std::ostringstream out, err;
  const GameRunResult result = RunGame(options, out, err, &hooks);
  ASSERT_EQ(result.exitCode, 0) << err.str() << out.str();
  EXPECT_TRUE(savedOnPause) << "the stored settings are saved on pause";
  EXPECT_TRUE(stoodStill) << "the game does not step while paused";
  EXPECT_TRUE(resumed);
  // The two words must follow each other directly, so nothing else may be printed during the
  // pause.
  EXPECT_NE(out.str().find("paused\nresumed\n"), std::string::npos) << out.str();
  EXPECT_TRUE(std::ifstream(settings).good()) << "closing the window quits and saves";
  EXPECT_LT(result.frames, 5000) << "the run ended on the close, not the frame limit";
}

}  // namespace
}  // namespace game_main
