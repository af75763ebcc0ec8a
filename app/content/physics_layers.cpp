/*
 * Names the physics layers and decides which of them collide. GameLayerTable is the single source
 * of indices; SetupPhysicsLayers first gives the names to LayerMask, then opens all collisions,
 * then narrows the knife layers through CollideOnlyWith, which finds its layers by name. That
 * order is required, since the lookups fail until the names are set.
 */
#include "app/content/physics_layers.h"

#include <initializer_list>

#include "foundation/util/game_layers.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"

namespace content {

namespace {

// Gives a negative index for a name that no layer has; callers check for it.
int Index(const char* name) { return platform::LayerMask::NameToLayer(name); }

// The layer touches only the listed layers.
void CollideOnlyWith(const char* layer, std::initializer_list<const char*> others) {
  // An unknown layer is left alone, and unknown partners are skipped. An empty result would be
  // mask 0, touching nothing.
  const int self = Index(layer);
  if (self < 0) return;
  int mask = 0;
  for (const char* other : others) {
    const int index = Index(other);
    if (index >= 0) mask |= 1 << index;
  }
  platform::Physics::SetLayerCollisionMask(self, mask);
}

}  // namespace

// Built on the first call and shared afterwards, so the returned reference stays valid.
const std::vector<LayerName>& GameLayerTable() {
  static const std::vector<LayerName> table = {
      {0, "Default"},
      {1, "TransparentFX"},
      {2, GameLayers::IGNORE_RAYCAST},
      {3, KNIFE_LAYER},
      {4, "Water"},
      {5, GameLayers::UI},
      {6, KNIFE_FORWARD_LAYER},
      {7, KNIFE_BACKWARD_LAYER},
      {8, GameLayers::GAME},
      {9, GameLayers::STATIC},
      {10, GameLayers::TRIGGER},
      {11, GameLayers::DYNAMIC},
      {12, GameLayers::BALL},
      {13, GameLayers::VEHICLE},
      {14, GameLayers::GROUND},
      {15, GameLayers::OBSTACLE},
      {16, GameLayers::CUTTABLE_FORWEARD},
      {17, GameLayers::CUTTABLE_BACKWARD},
      {18, GameLayers::FRYING_PLANE_OBJECTS},
      {19, GameLayers::FRYING_PLANE},
      {20, GameLayers::PLATE},
      {21, GameLayers::PLATE_OBJECTS},
      {22, GameLayers::DEADLY},
      {23, GameLayers::GATES},
      {24, GameLayers::HOLE_GROUND},
      {25, GameLayers::AVOID_GROUND},
      {26, GameLayers::VEHICLE_COLLIDER_ENVIRONMENTS},
      {27, GameLayers::WALL},
      {28, GameLayers::CONTAINER},
      {29, CAKE_PAN_LAYER},
  };
  return table;
}

void SetupPhysicsLayers() {
  for (const LayerName& entry : GameLayerTable()) {
    platform::LayerMask::SetLayerName(entry.layer, entry.name);
  }
  for (const LayerName& entry : GameLayerTable()) {
    // -1 has all bits set, so the layer meets all 32. Doing this first also clears earlier
    // restrictions.
    platform::Physics::SetLayerCollisionMask(entry.layer, -1);
  }
  // Sets bit 16 alone, mask 65536; the plain knife layer below gets bits 16 and 17, mask 196608.
  CollideOnlyWith(KNIFE_FORWARD_LAYER, {GameLayers::CUTTABLE_FORWEARD});
  CollideOnlyWith(KNIFE_BACKWARD_LAYER, {GameLayers::CUTTABLE_BACKWARD});
  CollideOnlyWith(KNIFE_LAYER, {GameLayers::CUTTABLE_FORWEARD, GameLayers::CUTTABLE_BACKWARD});
}

}  // namespace content
