// The picture of the cutting board in play: one rendered frame (the kitchen from the camera,
// the cut pieces lit, the cooking screen's UI on top) at 540 x 960 through OpenGL, with 20, 50
// and 100 cut pieces on the board. The window is off-screen (Mesa's llvmpipe without a display).
//
// "median_ms" and "p95_ms" are the frame's render time up to the GPU's finish; "draw_calls",
// "triangles" and "uploads" are the last frame's counters. Draw calls grow with the pieces, not
// with their triangles: one per mesh renderer and one per UI batch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/content/default_content.h"
#include "app/content/ingredient_templates.h"
#include "bench/board_bench_scene.h"
#include "cutting/cuttable.h"
#include "cutting/cuttables_controller.h"
#include "cutting/cutting_board.h"
#include "cutting/cutting_board_level_stage.h"
#include "game/camera_controller.h"
#include "game/level.h"
#include "game/level_manager.h"
#include "game/player_controller.h"
#include "game/recipe_manager.h"
#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/resources/resources.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/test_folder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/game_view.h"
#include "ui/ui_templates.h"

namespace {

using platform::Vector3;

constexpr int FRAMES = 120;
using bench_board::BuildBoardLevel;
using bench_board::ContentEngine;
using bench_board::FillBoard;
using bench_board::FRAME;

// The cooking screen's UI as the game shows it: its template under a screen-space canvas.
void ShowCookingScreen() {
  UiTemplates::RegisterAll();
  platform::GameObject* canvas = platform::GameObject::Create("Canvas");
  canvas->AddComponent<platform::RectTransform>();
  canvas->AddComponent<platform::Canvas>();
  platform::CanvasRenderer::FitCanvasScale(540, 960);
  if (platform::GameObject* screen = platform::TemplateRegistry::Find(UiTemplates::GAME_SCREEN)) {
    platform::GameObject* live = platform::Instantiate(*screen, &canvas->GetTransform());
    if (auto* group = live ? live->GetComponent<platform::CanvasGroup>() : nullptr) {
      group->SetAlpha(1.0f);
    }
  }
}

void RenderCuttingBoard(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  platform::WindowSettings settings;
  settings.offscreen = true;
  settings.vsync = false;
  std::string error;
  std::unique_ptr<platform::GameView> view = platform::GameView::Open(settings, error);
  if (!view) {
    state.SkipWithError(error.c_str());
    return;
  }
  ContentEngine scene;
  platform::Engine& engine = scene.Engine();
  Level* level = nullptr;
  CuttingBoardLevelStage* stage = BuildBoardLevel(state, level);
  if (!stage) return;
  const Vector3 top = stage->CuttingBoard()->GetTransform().Position();
  if (!FillBoard(state, engine, top, count)) return;
  engine.RunFor(1.0f);
  // The player's view of the board: above and in front of it, looking down.
  platform::GameObject* eye = platform::GameObject::Create("Main Camera");
  eye->GetTransform().SetPosition(top + Vector3(0.0f, 6.5f, -5.5f));
  eye->GetTransform().SetRotation(platform::Quaternion::Euler(50.0f, 0.0f, 0.0f));
  eye->AddComponent<platform::Camera>()->SetIsMain(true);
  ShowCookingScreen();
  engine.RunFrames(2);
  view->Render();  // the first frame uploads every mesh
  if (const char* shot = std::getenv("RENDER_BENCH_SHOT")) {
    std::string why;
    view->Capture(shot, why);
  }

  std::vector<double> ms;
  ms.reserve(FRAMES);
  for (auto _ : state) {
    state.PauseTiming();
    engine.Step(FRAME);  // the pieces settle and move: the frame draws a live scene
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    view->Render();
    view->Backend().Finish();
    const auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  const platform::RenderStats stats = view->Backend().Stats();
  state.counters["pieces"] = static_cast<double>(CuttablesController::Count());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["uploads"] = stats.meshUploads;
}

}  // namespace

BENCHMARK(RenderCuttingBoard)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Iterations(FRAMES)
    ->Unit(benchmark::kMillisecond);
