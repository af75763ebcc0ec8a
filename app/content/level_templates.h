// The kitchen's stage and level templates: the cutting-board stage (board, knife slot, triggers,
// camera and knife poses, star thresholds 0.33 / 0.66 / 1.0 with a 0.1 penalty each), the plate,
// bowl and pie-plate stages (a plate utensil with its trigger and unload timeline each) and the
// level "LevelKitchen" that holds them over a static counter.
//
// The level template builds its stage templates through the TemplateRegistry, so register them
// all (RegisterLevelTemplates) before the first level is built. The board's knife comes from
// the equipped knife item when the level is customised.
#pragma once

#include <memory>

namespace platform {
class GameObject;
}

namespace content {

inline constexpr const char* LEVEL_TEMPLATE = "LevelKitchen";
inline constexpr const char* CUTTING_BOARD_STAGE_TEMPLATE = "StageCuttingBoard";
inline constexpr const char* PLATE_STAGE_TEMPLATE = "StagePlate";
inline constexpr const char* BOWL_STAGE_TEMPLATE = "StageBowl";
inline constexpr const char* PIE_PLATE_STAGE_TEMPLATE = "StagePiePlate";
inline constexpr const char* PUT_ON_PLATE_STAGE_TEMPLATE = "StagePutOnPlate";

std::unique_ptr<platform::GameObject> BuildCuttingBoardStageTemplate();
// kind: PlateLevelStage, BowlLevelStage or PiePlateLevelStage.
template <class StageT>
std::unique_ptr<platform::GameObject> BuildPlateStageTemplate(const char* name);
// The put-on-plate stage: tips the previous utensil's food onto its own plate.
std::unique_ptr<platform::GameObject> BuildPutOnPlateStageTemplate();
std::unique_ptr<platform::GameObject> BuildLevelTemplate();

void RegisterLevelTemplates();

}  // namespace content
