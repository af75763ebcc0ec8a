// The autoplay's stage players by stage kind, from one explicit list (stage_players.cpp).
// A kind without a player is played by pressing next.
#pragma once

#include <memory>

#include "app/game_main/stage_player.h"
#include "game/model/game_types.h"

namespace game_main {

// A new player for a stage of this kind; none for a kind nobody plays.
std::unique_ptr<StagePlayer> MakeStagePlayer(LevelStageType type);

// The kind's name as the enum spells it ("CuttingBoardStage"); "Unknown" for other values.
const char* LevelStageTypeName(LevelStageType type);

}  // namespace game_main
