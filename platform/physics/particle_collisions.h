// Particle collisions against the physics world: particles of a ParticleSystem that cross a
// collider (on a layer of `layerMask`) raise its OnParticleCollision with that collider's
// object. Triggers are not hit.
#pragma once

#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"

namespace platform {

void EnableParticleCollisions(ParticleSystem& system,
                              int layerMask = Physics::DEFAULT_RAYCAST_LAYERS);

}  // namespace platform
