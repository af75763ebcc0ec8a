/*
 * Installs a callback that casts a ray along each queried particle move and reports the first
 * collider's point, normal and object.
 */
#include "platform/physics/particle_collisions.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace platform {

void EnableParticleCollisions(ParticleSystem& system, int layerMask) {
  system.SetCollisionQuery([layerMask](const Vector3& from, const Vector3& to,
                                       ParticleCollisionEvent& hit, GameObject*& other) {
    // Looked up on every query, so the callback can outlive a world. A move of zero length has no
    // direction to cast along.
    PhysicsWorld* world = PhysicsWorld::Existing();
    const Vector3 step = to - from;
    const float length = step.Magnitude();
    if (!world || length <= 0.0f) return false;
    RaycastHit rayHit;
    if (!world->Raycast(Ray(from, step), length, layerMask, false, &rayHit, nullptr)) {
      return false;
    }
    hit.intersection = rayHit.point;
    hit.normal = rayHit.normal;
    other = &rayHit.collider->GetGameObject();
    return true;
  });
}

}  // namespace platform
