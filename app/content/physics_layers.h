// The game's physics layer table and layer collision matrix.
//
// SetupPhysicsLayers names every layer of GameLayers plus "CakePan" and the knife's blade
// layers, then sets the matrix: every pair collides except the blade layers, which touch only
// the cuttables of their sweep side ("KnifeForward" the "CuttableForward" pieces,
// "KnifeBackward" the "CuttableBackward" pieces, "Knife" both). Call it once at start-up,
// before any scene object looks a layer up; calling it again gives the same table.
#pragma once

#include <string>
#include <vector>

namespace content {

inline constexpr const char* KNIFE_LAYER = "Knife";
inline constexpr const char* KNIFE_FORWARD_LAYER = "KnifeForward";
inline constexpr const char* KNIFE_BACKWARD_LAYER = "KnifeBackward";
inline constexpr const char* CAKE_PAN_LAYER = "CakePan";
// Where cuttables lie while they are not being swept (the knife's default cuttable layer).
inline constexpr const char* DEFAULT_CUTTABLE_LAYER = "Dynamic";

struct LayerName {
  int layer = 0;
  std::string name;
};

// The game's layers (the engine's built-in names included), by index.
const std::vector<LayerName>& GameLayerTable();
void SetupPhysicsLayers();

}  // namespace content
