/*
 * Adds a custom pull to live particles each tick, and passes particle collisions on as an event.
 * The gravity component needs Initialize to find its system and size the particle buffer; until
 * then, updates do nothing.
 */
#include "foundation/util/particle_components.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/time/time.h"

void CustomParticleSystemGravity::Tick() { CustomUpdate(platform::Time::DeltaTime()); }

void CustomParticleSystemGravity::Initialize() {
  if (_isInitialized) return;
  _isInitialized = true;
  _cachedParticleSystem = GetComponent<platform::ParticleSystem>();
  if (platform::ParticleSystem* system = _cachedParticleSystem.Get()) {
    // A negative maximum would turn into a huge size when cast.
    _particles.resize(static_cast<std::size_t>(std::max(0, system->maxParticles)));
  }
}

void CustomParticleSystemGravity::CustomUpdate(float dt) {
  platform::ParticleSystem* system = _cachedParticleSystem.Get();
  if (!system) return;
  _numParticlesAlive = system->GetParticles(_particles);
  // The y and z of gravity trade places, so (0, -10, 0) over 0.5 s adds (0, 0, -5).
  const platform::Vector3 step = platform::Vector3(gravity.x, gravity.z, gravity.y) * dt;
  for (int i = 0; i < _numParticlesAlive; ++i)
    _particles[static_cast<std::size_t>(i)].velocity += step;
  // The loop changed only the buffer, so the particles have to be written back.
  system->SetParticles(_particles, _numParticlesAlive);
}

void CustomParticleSystemGravity::Refresh() {
  // Initialize returns early while this flag is set, so it is cleared to look up the system and
  // resize the buffer again.
  _isInitialized = false;
  Initialize();
  for (auto* other : GetGameObject().GetComponentsInChildren<CustomParticleSystemGravity>(true)) {
    if (other == this) continue;
    other->_isInitialized = false;
    other->Initialize();
  }
}

void ParticleCollisionHandler::OnCreate() {
  _part = GetComponent<platform::ParticleSystem>();
  platform::ParticleSystem* system = _part.Get();
  if (!system) return;
  system->OnParticleCollision.Add(
      *this, [this](platform::GameObject* other,
                    const std::vector<platform::ParticleCollisionEvent>& hits) {
        // The member list is refilled on each collision, so it holds the latest hits only.
        _collisionEvents.assign(hits.begin(), hits.end());
        _particleCollisionEvent.Raise(this, other, _collisionEvents,
                                      static_cast<int>(_collisionEvents.size()));
      });
}
