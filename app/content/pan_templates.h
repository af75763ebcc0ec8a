// The pan's stages: the frying-pan stage (the rig with the pan, its grill, the five strategies,
// one quick-time template per kind and an animator whose toss clips throw the food, plus the
// stage's three bars) and the grill stage (the same rig brought in along a short path).
#pragma once

#include <memory>

namespace platform {
class GameObject;
}

namespace content {

inline constexpr const char* FRYING_PAN_STAGE_TEMPLATE = "StageFryingPan";
inline constexpr const char* GRILL_STAGE_TEMPLATE = "StageGrill";

std::unique_ptr<platform::GameObject> BuildFryingPanStageTemplate();
std::unique_ptr<platform::GameObject> BuildGrillStageTemplate();

void RegisterPanStageTemplates();

}  // namespace content
