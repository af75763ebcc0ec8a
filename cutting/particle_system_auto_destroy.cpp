/*
 * Looks both components up once and keeps handles, so the check in each frame stays a plain
 * liveness test.
 */
#include "cutting/particle_system_auto_destroy.h"

void ParticleSystemAutoDestroy::OnFirstFrame() {
  _particleSystem = GetComponent<platform::ParticleSystem>();
  _poolMarker = GetComponent<TemplatePoolableObject>();
}

void ParticleSystemAutoDestroy::Tick() {
  platform::ParticleSystem* particles = _particleSystem.Get();
  // Without a particle system the object is left alone, not removed.
  if (!particles || particles->IsAlive()) return;
  if (_poolMarker) {
    PoolExtension::ReturnToPoolOrDestroy(&GetGameObject());
  } else {
    platform::Destroy(&GetGameObject());
  }
}
