// Shared by the cutting-board benchmarks: an engine with the game's content, the salad level's
// cutting board, and the cutting that fills the board with pieces.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "app/content/default_content.h"
#include "app/content/ingredient_templates.h"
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
#include "platform/math/plane.h"
#include "platform/math/random.h"
#include "platform/physics/physics_world.h"
#include "platform/resources/resources.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/test_folder.h"

namespace bench_board {

using platform::Vector3;

inline constexpr float FRAME = 1.0f / 60.0f;

// An engine with the default content registered from its embedded data, as the game starts.
class ContentEngine {
 public:
  ContentEngine() {
    platform::SetMinLogLevel(platform::LogLevel::kError);
    platform::ResetForTests();
    platform::Random::InitState(12345);
    platform::EngineSettings settings;
    settings.frameDeltaTime = FRAME;
    settings.fixedDeltaTime = 0.02f;
    _engine = std::make_unique<platform::Engine>(settings);
    platform::Settings::UseFolder(_settingsFolder.Path());
    platform::Resources::ResetForTests();
    platform::Resources::SetAssetsFolder(_assetsFolder.Path());
    content::RegisterDefaultContent();
    platform::PhysicsWorld::Get();
  }
  ~ContentEngine() {
    _engine.reset();
    platform::Resources::ResetForTests();
    platform::Settings::ResetForTests();
    platform::ResetForTests();
  }
  ContentEngine(const ContentEngine&) = delete;
  ContentEngine& operator=(const ContentEngine&) = delete;

  platform::Engine& Engine() { return *_engine; }

 private:
  platform::TestFolder _settingsFolder;
  platform::TestFolder _assetsFolder;
  std::unique_ptr<platform::Engine> _engine;
};

inline Cuttable* SpawnIngredient(const content::IngredientDesign& design, const Vector3& position) {
  platform::GameObject* templ = platform::TemplateRegistry::Find(design.templateName);
  if (!templ) return nullptr;
  platform::GameObject* object = platform::Instantiate(*templ, nullptr);
  object->GetTransform().SetPosition(position);
  return object->GetComponent<Cuttable>();
}

// Cut planes through a piece's centre, turning from cut to cut so pieces stay chunky.
inline platform::Plane CutPlane(const Cuttable& cuttable, int index) {
  static const Vector3 NORMALS[] = {Vector3(1.0f, 0.05f, 0.1f), Vector3(0.1f, 0.05f, 1.0f),
                                    Vector3(0.05f, 1.0f, 0.1f), Vector3(0.7f, 0.1f, -0.7f)};
  return platform::Plane(NORMALS[index % 4], cuttable.Center());
}

// Cuts the live cuttables round by round until `count` pieces lie about (every cut adds one).
inline void CutUntil(platform::Engine& engine, std::size_t count) {
  std::vector<Cuttable*> pieces;
  for (int round = 0; round < 40 && CuttablesController::Count() < count; ++round) {
    int index = round;
    for (Cuttable* cuttable : CuttablesController::Cuttables()) {
      if (CuttablesController::Count() >= count) break;
      if (cuttable->CanBeCutted()) cuttable->TryCut(CutPlane(*cuttable, index++), pieces);
    }
    engine.RunFrames(2);
  }
}

// The salad recipe's level, built and initialised; its first stage is the cutting board. Null
// (the benchmark skipped with why) when the content does not give one.
inline CuttingBoardLevelStage* BuildBoardLevel(benchmark::State& state, Level*& level) {
  auto* rig = platform::GameObject::Create("CameraRig")->AddComponent<CameraController>();
  auto* player = platform::GameObject::Create("Player")->AddComponent<PlayerController>();
  Recipe* recipe = RecipeManager::Instance()->FindRecipe("101");
  level = nullptr;
  if (!recipe ||
      !LevelManager::Instance()->TryBuildLevel({0, recipe}, [&](Level* built) { level = built; }) ||
      !level) {
    state.SkipWithError("the kitchen level could not be built");
    return nullptr;
  }
  level->InitializeLevel(recipe, rig, player);
  auto* stage = dynamic_cast<CuttingBoardLevelStage*>(level->CurrentLevelStages().front());
  if (!stage || !stage->CuttingBoard()) {
    state.SkipWithError("the level has no cutting board");
    return nullptr;
  }
  return stage;
}

// About ten pieces per ingredient: whole ingredients dropped in a grid over the 4 x 3 board at
// `top`, a second to fall, then cut until `count` pieces lie about. False (the benchmark skipped)
// without ingredient designs.
inline bool FillBoard(benchmark::State& state, platform::Engine& engine, const Vector3& top,
                      std::size_t count) {
  const auto& designs = content::IngredientDesigns();
  if (designs.empty()) {
    state.SkipWithError("no ingredient designs");
    return false;
  }
  const std::size_t ingredients = std::max<std::size_t>(2, count / 10);
  for (std::size_t i = 0; i < ingredients; ++i) {
    const float x = -1.5f + static_cast<float>(i % 4);
    const float z = -1.0f + static_cast<float>((i / 4) % 3);
    const float y = 0.5f + 0.6f * static_cast<float>(i % 2) + 1.0f * static_cast<float>(i / 12);
    SpawnIngredient(designs[i % designs.size()], top + Vector3(x, y, z));
  }
  engine.RunFor(1.0f);
  CutUntil(engine, count);
  return true;
}

}  // namespace bench_board
