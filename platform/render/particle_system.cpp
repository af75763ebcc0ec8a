/*
 * Emits and moves particles on the CPU. Each Simulate step first advances the clock and spawns
 * what bursts and rate call for, then moves all particles, reports collisions and finally removes
 * the expired ones. Emission depends on the playing and emitting flags, motion does not, so
 * particles already out live on after a plain Stop.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/time/time.h"

namespace platform {

namespace {
constexpr float GRAVITY = 9.81f;
}

// Copies the settings and the collision query only: live particles, playback state and
// OnParticleCollision listeners are left out, so a copy starts stopped and empty.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      startLifetimeMin(other.startLifetimeMin),
      startLifetimeMax(other.startLifetimeMax),
      startSpeedMin(other.startSpeedMin),
      startSpeedMax(other.startSpeedMax),
      startSizeMin(other.startSizeMin),
      startSizeMax(other.startSizeMax),
      gravityModifier(other.gravityModifier),
      rateOverTime(other.rateOverTime),
      shapeAngle(other.shapeAngle),
      maxParticles(other.maxParticles),
      bursts(other.bursts),
      killOnCollision(other.killOnCollision),
      _startColor(other._startColor),
      _collisionQuery(other._collisionQuery) {}

// Recolours live particles too, replacing colours given through SetParticles.
void ParticleSystem::SetStartColor(const Color& color) {
  _startColor = color;
  const Color32 c(color);
  for (Particle& p : _particles) p.startColor = c;
}

void ParticleSystem::OnCreate() {
  if (playOnAwake) Play();
}

// Calling it while already emitting changes nothing. Clock, fraction and burst index restart only
// from the stopped state.
void ParticleSystem::Play() {
  if (_playing && _emitting) return;
  if (!_playing) {
    _time = 0.0f;
    _emitAccumulator = 0.0f;
    _nextBurst = 0;
  }
  _playing = true;
  _emitting = true;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
  _emitting = false;
  _playing = false;
  if (behavior == ParticleStopBehavior::kStopEmittingAndClear) _particles.clear();
}

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Spawn(int count) {
  const Transform& t = GetTransform();
  const Vector3 origin = t.Position();
  const Quaternion rot = t.Rotation();
  const Color32 color(_startColor);
  // Scales a unit circle one unit ahead into a cone: at 45 degrees the factor is 1, so the rim
  // direction (1, 0, 1) is 45 degrees off forward. The clamp keeps the tangent finite.
  const float tanAngle = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
    const Vector2 spread = Random::InsideUnitCircle() * tanAngle;
    const Vector3 dir = (rot * Vector3(spread.x, spread.y, 1.0f)).Normalized();
    Particle p;
    p.position = origin;
    p.velocity = dir * Random::Range(startSpeedMin, startSpeedMax);
    p.startColor = color;
    p.startSize = Random::Range(startSizeMin, startSizeMax);
    p.startLifetime = std::max(Random::Range(startLifetimeMin, startLifetimeMax), 1e-4f);
    p.remainingLifetime = p.startLifetime;
    _particles.push_back(p);
  }
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out.assign(_particles.begin(), _particles.end());
  return static_cast<int>(_particles.size());
}

// Replaces all particles, skipping expired ones. The limit counts entries read: with maxParticles
// 2, one expired entry followed by two live ones leaves one particle.
void ParticleSystem::SetParticles(const std::vector<Particle>& in, int count) {
  count = std::clamp(count, 0, static_cast<int>(in.size()));
  _particles.clear();
  for (int i = 0; i < count && i < maxParticles; ++i) {
    const Particle& p = in[static_cast<std::size_t>(i)];
    if (p.remainingLifetime > 0.0f) _particles.push_back(p);
  }
}

void ParticleSystem::Tick() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Simulate(float dt) {
  // Written this way round so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0.0f)) return;
  // Emission.
  if (_playing && _emitting) {
    const float before = _time;
    _time += dt;
    if (looping && duration > 0.0f && _time >= duration) {
      // Bursts and rate carry into the next loop.
      while (_nextBurst < bursts.size() && bursts[_nextBurst].time < duration) {
        Spawn(bursts[_nextBurst].count);
        ++_nextBurst;
      }
      _time = std::fmod(_time, duration);
      _nextBurst = 0;
    }
    const float now = (!looping && _time > duration) ? duration : _time;
    // Stops at the first burst not yet due, so `bursts` must be sorted by time.
    while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= now) {
      Spawn(bursts[_nextBurst].count);
      ++_nextBurst;
    }
    const float emitSpan = (!looping && before >= duration) ? 0.0f : std::min(dt, duration);
    _emitAccumulator += rateOverTime * emitSpan;
    // Only whole particles spawn and the fraction is carried over: a rate of 50 over 0.05 s gives
    // 2.5, so 2 now and 0.5 kept.
    const int n = static_cast<int>(_emitAccumulator);
    _emitAccumulator -= static_cast<float>(n);
    Spawn(n);
    if (!looping && _time >= duration) _emitting = false;
  }
  // Motion.
  const Vector3 gravity(0.0f, -GRAVITY * gravityModifier * dt, 0.0f);
  // Goes by index and rereads the size, because a collision listener may change the list while it
  // is being walked.
  for (std::size_t i = 0; i < _particles.size(); ++i) {
    Particle& p = _particles[i];
    p.remainingLifetime -= dt;
    p.velocity += gravity;
    const Vector3 from = p.position;
    p.position += p.velocity * dt;
    if (!_collisionQuery || p.remainingLifetime <= 0.0f) continue;
    ParticleCollisionEvent hit;
    GameObject* other = nullptr;
    if (!_collisionQuery(from, p.position, hit, other) || !other) continue;
    hit.velocity = p.velocity;
    _hits.assign(1, hit);
    OnParticleCollision.Raise(other, _hits);
    if (i >= _particles.size()) break;  // a listener replaced the particles
    // Indexed again instead of using `p`, which may dangle once listeners have run.
    _particles[i].position = hit.intersection;
    if (killOnCollision) _particles[i].remainingLifetime = 0.0f;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
  // Tested after the removal, so a one-shot system stops playing in the same step its last
  // particle goes.
  if (_playing && !_emitting && !looping && _particles.empty()) _playing = false;
}

}  // namespace platform
