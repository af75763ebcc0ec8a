// Physics: the game-facing queries and settings of the physics world.
//
// Gravity, the layer collision matrix and queriesHitTriggers are global settings (reset between
// tests). Ray casts see colliders active in the world as of the last step or change; the layer
// mask tests each collider's object layer. Per-pair ignoring lasts until restored or until
// either collider is switched off or destroyed.
#pragma once

#include <vector>

#include "platform/math/ray.h"
#include "platform/math/vector3.h"
#include "platform/physics/collision.h"

namespace platform {

class Collider;

class Physics {
 public:
  static constexpr int ALL_LAYERS = -1;
  // Every layer but "Ignore Raycast" (2).
  static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << 2);
  static constexpr float INFINITE_DISTANCE = 1e30f;

  static Vector3 Gravity();
  static void SetGravity(const Vector3& gravity);
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // Nearest hit along the ray within maxDistance; false (hit untouched) when none.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                      int layerMask = DEFAULT_RAYCAST_LAYERS);
  static bool Raycast(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                      int layerMask = DEFAULT_RAYCAST_LAYERS);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                            int layerMask = DEFAULT_RAYCAST_LAYERS);

  // Stops (or restores) contacts between two colliders. A pair already touching parts without
  // an exit report.
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider* a, const Collider* b);

  // The layer collision matrix (symmetric; every pair collides by default).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // Which layers collide with `layer` (bit i for layer i).
  static int GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, int mask);

  // Back to the defaults: gravity (0, -9.81, 0), every layer pair colliding (test reset).
  static void ResetSettings();
};

}  // namespace platform
