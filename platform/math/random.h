// Seedable pseudo-random numbers (xoshiro128**), identical on every platform for one seed.
//
// `RandomGenerator` is a value type for private streams; `Random` is the engine-wide source
// that game code draws from, used from the main thread only. Unless InitState is called the
// engine-wide source starts from a seed taken from the system; tests and the headless run fix it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

class RandomGenerator {
 public:
  using State = std::array<std::uint32_t, 4>;

  explicit RandomGenerator(std::uint32_t seed = 0) { InitState(seed); }

  void InitState(std::uint32_t seed);
  State GetState() const { return _state; }
  // A state of all zeros is invalid for the generator and is replaced by the state of seed 0.
  void SetState(const State& state);

  std::uint32_t NextUInt();
  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform in [min, max], both ends included (the order of the ends does not matter).
  float Range(float min, float max);
  // Uniform in [min, max), max excluded; min when min >= max.
  int Range(int min, int max);
  Vector2 InsideUnitCircle();
  Vector3 InsideUnitSphere();
  Vector3 OnUnitSphere();
  // A uniformly distributed rotation.
  Quaternion Rotation();

 private:
  State _state{};
};

struct Random {
  static void InitState(std::uint32_t seed);
  static RandomGenerator::State GetState();
  static void SetState(const RandomGenerator::State& state);

  static float Value();
  static float Range(float min, float max);
  static int Range(int min, int max);
  static Vector2 InsideUnitCircle();
  static Vector3 InsideUnitSphere();
  static Vector3 OnUnitSphere();
  static Quaternion Rotation();

  // The engine-wide generator itself.
  static RandomGenerator& Generator();
};

}  // namespace platform
