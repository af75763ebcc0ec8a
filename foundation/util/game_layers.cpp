/*
 * Turns physics layer names into indices or one-bit masks through a cache that lives for the whole
 * process. A mask getter passes its name to MaskOf, which gets the index from Index and shifts it
 * into place with Bit. The two RealLayer getters stop at the index, so their results belong in
 * CheckLayer's first argument, while masks belong in its second.
 */
#include "foundation/util/game_layers.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/physics/layer_mask.h"

namespace {
struct LayerCache {
  std::unordered_map<std::string, int> known;  // names found in the table
  std::unordered_set<std::string> reported;    // unknown names already logged
};
// The reset hook is registered once, on the first call, and swaps in an empty cache so that names
// are looked up and reported afresh.
LayerCache& Cache() {
  static LayerCache cache;
  static const bool hooked = [] {
    platform::RegisterTestReset([] { Cache() = LayerCache(); });
    return true;
  }();
  (void)hooked;
  return cache;
}
// Looked up on first use, once the scene has named its layers; unknown names are tried
// again later (and logged once).
int Index(const char* name) {
  // The name becomes a std::string key, so it must not be null. An index found once is kept until
  // a test reset, even if the layer is renamed.
  LayerCache& cache = Cache();
  auto it = cache.known.find(name);
  if (it != cache.known.end()) return it->second;
  const int layer = platform::LayerMask::NameToLayer(name);
  if (layer >= 0) {
    cache.known.emplace(name, layer);
  } else if (cache.reported.insert(name).second) {
    platform::LogError("GameLayers: no physics layer named \"", name, "\"");
  }
  return layer;
}
int Bit(int layer) {
  if (layer < 0) return 0;
  // The shift is unsigned so that layer 31 is well defined. Layer 8 gives 256, and layer 33 wraps
  // to bit 1.
  return static_cast<int>(std::uint32_t{1} << (static_cast<unsigned>(layer) % 32u));
}
}  // namespace

int GameLayers::MaskOf(const char* layerName) { return Bit(Index(layerName)); }

bool GameLayers::CheckLayer(int layer, int layerMask) {
  if (layer < 0) return false;
  // Shifting as unsigned keeps the sign bit of a mask using layer 31 from smearing.
  return (static_cast<std::uint32_t>(layerMask) >> (static_cast<unsigned>(layer) % 32u)) & 1u;
}

int GameLayers::StaticLayer() { return MaskOf(STATIC); }
int GameLayers::DynamicLayer() { return MaskOf(DYNAMIC); }
int GameLayers::IgnoreRaycast() { return MaskOf(IGNORE_RAYCAST); }
int GameLayers::VehicleLayer() { return MaskOf(VEHICLE); }
int GameLayers::GroundLayer() { return MaskOf(GROUND); }
int GameLayers::ObstacleLayer() { return MaskOf(OBSTACLE); }
int GameLayers::DeadlyLayer() { return MaskOf(DEADLY); }
int GameLayers::VehicleColliderEnvironmentsLayer() { return MaskOf(VEHICLE_COLLIDER_ENVIRONMENTS); }
int GameLayers::WallLayer() { return MaskOf(WALL); }
int GameLayers::HoleGround() { return MaskOf(HOLE_GROUND); }
int GameLayers::AvoidGround() { return MaskOf(AVOID_GROUND); }
int GameLayers::BallLayer() { return MaskOf(BALL); }
int GameLayers::GatesLayer() { return MaskOf(GATES); }
int GameLayers::CuttableForwardLayer() { return MaskOf(CUTTABLE_FORWEARD); }
int GameLayers::CuttableBackwardLayer() { return MaskOf(CUTTABLE_BACKWARD); }
int GameLayers::FryingPlaneLayer() { return MaskOf(FRYING_PLANE); }
int GameLayers::FryingPlaneObjectsRealLayer() { return Index(FRYING_PLANE_OBJECTS); }
int GameLayers::FryingPlaneObjectsLayer() { return Bit(FryingPlaneObjectsRealLayer()); }
int GameLayers::PlateLayer() { return MaskOf(PLATE); }
int GameLayers::PlateObjectsRealLayer() { return Index(PLATE_OBJECTS); }
int GameLayers::PlateObjectsLayer() { return Bit(PlateObjectsRealLayer()); }
int GameLayers::ContainerLayer() { return MaskOf(CONTAINER); }
