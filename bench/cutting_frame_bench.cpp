// The cutting board in play: one engine frame (physics step included) of the real kitchen level
// with 20, 50, 100, 200 and 400 live ingredient pieces on the board, with the knife idle over
// freshly woken pieces and with the finger held down (the knife chopping through the pile), and one
// TryCut of each shipped ingredient.
//
// A frame benchmark runs FRAMES frames of a fresh scene; "median_ms" and "p95_ms" are taken over
// the single frames. At 1/60 s frames and a 0.02 s fixed step, five frames in six hold a physics
// step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/content/default_content.h"
#include "app/content/ingredient_templates.h"
#include "bench/board_bench_scene.h"
#include "cutting/cuttable.h"
#include "cutting/cuttables_controller.h"
#include "cutting/cutting_board.h"
#include "cutting/cutting_board_level_stage.h"
#include "cutting/knife.h"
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
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/resources/resources.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/test_folder.h"

namespace {

using platform::Vector3;

constexpr int FRAMES = 120;
using bench_board::BuildBoardLevel;
using bench_board::ContentEngine;
using bench_board::FillBoard;
using bench_board::FRAME;
using bench_board::SpawnIngredient;

// Pieces whose centre lies over the board's top, within 1.5 units above it.
int PiecesOnBoard(const Vector3& top) {
  int count = 0;
  for (const Cuttable* cuttable : CuttablesController::Cuttables()) {
    const Vector3 c = cuttable->Center() - top;
    if (std::fabs(c.x) < 2.0f && std::fabs(c.z) < 1.5f && c.y > -0.2f && c.y < 1.5f) ++count;
  }
  return count;
}

struct FrameTimes {
  std::vector<double> ms;

  void Report(benchmark::State& state) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["max_ms"] = ms.back();
  }
};

// The timed frames (kept out of line so a profiler can collect just them).
[[gnu::noinline]] FrameTimes MeasureFrames(benchmark::State& state, platform::Engine& engine) {
  FrameTimes times;
  times.ms.reserve(FRAMES);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.Step(FRAME);
    const auto end = std::chrono::steady_clock::now();
    times.ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  return times;
}

// The kitchen level of recipe "101" with `count` pieces on the board and the knife entered in
// cut mode; then FRAMES frames, the finger held down when `chop`.
void CuttingBoardFrame(benchmark::State& state, bool chop) {
  const auto count = static_cast<std::size_t>(state.range(0));
  ContentEngine scene;
  platform::Engine& engine = scene.Engine();
  Level* level = nullptr;
  CuttingBoardLevelStage* stage = BuildBoardLevel(state, level);
  if (!stage) return;
  const Vector3 top = stage->CuttingBoard()->GetTransform().Position();
  if (!FillBoard(state, engine, top, count)) return;
  engine.RunFor(0.5f);
  // Budgets left on every piece keep the stage in its cut phase while the knife chops.
  for (Cuttable* cuttable : CuttablesController::Cuttables()) cuttable->SetMaxCuts(3);
  level->StartLevel();
  Knife* knife = stage->CuttingBoard()->CurrentKnife();
  if (!knife ||
      !engine.RunUntil(
          [&] { return knife->CurrentKnifeBehaviorType() == Knife::KnifeBehaviorType::Cut; },
          600)) {
    state.SkipWithError("the knife never entered cut mode");
    return;
  }
  state.counters["pieces"] = static_cast<double>(CuttablesController::Count());
  state.counters["on_board"] = PiecesOnBoard(top);
  double vertices = 0.0;
  for (const Cuttable* cuttable : CuttablesController::Cuttables()) {
    if (const auto* filter = cuttable->GetComponent<platform::MeshFilter>();
        filter && filter->SharedMesh()) {
      vertices += static_cast<double>(filter->SharedMesh()->VertexCount());
    }
  }
  state.counters["piece_vertices"] =
      vertices / static_cast<double>(std::max<std::size_t>(1, CuttablesController::Count()));
  for (Cuttable* cuttable : CuttablesController::Cuttables()) {
    if (platform::Rigidbody* body = cuttable->CachedRigidbody()) body->WakeUp();
  }
  if (chop) knife->PointerDown(Vector3::Zero);

  FrameTimes times = MeasureFrames(state, engine);
  if (chop) knife->PointerUp(Vector3::Zero);
  int awake = 0;
  for (Cuttable* cuttable : CuttablesController::Cuttables()) {
    const platform::Rigidbody* body = cuttable->CachedRigidbody();
    if (body && !body->IsSleeping()) ++awake;
  }
  state.counters["pieces_end"] = static_cast<double>(CuttablesController::Count());
  state.counters["awake_end"] = awake;
  state.counters["on_board_end"] = PiecesOnBoard(top);
  // Left alone for four more seconds, resting pieces fall asleep.
  engine.RunFor(4.0f);
  int awakeLater = 0;
  for (Cuttable* cuttable : CuttablesController::Cuttables()) {
    const platform::Rigidbody* body = cuttable->CachedRigidbody();
    if (body && !body->IsSleeping()) ++awakeLater;
  }
  state.counters["awake_4s_later"] = awakeLater;
  state.counters["cut_phase_end"] = stage->CurrentStageState().Value() ==
                                    CuttingBoardLevelStage::CuttingBoardLevelStageState::Cut;
  times.Report(state);
}

void BM_CuttingBoardFrameIdle(benchmark::State& state) { CuttingBoardFrame(state, false); }
void BM_CuttingBoardFrameChop(benchmark::State& state) { CuttingBoardFrame(state, true); }

// One TryCut of a fresh, whole ingredient through its centre: the hull split with the cut face,
// both meshes, the two clones and the cut effect. The previous pieces are cleared untimed.
void BM_TryCut(benchmark::State& state, IngredientType type) {
  ContentEngine scene;
  platform::Engine& engine = scene.Engine();
  const content::IngredientDesign* design = content::FindIngredientDesign(type);
  if (!design) {
    state.SkipWithError("no such ingredient");
    return;
  }
  if (const platform::GameObject* templ = platform::TemplateRegistry::Find(design->templateName)) {
    if (const auto* filter = templ->GetComponent<platform::MeshFilter>();
        filter && filter->SharedMesh()) {
      state.counters["vertices"] = static_cast<double>(filter->SharedMesh()->VertexCount());
    }
  }
  std::vector<Cuttable*> pieces;
  std::size_t failed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (Cuttable* cuttable : CuttablesController::Cuttables()) {
      platform::Destroy(&cuttable->GetGameObject());
    }
    Cuttable* cuttable = SpawnIngredient(*design, Vector3::Zero);
    engine.RunFrames(2);
    const platform::Plane plane(Vector3(1.0f, 0.1f, 0.05f), cuttable->Center());
    state.ResumeTiming();
    if (!cuttable->TryCut(plane, pieces)) ++failed;
    benchmark::DoNotOptimize(pieces.data());
  }
  if (failed > 0) state.SkipWithError("a cut failed");
}

}  // namespace

BENCHMARK(BM_CuttingBoardFrameIdle)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(FRAMES)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CuttingBoardFrameChop)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(FRAMES)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_TryCut, Tomato, IngredientType::Tomato)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TryCut, Cucumber, IngredientType::Cucumber)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TryCut, Onion, IngredientType::Onion)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TryCut, Carrot, IngredientType::Carrot)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TryCut, Banana, IngredientType::Banana)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TryCut, GreenApple, IngredientType::GreenApple)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TryCut, Steak, IngredientType::Steak)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TryCut, Cheese, IngredientType::Cheese)->Unit(benchmark::kMicrosecond);
