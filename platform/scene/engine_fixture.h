// GoogleTest fixture for every test that needs the engine.
//
// Each test gets a fresh process state (ResetForTests before and after), the engine-wide random
// generator seeded with RANDOM_SEED, a current Engine with a 1/60 s frame and a 0.02 s fixed step,
// and at teardown every object is destroyed (persistent ones too) in TearDown, while the derived
// fixture's members still live (a derived TearDown calls this one last), and the registries are
// reset again when the fixture goes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/events/test_reset.h"
#include "platform/math/random.h"
#include "platform/scene/engine.h"

namespace platform {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;
  static constexpr std::uint32_t RANDOM_SEED = 12345;

  explicit EngineFixture(EngineSettings settings = DefaultSettings()) {
    ResetForTests();
    Random::InitState(RANDOM_SEED);
    _engine = std::make_unique<Engine>(settings);
  }
  ~EngineFixture() override {
    _engine.reset();
    ResetForTests();
  }
  void TearDown() override { _engine.reset(); }

  static EngineSettings DefaultSettings() {
    EngineSettings s;
    s.frameDeltaTime = FRAME;
    s.fixedDeltaTime = 0.02f;
    return s;
  }

  Engine& GetEngine() { return *_engine; }
  void RunFrames(int n) { _engine->RunFrames(n); }
  void RunFrames(int n, float dt) { _engine->RunFrames(n, dt); }
  void RunFor(float seconds) { _engine->RunFor(seconds); }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 1000) {
    return _engine->RunUntil(done, maxFrames);
  }
  // Destroys the engine early (tests of teardown behaviour); later calls need a new one.
  void DestroyEngine() { _engine.reset(); }

 private:
  std::unique_ptr<Engine> _engine;
};

}  // namespace platform
