// The counter's knife and hand stages: cut-objects (free cutting of food that its spawner drops
// where the following clean-table board lies, with swipe side cutters as scene pieces),
// clean-table (the knife sweeps that board) and drag-objects (three jars to lift and move).
//
// The cut-objects stage takes no width along the counter, so it stands where the next stage (the
// clean-table board) stands. Each knife is a copy of the first shop knife's template.
#pragma once

#include <memory>

class ObjectsSpawner;
namespace platform {
class GameObject;
}

namespace content {

inline constexpr const char* CUT_OBJECTS_STAGE_TEMPLATE = "StageCutObjects";
inline constexpr const char* CLEAN_TABLE_STAGE_TEMPLATE = "StageCleanTable";
inline constexpr const char* DRAG_OBJECTS_STAGE_TEMPLATE = "StageDragObjects";
// The layer of the drag stage's jars.
inline constexpr const char* DRAG_OBJECTS_LAYER = "Game";

std::unique_ptr<platform::GameObject> BuildCutObjectsStageTemplate();
std::unique_ptr<platform::GameObject> BuildCleanTableStageTemplate();
std::unique_ptr<platform::GameObject> BuildDragObjectsStageTemplate();

// Where a food spawner drops its food: a box in its parent's space.
struct SpawnArea {
  float x = 0.0f, y = 1.0f, z = 0.0f;
  float width = 2.0f, height = 0.5f, depth = 1.5f;
  float spawnDelay = 0.15f;
};

// An ObjectsSpawner under `parent` dropping food inside `area`.
ObjectsSpawner* AddFoodSpawner(platform::GameObject& parent, const char* name,
                               const SpawnArea& area);

void RegisterCounterStageTemplates();

}  // namespace content
