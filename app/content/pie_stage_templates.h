// The pie stages: the dough stage (a cake pan on the "CakePan" layer with its pie, dough
// surface grid, coverage zones and render camera, and the piping bag whose drops come from the
// "DoughDrop" template) and the oven stage (the oven with its door timelines, hold-and-release
// controller, grill and round bar). A pie is poured, carried into the oven, baked and flown
// onto the pie plate.
#pragma once

#include <memory>

namespace platform {
class GameObject;
}

namespace content {

inline constexpr const char* DOUGH_STAGE_TEMPLATE = "StageDough";
inline constexpr const char* BAKER_STAGE_TEMPLATE = "StageBaker";
inline constexpr const char* DOUGH_DROP_TEMPLATE = "DoughDrop";

std::unique_ptr<platform::GameObject> BuildDoughDropTemplate();
std::unique_ptr<platform::GameObject> BuildDoughStageTemplate();
std::unique_ptr<platform::GameObject> BuildBakerStageTemplate();

void RegisterPieStageTemplates();

}  // namespace content
