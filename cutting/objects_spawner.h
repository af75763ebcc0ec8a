// ObjectsSpawner: drops the ingredients of a cutting-board recipe step from template pools, one
// every spawnDelay seconds, at random points of its own mesh's bounds with random turns.
//
// The schedule runs on scaled game time and ends with the spawner; the finish callback comes one
// delay after the last spawn. A kind with no ingredient template spawns nothing and keeps its
// slot in the schedule. The pools are the shared ones named after the kind ("Banana"); the
// spawner's removal clears only the pools it made itself.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "cutting/cutting_board_recipe_stage.h"
#include "game/model/game_types.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class Cuttable;
class TemplatePool;
namespace platform {
class MeshFilter;
}

struct IngredientTypeComparer {
  std::size_t operator()(IngredientType type) const { return static_cast<std::size_t>(type); }
  bool operator()(IngredientType a, IngredientType b) const { return a == b; }
};

class ObjectsSpawner : public platform::Component {
  PLATFORM_COMPONENT(ObjectsSpawner)

 public:
  using Callback = std::function<void()>;

  ObjectsSpawner() = default;
  // Design data only.
  ObjectsSpawner(const ObjectsSpawner& other) : Component(other), spawnDelay(other.spawnDelay) {}

  float spawnDelay = 0.5f;

  // Schedules every ingredient of the step (count times each) and then the callback.
  void SpawnAll(const CuttingBoardRecipeStage* recipeStage, platform::Transform* parent,
                Callback onFinishCallback);
  bool TrySpawnIngredientInRandomPosition(const CuttingBoardRecipeStage::IngredientInfo& info,
                                          platform::Transform* parent, Cuttable*& cuttable);
  // A plain (not pooled) copy of the first template of the kind.
  bool TrySpawnIngredient(IngredientType type, const platform::Vector3& position,
                          const platform::Quaternion& rotation, platform::Transform* parent,
                          Cuttable*& cuttable);
  // A uniform point of the own mesh's bounds, in world space (the own position without a mesh).
  platform::Vector3 GetRandomSpawnPosition() const;

  // The pool identifier of a kind: its name ("Banana").
  static const char* PoolIdentifier(IngredientType type);

  void OnCreate() override;
  void OnRemove() override;

 private:
  Cuttable* FindTemplate(IngredientType type) const;

  platform::Handle<platform::MeshFilter> _cachedMeshFilter;
  std::vector<platform::Handle<Cuttable>> _cachedIngredients;
  std::unordered_map<IngredientType, platform::Handle<TemplatePool>, IngredientTypeComparer,
                     IngredientTypeComparer>
      _poolsSet;
};
