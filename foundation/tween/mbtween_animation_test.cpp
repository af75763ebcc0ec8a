/*
 * These tests drive tween animations through simulated frames and check positions, states and
 * event counts. The first fixture builds one scene with two staggered position tweens under a
 * shared animation. The tests start a run on the animation or directly on a tween, let time pass
 * with RunFor, RunFrames or RunUntil, and then read the result. The second fixture starts from an
 * empty scene, for the composite and for single tweens. Checks made before the first frame cover
 * what a call does at once; those after it cover what ticking does.
 */
#include "foundation/tween/mbtween_animation.h"

#include <gtest/gtest.h>

#include "foundation/tween/mbtween_transform.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"

namespace {

using platform::GameObject;
using platform::Vector3;

class MBTweenAnimationTest : public platform::EngineFixture {
 protected:
  MBTweenAnimationTest() {
    holder = GameObject::Create("screen");
    root = GameObject::Create("root", &holder->GetTransform());
    extra = GameObject::Create("extra");
    renderer = extra->AddComponent<platform::MeshRenderer>();
    // With 0.5 s runs, early moves from 0 to 0.5 s and late from 0.3 to 0.8 s. The expected times
    // in the tests below rest on these numbers.
    early = AddTween("early", 0.0f);
    late = AddTween("late", 0.3f);
    animation = holder->AddComponent<MBTweenAnimation>();
    animation->rootToDeactivate = root;
    animation->renderersToDeactivate.push_back(renderer);
    animation->additionalsToDeactivate.push_back(extra);
    animation->tweens.push_back({early, 0.0f, false});
    animation->tweens.push_back({late, 0.3f, false});
    animation->OnEndStateSet.Add([this] { ++ends; });
    animation->OnBeginStateSet.Add([this] { ++begins; });
  }

  // A 0.5 s position tween from x 0 to x 1, created idle.
  MBTweenPosition* AddTween(const char* name, float delay) {
    GameObject* object = GameObject::Create(name, &root->GetTransform());
    // The object stays inactive until the component is disabled, because the creation step of an
    // enabled tween snaps it to its begin value and starts a run. Activating first would leave the
    // tween already playing.
    object->SetActive(false);
    auto* tween = object->AddComponent<MBTweenPosition>();
    tween->SetEnabled(false);
    object->SetActive(true);
    tween->duration = 0.5f;
    tween->delay = delay;
    tween->endPosition = Vector3(1.0f, 0.0f, 0.0f);
    return tween;
  }

  static float X(const MBTweenPosition* tween) { return tween->GetTransform().LocalPosition().x; }

  GameObject* holder = nullptr;
  GameObject* root = nullptr;
  GameObject* extra = nullptr;
  platform::MeshRenderer* renderer = nullptr;
  MBTweenPosition* early = nullptr;
  MBTweenPosition* late = nullptr;
  MBTweenAnimation* animation = nullptr;
  // Both counters are raised by the animation's own events, not by those of the single tweens, so
  // a value of 1 means one arrival of the whole group.
  int ends = 0;
  int begins = 0;
};

TEST_F(MBTweenAnimationTest, ShowStartsEachTweenAfterItsDelayAndEndsWhenAllAreDone) {
  animation->SetBeginStateImmediately();
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_FALSE(renderer->Enabled());
  EXPECT_FALSE(extra->ActiveSelf());

  animation->SetEndState(0.2f);
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_TRUE(renderer->Enabled());
  EXPECT_TRUE(extra->ActiveSelf());
  // The late tween ends last, at 0.3 + 0.5 = 0.8 s. The 0.2 s start delay passed to SetEndState is
  // not part of the total.
  EXPECT_FLOAT_EQ(animation->TotalDuration(), 0.8f);

  // At 0.18 s the 0.2 s start delay is still running, so even the tween without a delay of its own
  // has not moved.
  RunFor(0.18f);
  EXPECT_FLOAT_EQ(X(early), 0.0f);
  // About 0.28 s in, early is under way, while late waits for 0.2 + 0.3 = 0.5 s.
  RunFor(0.1f);
  EXPECT_GT(X(early), 0.0f);
  EXPECT_FLOAT_EQ(X(late), 0.0f);
  // About 0.58 s in, late has started, but the group needs until about 1.0 s, so it must not
  // report its end state yet.
  RunFor(0.3f);
  EXPECT_GT(X(late), 0.0f);
  EXPECT_FALSE(animation->IsInEndState());

  ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 200));
  EXPECT_EQ(ends, 1);
  EXPECT_FLOAT_EQ(X(early), 1.0f);
  EXPECT_FLOAT_EQ(X(late), 1.0f);
  EXPECT_TRUE(animation->IsInEndState());
  EXPECT_FALSE(animation->IsAnimationRunning());
  EXPECT_EQ(animation->CurrentState(), MBTweenAnimation::AnimationState::None);
  // Extra frames after the arrival show that a finished animation does not raise its end event
  // again.
  RunFrames(5);
  EXPECT_EQ(ends, 1);
}

TEST_F(MBTweenAnimationTest, HideMirrorsTheDelaysAndDeactivatesAtTheBegin) {
  animation->SetEndStateImmediately();
  animation->SetBeginState(0.0f);
  EXPECT_EQ(animation->CurrentState(),
            MBTweenAnimation::AnimationState::AnimationRunningToBeginState);
  // The late tween (ends last on the way there) goes back first; the early one waits
  // TotalDuration - (0.5 + 0) = 0.3 s.
  RunFor(0.2f);
  EXPECT_LT(X(late), 1.0f);
  EXPECT_FLOAT_EQ(X(early), 1.0f);
  // At about 0.4 s the early tween is past its 0.3 s wait and must have left 1.
  RunFor(0.2f);
  EXPECT_LT(X(early), 1.0f);

  ASSERT_TRUE(RunUntil([&] { return begins > 0; }, 200));
  EXPECT_EQ(begins, 1);
  EXPECT_FLOAT_EQ(X(early), 0.0f);
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_FALSE(renderer->Enabled());
  EXPECT_FALSE(extra->ActiveSelf());
}

TEST_F(MBTweenAnimationTest, ForwardOnlyTweenSnapsBackAtOnce) {
  // Entry 1 is the late tween; early stays an ordinary tween for comparison.
  animation->tweens[1].isForwardOnlyTween = true;
  animation->SetEndStateImmediately();
  animation->SetBeginState(0.0f);
  // No frame runs between SetBeginState and this check, so the snap has to happen inside the call
  // itself. The early tween is still at 1 because it plays its way back.
  EXPECT_FLOAT_EQ(X(late), 0.0f);
  EXPECT_FLOAT_EQ(X(early), 1.0f);
  ASSERT_TRUE(RunUntil([&] { return begins > 0; }, 200));
}

TEST_F(MBTweenAnimationTest, LoopingTweensNeverRaiseTheirEnds) {
  int tweenEnds = 0;
  int tweenBegins = 0;
  early->OnEndStateSet.Add([&] { ++tweenEnds; });
  early->OnBeginStateSet.Add([&] { ++tweenBegins; });
  early->looping = LoopType::Loop;
  // The second argument replaces the tween's 0.5 s duration, so loop restarts also last 0.2 s and
  // several of them fit into the 1 s that follows.
  early->SetEndState(0.0f, 0.2f);
  RunFor(1.0f);
  EXPECT_EQ(tweenEnds, 0);
  // A restart enables the tween again after the finished run has disabled it.
  EXPECT_TRUE(early->Enabled());

  // The loop type is read when a run finishes, so changing it here takes effect at the next
  // arrival without a new start.
  early->looping = LoopType::PingPong;
  bool sawBackward = false;
  for (int i = 0; i < 60; ++i) {
    RunFrames(1);
    // The multiplier is -1 on the way to the begin state. It is sampled after each frame because
    // the direction keeps changing and one late look could miss it.
    sawBackward = sawBackward || early->TimeStepMultiplier() < 0.0f;
  }
  EXPECT_TRUE(sawBackward);
  EXPECT_EQ(tweenEnds + tweenBegins, 0);
}

TEST_F(MBTweenAnimationTest, PingPongAnimationRaisesEachArrivalAndTurns) {
  animation->looping = LoopType::PingPong;
  animation->SetEndState(0.0f);
  ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 200));
  // The turn has already happened when RunUntil returns, so no idle frame is needed between the
  // two directions.
  EXPECT_EQ(animation->CurrentState(),
            MBTweenAnimation::AnimationState::AnimationRunningToBeginState);
  ASSERT_TRUE(RunUntil([&] { return begins > 0; }, 200));
  EXPECT_TRUE(root->ActiveSelf());  // a looping animation keeps its objects shown
}

TEST_F(MBTweenAnimationTest, EmptyAnimationFinishesInTheDirectionItWasRun) {
  auto* empty = GameObject::Create("empty")->AddComponent<MBTweenAnimation>();
  int emptyEnds = 0;
  int emptyBegins = 0;
  empty->OnEndStateSet.Add([&] { ++emptyEnds; });
  empty->OnBeginStateSet.Add([&] { ++emptyBegins; });
  // With no tweens there is nothing to wait for, and one frame must be enough to finish. The
  // direction of the run still decides which event is raised.
  empty->SetEndState(0.0f);
  RunFrames(1);
  EXPECT_EQ(emptyEnds, 1);
  EXPECT_EQ(emptyBegins, 0);
  empty->SetBeginState(0.0f);
  RunFrames(1);
  EXPECT_EQ(emptyBegins, 1);
}

TEST_F(MBTweenAnimationTest, ZeroLengthTweenAndMissingEntriesDoNotHang) {
  // A tween of no length finishes on its first tick, since the base class tests for a duration of
  // zero as well as for elapsed time.
  early->duration = 0.0f;
  // One entry loses its tween, and a default tween entry and a default nested entry are added, so
  // that the animation has to pass over all three and still arrive.
  animation->tweens[1].tween = nullptr;
  animation->tweens.push_back({});
  animation->animations.push_back({});
  platform::Time::SetTimeScale(0.0f);  // no game time passes at all
  animation->SetEndState(0.0f);
  ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 10));
  EXPECT_FLOAT_EQ(X(early), 1.0f);
  // Zero divided by zero gives no usable ratio, so a run of no length counts as standing at the
  // end it was heading for.
  EXPECT_TRUE(early->IsInEndState());
}

TEST_F(MBTweenAnimationTest, NestedAnimationsAndDurationScale) {
  auto* outer = GameObject::Create("outer")->AddComponent<MBTweenAnimation>();
  outer->animations.push_back({animation, 0.5f});
  // The nested animation starts after 0.5 s and lasts 0.8 s, which gives 1.3 s.
  EXPECT_FLOAT_EQ(outer->TotalDuration(), 1.3f);
  outer->SetDurationScale(2.0f);
  // The scale has to pass from the outer animation through the nested one down to the tween.
  EXPECT_FLOAT_EQ(early->durationScale, 2.0f);
  int outerEnds = 0;
  outer->OnEndStateSet.Add([&] { ++outerEnds; });
  outer->SetEndState(0.0f);
  // Unscaled, the run would be over at 1.3 s. Still running at 1.5 s shows that the scale really
  // stretches it.
  RunFor(1.5f);
  EXPECT_EQ(outerEnds, 0);
  ASSERT_TRUE(RunUntil([&] { return outerEnds > 0; }, 300));
  EXPECT_EQ(ends, 1);
}

class MBTweenTest : public platform::EngineFixture {};

TEST_F(MBTweenTest, CompositeRoutesShowAndHideAndRefusesSettingRunning) {
  GameObject* object = GameObject::Create("composite");
  auto* show = object->AddComponent<MBTweenAnimation>();
  auto* hide = object->AddComponent<MBTweenAnimation>();
  auto* composite = object->AddComponent<MBTweenAnimationComposite>();
  composite->showAnim = show;
  composite->hideAnim = hide;
  // Addresses are compared, not contents: a listener added through the composite must land on the
  // event of the animation that plays that direction.
  EXPECT_EQ(&composite->OnEndStateSetEvent(), &show->OnEndStateSet);
  EXPECT_EQ(&composite->OnBeginStateSetEvent(), &hide->OnBeginStateSet);
  composite->SetEndState(0.0f);
  EXPECT_TRUE(show->IsAnimationRunning());
  EXPECT_TRUE(composite->IsAnimationRunning());
  EXPECT_THROW(composite->SetIsAnimationRunning(true), MTweens::NotImplementedError);
}

TEST_F(MBTweenTest, EnabledTweenSnapsToBeginAndPlaysFromCreation) {
  GameObject* object = GameObject::Create("o");
  object->SetActive(false);
  auto* tween = object->AddComponent<MBTweenPosition>();
  // The fields are filled in while the object is inactive, since activation runs the creation
  // step, which reads them.
  tween->target = &object->GetTransform();
  tween->startPosition = Vector3(5.0f, 0.0f, 0.0f);
  tween->endPosition = Vector3(6.0f, 0.0f, 0.0f);
  tween->duration = 0.5f;
  // 9 is neither the start nor the end value, so reading 5 after activation proves that the tween
  // wrote its begin value.
  object->GetTransform().SetLocalPosition(Vector3(9.0f, 0.0f, 0.0f));
  object->SetActive(true);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().x, 5.0f);
  EXPECT_TRUE(tween->Enabled());
  RunFor(0.6f);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().x, 6.0f);
  EXPECT_TRUE(tween->IsInEndState());

  GameObject* idle = GameObject::Create("idle");
  idle->SetActive(false);
  auto* disabled = idle->AddComponent<MBTweenPosition>();
  disabled->SetEnabled(false);
  disabled->endPosition = Vector3(1.0f, 0.0f, 0.0f);
  // The creation step returns early for a disabled tween, so the object neither snaps nor moves.
  idle->SetActive(true);
  RunFor(0.3f);
  EXPECT_FLOAT_EQ(idle->GetTransform().LocalPosition().x, 0.0f);
}

TEST_F(MBTweenTest, StopPausesAndResumeGoesOn) {
  auto* tween = MBTweenPosition::MoveTo(GameObject::Create("o")->GetTransform(),
                                        Vector3(2.0f, 0.0f, 0.0f), 1.0f);
  RunFor(0.25f);
  tween->Stop();
  // The stopped position is recorded instead of being computed, as frame steps need not add up to
  // exactly 0.25 s.
  const float x = tween->GetTransform().LocalPosition().x;
  RunFor(0.25f);
  EXPECT_FLOAT_EQ(tween->GetTransform().LocalPosition().x, x);
  tween->Resume();
  ASSERT_TRUE(RunUntil([&] { return tween->IsInEndState(); }, 200));
  EXPECT_FLOAT_EQ(tween->GetTransform().LocalPosition().x, 2.0f);
  // The finished run still has a direction, but its ratio is 1, so Resume treats it as over and
  // leaves the tween disabled.
  tween->Resume();  // nothing to resume
  EXPECT_FALSE(tween->Enabled());
}

}  // namespace
