/*
 * Runs a real engine frame by frame and checks what its frame loop and object handles promise.
 * Most tests use a probe component as the witness: it either appends step names to the shared log,
 * which is then compared as one ordered list, or runs a callback on Tick. The log is a fixture
 * member because probes keep a pointer to it and are destroyed in TearDown, when fixture members
 * still exist.
 */
#include "platform/scene/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/physics_world.h"
#include "platform/scene/test_probe.h"
#include "platform/scene/timers.h"
#include "platform/time/time.h"

namespace platform {
namespace {

using testing::Probe;
using Log = std::vector<std::string>;

struct FakePhysics : IPhysicsWorld {
  explicit FakePhysics(Log* log) : log(log) {}
  void Step(float dt) override {
    log->push_back("physics.Step");
    lastDelta = dt;
    seenDelta = Time::DeltaTime();
  }
  Log* log;
  float lastDelta = 0.0f;
  float seenDelta = 0.0f;
};

// Suspends before it logs, so starting the routine adds no entry; the first one comes from a later
// resume inside a frame.
Routine Every(Log* log) {
  for (;;) {
    co_await WaitForNextFrame();
    log->push_back("routine");
  }
}

class EngineTest : public EngineFixture {
 protected:
  Log log;
};

TEST_F(EngineTest, OneFrameRunsItsPhasesInOrder) {
  FakePhysics physics(&log);
  GetEngine().SetPhysicsWorld(&physics);
  auto* probe = GameObject::Create("A")->AddComponent<Probe>(&log, "a");
  Timers::EveryPhysicsStep(probe, [&] { log.push_back("stepStream"); });
  Timers::Once(probe, 0.0f, [&] { log.push_back("timer"); });
  Timers::EveryFrame(probe, [&] { log.push_back("frameStream"); });
  Timers::NextFrame(probe, [&] { log.push_back("nextFrame"); });
  probe->StartRoutine(Every(&log));
  // Destroyed before its first frame, so it must show no OnFirstFrame or Tick, only the two
  // teardown steps at the end of the frame.
  Destroy(GameObject::Create("Doomed")->AddComponent<Probe>(&log, "doomed"));
  // Drops whatever the setup logged, leaving just the entries of the one frame.
  log.clear();

  // One frame of 0.02 s equals one fixed step, so each physics entry appears exactly once.
  GetEngine().Step(0.02f);
  EXPECT_EQ(log, (Log{"a.OnFirstFrame", "a.PhysicsTick", "stepStream", "physics.Step", "a.Tick",
                      "timer", "frameStream", "nextFrame", "routine", "a.LateTick",
                      "doomed.OnDeactivate", "doomed.OnRemove"}));
  EXPECT_FLOAT_EQ(physics.lastDelta, 0.02f);
  EXPECT_FLOAT_EQ(physics.seenDelta, 0.02f);
  // The engine doesn't own the physics world and outlives this local, so the pointer is taken back
  // here.
  GetEngine().SetPhysicsWorld(nullptr);
}

TEST_F(EngineTest, DriverRunsWholeFramesAndStopsWhenDone) {
  GetEngine().RunFor(1.0f);
  EXPECT_EQ(GetEngine().Clock().FrameCount(), 60);
  // 1 s / 0.02 s = 50 fixed steps, spread over 60 frames.
  EXPECT_EQ(GetEngine().Clock().FixedStepCount(), 50);
  int frames = 0;
  auto* probe = GameObject::Create("A")->AddComponent<Probe>();
  probe->onTick = [&] { ++frames; };
  // The condition is checked before each frame, so this stops after 3 ticks; the next call uses up
  // its 2 frames, giving 5.
  EXPECT_TRUE(RunUntil([&] { return frames == 3; }, 10));
  EXPECT_FALSE(RunUntil([] { return false; }, 2));
  EXPECT_EQ(frames, 5);
}

TEST_F(EngineTest, StepInsideAFrameIsRefused) {
  LogCapture capture;
  auto* probe = GameObject::Create("A")->AddComponent<Probe>();
  probe->onTick = [&] { GetEngine().Step(FRAME); };
  RunFrames(1);
  EXPECT_EQ(GetEngine().Clock().FrameCount(), 1);
  EXPECT_EQ(capture.Count(LogLevel::kError, "inside a frame"), 1);
}

TEST_F(EngineTest, CurrentEngineAndClockFollowConstruction) {
  EXPECT_EQ(Engine::Current(), &GetEngine());
  {
    Engine inner;
    EXPECT_EQ(Engine::Current(), &inner);
    inner.Step(0.5f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.5f);
  }
  EXPECT_EQ(Engine::Current(), &GetEngine());
  RunFrames(1);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), FRAME);
}

TEST_F(EngineTest, HandlesCompareByIdentity) {
  GameObject* a = GameObject::Create("A");
  auto* probe = a->AddComponent<Probe>();
  Handle<Probe> hp = probe;
  Handle<Component> hc = hp;
  Handle<Transform> ht = &a->GetTransform();
  EXPECT_TRUE(hc == hp);
  EXPECT_TRUE(hp == probe);
  EXPECT_FALSE(hp == Handle<Probe>());
  EXPECT_EQ(ht->GetGameObject().Name(), "A");
  Destroy(a);
  // Handles read as null straight after Destroy, with no frame run in between.
  EXPECT_TRUE(hc == nullptr);
  EXPECT_FALSE(ht);
  EXPECT_TRUE(hc == hp);  // identity stays after destruction
}

}  // namespace
}  // namespace platform
