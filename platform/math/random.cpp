/*
 * Turns four 32-bit words of state into random numbers. A seed is expanded into those words,
 * NextUInt advances them, and floats, bounded integers, points and rotations are derived from its
 * output. Since they share one stream, adding or reordering a call shifts what later calls return.
 * The static Random functions forward to one shared generator.
 */
#include "platform/math/random.h"

#include <cmath>
#include <random>

namespace platform {
namespace {

// Advances the caller's counter by a fixed step and returns a scrambled copy of it, so repeated
// calls yield the successive state words.
std::uint32_t SplitMix32(std::uint32_t& x) {
  std::uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void RandomGenerator::InitState(std::uint32_t seed) {
  std::uint32_t x = seed;
  for (auto& word : _state) word = SplitMix32(x);
  // An all-zero state maps to itself and would output 0 forever, so one word is forced nonzero.
  if (_state == State{}) _state[0] = 1;
}

void RandomGenerator::SetState(const State& state) {
  if (state == State{}) {
    InitState(0);
    return;
  }
  _state = state;
}

std::uint32_t RandomGenerator::NextUInt() {
  // Both result and t read word 1 before the update below changes it.
  const std::uint32_t result = Rotl(_state[1] * 5u, 7) * 9u;
  const std::uint32_t t = _state[1] << 9;
  _state[2] ^= _state[0];
  _state[3] ^= _state[1];
  _state[1] ^= _state[2];
  _state[0] ^= _state[3];
  _state[2] ^= t;
  _state[3] = Rotl(_state[3], 11);
  return result;
}

float RandomGenerator::Value() {
  // 24 random bits over 2^24 - 1 steps, so 0 and 1 are both reachable and exact.
  return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float RandomGenerator::Range(float min, float max) {
  const float v = min + (max - min) * Value();
  // Guard against rounding just past an end.
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  return Mathf::Clamp(v, lo, hi);
}

int RandomGenerator::Range(int min, int max) {
  if (min >= max) return min;
  // Subtracting in 64 bits avoids int overflow; the full int range gives 4294967295, which still
  // fits.
  const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Lemire's nearly divisionless bounded draw, unbiased.
  std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
  std::uint32_t low = static_cast<std::uint32_t>(product);
  if (low < span) {
    // This is 2^32 mod span, the count of low values to redraw. For span 3 it is 1, so just low =
    // 0 is rejected.
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(NextUInt()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) +
                          static_cast<std::int64_t>(product >> 32));
}

// Redraws points of the enclosing square until one lands in the circle, so the number of draws
// used varies.
Vector2 RandomGenerator::InsideUnitCircle() {
  while (true) {
    const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 RandomGenerator::InsideUnitSphere() {
  while (true) {
    const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 RandomGenerator::OnUnitSphere() {
  // Equal slices of z cover equal areas of the sphere, so a uniform z does not crowd the poles.
  const float z = Range(-1.0f, 1.0f);
  const float phi = Range(0.0f, 2.0f * Mathf::PI);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

Quaternion RandomGenerator::Rotation() {
  // Shoemake's uniform rotation from three uniforms.
  const float u1 = Value();
  const float u2 = Range(0.0f, 2.0f * Mathf::PI);
  const float u3 = Range(0.0f, 2.0f * Mathf::PI);
  // The squares of a and b sum to 1, so normalising below removes just rounding error.
  const float a = std::sqrt(1.0f - u1);
  const float b = std::sqrt(u1);
  return Quaternion::Normalize(
      {a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

RandomGenerator& Random::Generator() {
  // Built on the first call, even when that call is InitState, which then overwrites the system
  // seed.
  static RandomGenerator generator{std::random_device{}()};
  return generator;
}

void Random::InitState(std::uint32_t seed) { Generator().InitState(seed); }
RandomGenerator::State Random::GetState() { return Generator().GetState(); }
void Random::SetState(const RandomGenerator::State& state) { Generator().SetState(state); }
float Random::Value() { return Generator().Value(); }
float Random::Range(float min, float max) { return Generator().Range(min, max); }
int Random::Range(int min, int max) { return Generator().Range(min, max); }
Vector2 Random::InsideUnitCircle() { return Generator().InsideUnitCircle(); }
Vector3 Random::InsideUnitSphere() { return Generator().InsideUnitSphere(); }
Vector3 Random::OnUnitSphere() { return Generator().OnUnitSphere(); }
Quaternion Random::Rotation() { return Generator().Rotation(); }

}  // namespace platform
