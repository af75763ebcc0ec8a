// Particle system: a CPU particle emitter on a scene object.
//
// Particles live in world space. While playing it emits rateOverTime particles a second (and
// its bursts) during `duration` seconds, looping or not; a non-looping system stops by itself
// once its duration is over and its last particle died (IsAlive turns false). Stop stops
// emitting (live particles run out) or clears them too. Live particles can be read and written
// back each frame. Simulation runs in Tick on scaled time. Collisions, when a collision query is
// set, raise OnParticleCollision on this system for the object hit.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/events/event.h"
#include "platform/math/color.h"
#include "platform/math/random.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace platform {

struct Particle {
  Vector3 position;
  Vector3 velocity;
  Color32 startColor{255, 255, 255, 255};
  float startSize = 1.0f;
  float startLifetime = 1.0f;
  float remainingLifetime = 1.0f;
};

struct ParticleCollisionEvent {
  Vector3 intersection;
  Vector3 normal;
  Vector3 velocity;
};

enum class ParticleStopBehavior { kStopEmitting, kStopEmittingAndClear };

class ParticleSystem : public Component {
  PLATFORM_COMPONENT(ParticleSystem)

 public:
  struct Burst {
    float time = 0.0f;
    int count = 0;
  };
  // Casts a particle's move from `from` to `to`; fills the event and the object hit.
  using CollisionQuery = std::function<bool(const Vector3& from, const Vector3& to,
                                            ParticleCollisionEvent& hit, GameObject*& other)>;

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);

  // Design data (public fields, as the editor sets them).
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetimeMin = 5.0f, startLifetimeMax = 5.0f;
  float startSpeedMin = 5.0f, startSpeedMax = 5.0f;
  float startSizeMin = 1.0f, startSizeMax = 1.0f;
  float gravityModifier = 0.0f;
  float rateOverTime = 10.0f;
  // Half-angle (degrees) of the cone around the object's forward axis the particles leave in.
  float shapeAngle = 25.0f;
  int maxParticles = 1000;
  std::vector<Burst> bursts;
  // When set, particles collide with what it reports (and die on impact when asked).
  bool killOnCollision = false;

  Color StartColor() const { return _startColor; }
  // Colour of new particles; live ones are tinted too.
  void SetStartColor(const Color& color);

  void Play();
  void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::kStopEmitting);
  void Clear() { _particles.clear(); }
  void Emit(int count);
  bool IsPlaying() const { return _playing; }
  bool IsEmitting() const { return _playing && _emitting; }
  // Playing, or particles still alive.
  bool IsAlive() const { return _playing || !_particles.empty(); }
  int ParticleCount() const { return static_cast<int>(_particles.size()); }
  float Time() const { return _time; }

  // Copies the live particles into `out` (resized to fit); returns their count.
  int GetParticles(std::vector<Particle>& out) const;
  // Replaces the live particles with the first `count` of `in` (those with lifetime left).
  void SetParticles(const std::vector<Particle>& in, int count);

  // Advances by `dt` seconds (Tick does this with the frame's scaled delta).
  void Simulate(float dt);

  void SetCollisionQuery(CollisionQuery query) { _collisionQuery = std::move(query); }
  Event<GameObject*, const std::vector<ParticleCollisionEvent>&> OnParticleCollision;

  void OnCreate() override;
  void Tick() override;

 private:
  void Spawn(int count);

  Color _startColor = Color::White;
  std::vector<Particle> _particles;
  std::vector<ParticleCollisionEvent> _hits;
  CollisionQuery _collisionQuery;
  float _time = 0.0f;
  float _emitAccumulator = 0.0f;
  std::size_t _nextBurst = 0;
  bool _playing = false;
  bool _emitting = false;
};

}  // namespace platform
