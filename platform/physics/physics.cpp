/*
 * Holds the global physics settings and forwards queries to the physics world. Settings live in a
 * function-local static, so they can be set before a world exists. Queries use the existing world
 * and report no hit when there is none. Changes to the layer matrix are stored here first, and
 * then the world is told to filter its pairs again.
 */
#include "platform/physics/physics.h"

#include <array>
#include <cstdint>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"

namespace platform {

namespace {

struct Settings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  // Bit j of entry i is set when layers i and j collide. The matrix is kept symmetric, so reading
  // one row is enough.
  std::array<std::uint32_t, 32> layerMasks;
  bool queriesHitTriggers = true;
  Settings() { layerMasks.fill(0xffffffffu); }
};

Settings& Get() {
  static Settings settings = [] {
    RegisterTestReset([] { Physics::ResetSettings(); });
    return Settings();
  }();
  return settings;
}

bool ValidLayer(int layer, const char* where) {
  if (layer < 0 || layer >= 32) {
    LogError(where, ": layer ", layer, " out of range");
    return false;
  }
  return true;
}

// Bodies must re-check their pairs after a matrix change.
void RefilterWorld() {
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RefilterAll();
}

}  // namespace

Vector3 Physics::Gravity() { return Get().gravity; }
void Physics::SetGravity(const Vector3& gravity) { Get().gravity = gravity; }
bool Physics::QueriesHitTriggers() { return Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { Get().queriesHitTriggers = hit; }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  PhysicsWorld* w = PhysicsWorld::Existing();
  if (!w) return false;
  // The last two arguments choose the result: a single hit here, a list of hits in RaycastAll.
  return w->Raycast(ray, maxDistance, layerMask, QueriesHitTriggers(), &hit, nullptr);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  RaycastHit unused;
  return Raycast(ray, unused, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  if (PhysicsWorld* w = PhysicsWorld::Existing()) {
    w->Raycast(ray, maxDistance, layerMask, QueriesHitTriggers(), nullptr, &hits);
  }
  return hits;
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b || a == b) {
    LogError("Physics::IgnoreCollision: needs two different colliders");
    return;
  }
  // Ignored pairs are stored in the world, not in Settings, so this one needs a world to write to.
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->SetIgnore(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
  PhysicsWorld* w = PhysicsWorld::Existing();
  return w && a && b && w->IsIgnored(a, b);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1, "Physics::IgnoreLayerCollision") ||
      !ValidLayer(layer2, "Physics::IgnoreLayerCollision")) {
    return;
  }
  // Both halves of the matrix change together. Ignoring 8 and 9 clears bit 9 in row 8 and bit 8 in
  // row 9; with equal layers both writes hit the same bit.
  auto& m = Get().layerMasks;
  const std::uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
  if (ignore) {
    m[static_cast<std::size_t>(layer1)] &= ~bit2;
    m[static_cast<std::size_t>(layer2)] &= ~bit1;
  } else {
    m[static_cast<std::size_t>(layer1)] |= bit2;
    m[static_cast<std::size_t>(layer2)] |= bit1;
  }
  RefilterWorld();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // A bad index reads as "not ignored" without logging, unlike the setters.
  if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
  return (Get().layerMasks[static_cast<std::size_t>(layer1)] & (1u << layer2)) == 0;
}

int Physics::GetLayerCollisionMask(int layer) {
  if (!ValidLayer(layer, "Physics::GetLayerCollisionMask")) return 0;
  return static_cast<int>(Get().layerMasks[static_cast<std::size_t>(layer)]);
}

void Physics::SetLayerCollisionMask(int layer, int mask) {
  if (!ValidLayer(layer, "Physics::SetLayerCollisionMask")) return;
  // Goes through IgnoreLayerCollision to update the mirrored bit in the other rows as well. Mask 5
  // for layer 3 leaves it colliding with layers 0 and 2 only, not with itself. The world is
  // refiltered once per layer, 32 times in all.
  for (int other = 0; other < 32; ++other) {
    IgnoreLayerCollision(layer, other, (static_cast<std::uint32_t>(mask) & (1u << other)) == 0);
  }
}

void Physics::ResetSettings() {
  Settings& s = Get();
  // Assigning a fresh Settings restores gravity, the trigger flag and all mask bits together.
  s = Settings();
}

}  // namespace platform
