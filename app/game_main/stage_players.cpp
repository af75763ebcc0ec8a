/*
 * Turns a stage kind into a new player by scanning a small table of kinds and plain function
 * pointers, where the first matching row wins. The factories are declared here instead of in a
 * shared header, so this list is the only link between a kind and its player, and each one named
 * in the table must be defined somewhere or the program won't link. The name lookup is a separate
 * switch that doesn't read the table: Bowl and PiePlate, for instance, have a name but no row.
 */
#include "app/game_main/stage_players.h"

namespace game_main {

// One factory per played kind, each in its own autoplay_<kind>.cpp.
std::unique_ptr<StagePlayer> MakeCuttingBoardPlayer();
std::unique_ptr<StagePlayer> MakeFryingPanPlayer();
std::unique_ptr<StagePlayer> MakeGrillPlayer();
std::unique_ptr<StagePlayer> MakeCutObjectsPlayer();
std::unique_ptr<StagePlayer> MakeCleanTablePlayer();
std::unique_ptr<StagePlayer> MakeDragObjectsPlayer();
std::unique_ptr<StagePlayer> MakeFridgePlayer();
std::unique_ptr<StagePlayer> MakeBlenderPlayer();
std::unique_ptr<StagePlayer> MakeGlassPlayer();
std::unique_ptr<StagePlayer> MakeDoughPlayer();
std::unique_ptr<StagePlayer> MakeBakerPlayer();

namespace {

struct StagePlayerEntry {
  LevelStageType type;
  std::unique_ptr<StagePlayer> (*make)();
};

// Add a line per played kind.
const StagePlayerEntry STAGE_PLAYERS[] = {
    {LevelStageType::CuttingBoardStage, &MakeCuttingBoardPlayer},
    {LevelStageType::FryingPanStage, &MakeFryingPanPlayer},
    {LevelStageType::Grill, &MakeGrillPlayer},
    {LevelStageType::CutObjects, &MakeCutObjectsPlayer},
    {LevelStageType::CleanTable, &MakeCleanTablePlayer},
    {LevelStageType::DragObjects, &MakeDragObjectsPlayer},
    {LevelStageType::Fridge, &MakeFridgePlayer},
    {LevelStageType::BlenderStage, &MakeBlenderPlayer},
    {LevelStageType::Glass, &MakeGlassPlayer},
    {LevelStageType::Dough, &MakeDoughPlayer},
    {LevelStageType::Baker, &MakeBakerPlayer},
};

}  // namespace

// Each call that finds a row builds a fresh player, which the caller owns. A kind without a row,
// such as PutOnPlate, falls out of the loop and gives null, so callers must test the result.
std::unique_ptr<StagePlayer> MakeStagePlayer(LevelStageType type) {
  for (const StagePlayerEntry& entry : STAGE_PLAYERS) {
    if (entry.type == type) return entry.make();
  }
  return nullptr;
}

// The switch has no default, which lets a compiler warn when a new enumerator lacks a case. The
// names are string literals and need no freeing.
const char* LevelStageTypeName(LevelStageType type) {
  switch (type) {
    case LevelStageType::None:
      return "None";
    case LevelStageType::DragObjects:
      return "DragObjects";
    case LevelStageType::CutObjects:
      return "CutObjects";
    case LevelStageType::CleanTable:
      return "CleanTable";
    case LevelStageType::Grill:
      return "Grill";
    case LevelStageType::PutOnPlate:
      return "PutOnPlate";
    case LevelStageType::CuttingBoardStage:
      return "CuttingBoardStage";
    case LevelStageType::FryingPanStage:
      return "FryingPanStage";
    case LevelStageType::PlateStage:
      return "PlateStage";
    case LevelStageType::BlenderStage:
      return "BlenderStage";
    case LevelStageType::Glass:
      return "Glass";
    case LevelStageType::Bowl:
      return "Bowl";
    case LevelStageType::Fridge:
      return "Fridge";
    case LevelStageType::Dough:
      return "Dough";
    case LevelStageType::Baker:
      return "Baker";
    case LevelStageType::PiePlate:
      return "PiePlate";
  }
  return "Unknown";
}

}  // namespace game_main
