// Shared by the cutting-board benchmarks: an engine with the game's content, and the cutting
// that fills the board with pieces.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "app/content/default_content.h"
#include "app/content/ingredient_templates.h"
#include "cutting/cuttable.h"
#include "cutting/cuttables_controller.h"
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

}  // namespace bench_board
