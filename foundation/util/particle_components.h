// Particle helpers: an extra gravity applied to the live particles each frame, and a relay
// of a particle system's collisions to an event that carries the handler.
#pragma once

#include <vector>

#include "platform/events/event.h"
#include "platform/math/vector3.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

// Adds gravity to every live particle each frame; the stored y acts on the z axis and the
// stored z on the y axis.
class CustomParticleSystemGravity : public platform::Component {
  PLATFORM_COMPONENT(CustomParticleSystemGravity)

 public:
  platform::Vector3 gravity;

  CustomParticleSystemGravity() = default;
  CustomParticleSystemGravity(const CustomParticleSystemGravity& other)
      : platform::Component(other), gravity(other.gravity) {}

  void OnCreate() override { Initialize(); }
  void Tick() override;
  void Initialize();
  void CustomUpdate(float dt);
  // Initialises again, and every other such component below it.
  void Refresh();

 private:
  platform::Handle<platform::ParticleSystem> _cachedParticleSystem;
  std::vector<platform::Particle> _particles;
  int _numParticlesAlive = 0;
  bool _isInitialized = false;
};

class ParticleCollisionHandler;
using ParticleCollisionEvent =
    platform::Event<ParticleCollisionHandler*, platform::GameObject*,
                    const std::vector<platform::ParticleCollisionEvent>&, int>;

class ParticleCollisionHandler : public platform::Component {
  PLATFORM_COMPONENT(ParticleCollisionHandler)

 public:
  ParticleCollisionHandler() = default;
  ParticleCollisionHandler(const ParticleCollisionHandler& other) : platform::Component(other) {}

  ParticleCollisionEvent& GetParticleCollisionEvent() { return _particleCollisionEvent; }

  void OnCreate() override;
  void OnRemove() override { _particleCollisionEvent.RemoveAll(); }

 private:
  ParticleCollisionEvent _particleCollisionEvent;
  platform::Handle<platform::ParticleSystem> _part;
  std::vector<platform::ParticleCollisionEvent> _collisionEvents;
};
