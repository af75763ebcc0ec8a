/*
 * Drives single plates outside a level and checks their unload callback, drag ramp, completion
 * effect and clean-up, then the DragRamp routine by itself. MakeLivePlate supplies each plate with
 * a 0.5 s unload tween and a 1 s ramp towards drag 1 to 2 and angular drag 3 to 4. Frames pass
 * inside RunFor, RunFrames and RunUntilTrue, so a check placed before such a call sees what
 * happened synchronously.
 */
#include "stages/serving/plate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/particle_system.h"
#include "stages/serving/drag_ramp.h"
#include "stages/serving/serving_test_level.h"

namespace serving_test {
namespace {

using PlateTest = ServingLevelTest;

TEST_F(PlateTest, IsDefaultFromCreation) {
  Plate* plate = MakeLivePlate();
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->CurrentContainerState(), TablewareContainerState::Default);
}

TEST_F(PlateTest, UnloadCallsBackOnceWhenTheEventTweenEnds) {
  Plate* plate = MakeLivePlate();
  int calls = 0;
  plate->UnloadCookedObjects(nullptr, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(RunUntilTrue([&] { return calls > 0; }, 2.0f));
  // The plate's listener on the tween is gone after the first end, so the replay below cannot
  // count a second time.
  EXPECT_EQ(plate->eventTween.Get()->OnSetEndState().Count(), 0);
  // Playing the animation again reaches the end state again, but nobody waits any more.
  plate->unloadAnimation.Get()->PlayForwardFromStart();
  RunFor(1.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(PlateTest, UnloadWithoutEventTweenCallsBackAtOnce) {
  Plate* plate = MakeLivePlate();
  plate->eventTween = nullptr;
  platform::LogCapture log;
  int calls = 0;
  plate->UnloadCookedObjects(nullptr, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.Contains("event tween"));
}

TEST_F(PlateTest, DragRampMovesEveryLiveCuttableToTargetsInItsRanges) {
  Plate* plate = MakeLivePlate();
  Rigidbody* a = MakeFood("a", {0, 0, 0});
  Rigidbody* b = MakeFood("b", {1, 0, 0});
  Rigidbody* gone = MakeFood("gone", {2, 0, 0});
  a->SetDrag(0.0f);
  b->SetDrag(10.0f);
  plate->SetObjectsDrag();
  RunFor(0.5f);
  // Halfway through the 1 s ramp each body is between its own start value and its target: a climbs
  // from 0, b falls from 10.
  EXPECT_GT(a->Drag(), 0.0f);
  EXPECT_LT(a->Drag(), 2.0f);
  EXPECT_GT(b->Drag(), 1.0f);
  EXPECT_LT(b->Drag(), 10.0f);
  platform::Destroy(&gone->GetGameObject());  // left alone from now on
  // 0.5 s plus 0.6 s outlasts the 1 s ramp, so the survivors must have reached their targets.
  RunFor(0.6f);
  for (Rigidbody* body : {a, b}) {
    EXPECT_TRUE(plate->objectsDrag.ContainsValue(body->Drag())) << body->Drag();
    EXPECT_TRUE(plate->objectsAngularDrag.ContainsValue(body->AngularDrag()))
        << body->AngularDrag();
  }
  const float settled = a->Drag();
  RunFor(0.5f);
  EXPECT_EQ(a->Drag(), settled);  // the ramp has ended
}

TEST_F(PlateTest, CompletionEffectPlaysOnlyWhenThereIsOne) {
  Plate* plate = MakeLivePlate();
  plate->PlayCompleteParticleSystem();  // none: nothing happens
  GameObject* fx = GameObject::Create("Fx");
  auto* effect = fx->AddComponent<platform::ParticleSystem>();
  effect->playOnAwake = false;
  effect->Stop();
  plate->completeParticleSystem = effect;
  plate->PlayCompleteParticleSystem();
  EXPECT_TRUE(effect->IsPlaying());
}

TEST_F(PlateTest, RemovalClearsTheTriggerEnterListeners) {
  Plate* plate = MakeLivePlate();
  // The sensor is an object of its own, so it outlives the plate and its listener count can still
  // be read.
  GameObject* o = GameObject::Create("PlateSensor");
  auto* trigger = o->AddComponent<TriggerHandler>();
  plate->triggerHandler = trigger;
  trigger->OnContactEnterEvent().Add([](TriggerHandler*, platform::Collider*) {});
  platform::Destroy(&plate->GetGameObject());
  RunFrames(1);
  EXPECT_EQ(trigger->OnContactEnterEvent().Count(), 0);
}

TEST_F(PlateTest, RampRunsFromCurveZeroAndEndsWithOneCurveOneStep) {
  Plate* owner = MakeLivePlate();
  struct Case {
    float duration;
    std::size_t minSteps;  // at the call, then one a frame
  };
  // At 60 frames a second, 0.5 s gives 30 steps; a zero or negative duration gives a single step
  // at 1.
  const Case cases[] = {{0.5f, 30}, {0.0f, 1}, {-1.0f, 1}};
  for (const Case& c : cases) {
    std::vector<float> seen;
    owner->StartRoutine(
        DragRamp::Run(c.duration, platform::AnimationCurve::Linear(0, 0, 1, 1), [&seen](float a) {
          seen.push_back(a);
          return true;
        }));
    ASSERT_FALSE(seen.empty()) << c.duration;
    EXPECT_FLOAT_EQ(seen.front(), c.duration > 0.0f ? 0.0f : 1.0f);
    // Also lets the routine end before seen, which it holds by reference, goes out of scope.
    RunFor(1.0f);
    EXPECT_GE(seen.size(), c.minSteps);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1.0f), 1) << c.duration;
  }
  EXPECT_FLOAT_EQ(DragRamp::Lerp(1.0f, 3.0f, 0.5f), 2.0f);
  // Factors outside 0 to 1 are clamped: 2 gives the upper end 3, and -1 gives the lower end 1.
  EXPECT_FLOAT_EQ(DragRamp::Lerp(1.0f, 3.0f, 2.0f), 3.0f);
  EXPECT_FLOAT_EQ(DragRamp::Lerp(1.0f, 3.0f, -1.0f), 1.0f);
}

}  // namespace
}  // namespace serving_test
