/*
 * Checks the base stage's life cycle, input lock, advert timing, camera fall-back and utensil
 * handling. Stages come from MakeStage with automatic completion switched off, so a test can
 * inspect the time between a call and its completion and then trigger the completion itself. Tests
 * that do not care about that time switch it back on. The advert is observed only through the
 * captured log.
 */
#include "game/level_stage.h"

#include <gtest/gtest.h>

#include "foundation/util/contact_handlers.h"
#include "game/input_lock.h"
#include "game/kitchen_test_support.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"

namespace {

using kitchen_test::TestStage;
using kitchen_test::TestUtensil;

// Ends in the value of LevelStage::STAGE_COMPLETE_INTERSTITIAL, written out by hand. The two must
// change together, or the checks that expect no advert would pass without testing anything.
constexpr const char* ADVERT_LINE = "ShowInterstitial  place:ad_interstitial_stage_complete";

class LevelStageTest : public kitchen_test::KitchenFixture {
 protected:
  // With both flags off, a started stage stays in Starting until CompleteStart, and a finishing
  // one in Finishing until CompleteFinish.
  TestStage* MakeStage(const std::string& name) {
    platform::GameObject* o = platform::GameObject::Create(name);
    auto* stage = o->AddComponent<TestStage>();
    stage->autoStart = false;
    stage->autoFinish = false;
    return stage;
  }
  platform::LogCapture _log;
};

TEST_F(LevelStageTest, StartAndFinishMoveThroughTheStatesAndHoldTheLockExactlyMeanwhile) {
  TestStage* stage = MakeStage("stage");
  std::vector<LevelBehaviourState> seen;
  // The subscription reports the current value straight away, which is why the expected list
  // begins with None.
  auto sub =
      stage->CurrentState().Subscribe([&](const LevelBehaviourState& s) { seen.push_back(s); });
  int started = 0;
  int finished = 0;
  // Begins as true, so the check also fails if onStageEntered is never raised.
  bool lockedInEntered = true;
  stage->onStageEntered.Add([&] { lockedInEntered = InputLock::IsLocked(); });

  stage->StartStage(nullptr, nullptr, [&] { ++started; });
  EXPECT_EQ(stage->CurrentState().Value(), LevelBehaviourState::Starting);
  EXPECT_TRUE(InputLock::IsLocked());
  EXPECT_TRUE(stage->IsStarted());
  stage->CompleteStart();
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(lockedInEntered) << "the start lock is lifted before the Started callouts";
  EXPECT_FALSE(InputLock::IsLocked());
  EXPECT_EQ(stage->CurrentState().Value(), LevelBehaviourState::Started);

  stage->FinishStage(nullptr, [&] { ++finished; });
  EXPECT_EQ(stage->CurrentState().Value(), LevelBehaviourState::Finishing);
  EXPECT_TRUE(InputLock::IsLocked());
  stage->CompleteFinish();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(InputLock::IsLocked());
  // Started is false again after the finish; IsFinished is what marks the stage as used up.
  EXPECT_FALSE(stage->IsStarted());
  EXPECT_EQ(stage->CurrentState().Value(), LevelBehaviourState::Finished);
  EXPECT_EQ(seen, (std::vector<LevelBehaviourState>{
                      LevelBehaviourState::None, LevelBehaviourState::Starting,
                      LevelBehaviourState::Started, LevelBehaviourState::Finishing,
                      LevelBehaviourState::Finished}));
  // The listener writes to a local vector, so it is detached before that goes out of scope.
  sub.Dispose();
}

// One counter serves every call. It should read 1 after the completed start and 2 after the
// completed finish, so a callback from any refused call would show.
TEST_F(LevelStageTest, RefusedCallsNeverCallBack) {
  TestStage* stage = MakeStage("stage");
  int calls = 0;
  auto count = [&] { ++calls; };

  stage->FinishStage(nullptr, count);  // not started
  EXPECT_EQ(stage->finishCalls, 0);

  stage->StartStage(nullptr, nullptr, count);
  stage->StartStage(nullptr, nullptr, count);  // already starting
  EXPECT_EQ(stage->startCalls, 1);
  stage->CompleteStart();
  EXPECT_EQ(calls, 1);

  stage->FinishStage(nullptr, count);
  stage->FinishStage(nullptr, count);  // already finishing
  EXPECT_EQ(stage->finishCalls, 1);
  stage->CompleteFinish();
  EXPECT_EQ(calls, 2);

  // The started flag is down again here: the start is refused because of the finished flag, the
  // finish because the stage no longer counts as started.
  stage->StartStage(nullptr, nullptr, count);  // has finished
  stage->FinishStage(nullptr, count);
  EXPECT_EQ(stage->startCalls, 1);
  EXPECT_EQ(stage->finishCalls, 1);
  EXPECT_EQ(calls, 2);
  // A refused call must not take a hold either, since nothing would ever release it.
  EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(LevelStageTest, HooksCallingBackTwiceCompleteOnce) {
  TestStage* stage = MakeStage("stage");
  int started = 0;
  stage->autoStart = false;
  stage->StartStage(nullptr, nullptr, [&] { ++started; });
  // A copy of the callback still shares the stage's called flag, so the second call finds it set
  // and returns.
  ILevelStage::Callback cb = stage->pendingStart;
  cb();
  cb();
  EXPECT_EQ(started, 1);
}

TEST_F(LevelStageTest, FinishRequestedInsideTheStartCallbackWorksOnce) {
  TestStage* stage = MakeStage("stage");
  int finished = 0;
  // The start's callback runs last, after the state has become Started, so the nested finish is
  // accepted and its Finishing state is not overwritten.
  stage->StartStage(nullptr, nullptr, [&] { stage->FinishStage(nullptr, [&] { ++finished; }); });
  stage->CompleteStart();
  EXPECT_EQ(stage->finishCalls, 1);
  EXPECT_EQ(stage->CurrentState().Value(), LevelBehaviourState::Finishing);
  // The start hold was lifted before the callback ran; what keeps the lock closed is the hold
  // taken by the nested finish.
  EXPECT_TRUE(InputLock::IsLocked()) << "the finish keeps its own hold";
  stage->CompleteFinish();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(LevelStageTest, StageCompleteAdvertFollowsTheFinishByTheDelay) {
  struct Case {
    const char* name;
    bool withNext;
    bool requestsAdvert;
    int adverts;
  };
  // An advert needs both a next stage and a kind that leaves the request to the base; the second
  // and third rows each take one of these away.
  const Case cases[] = {
      {"with a next stage", true, true, 1},
      {"last stage", false, true, 0},
      {"kind that requests it itself (cutting board)", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The captured log lasts for the whole test, so an advert from an earlier row would otherwise
    // be counted again.
    _log.Clear();
    TestStage* stage = MakeStage("stage");
    TestStage* next = MakeStage("next");
    stage->requestsAdvert = c.requestsAdvert;
    stage->autoStart = stage->autoFinish = true;
    stage->StartStage(nullptr, nullptr, nullptr);
    stage->FinishStage(c.withNext ? next : nullptr, nullptr);  // completes at once
    // Stops just short of the default delay of 0.5 s; the further 0.1 s brings the total to 0.55 s
    // and passes it.
    RunFor(0.45f);
    EXPECT_EQ(_log.Count(platform::LogLevel::kInfo, ADVERT_LINE), 0);
    RunFor(0.1f);
    EXPECT_EQ(_log.Count(platform::LogLevel::kInfo, ADVERT_LINE), c.adverts);
  }
}

// The finish has a next stage and has already completed, so the advert is pending; destroying the
// stage has to cancel it, because the timer is bound to the stage.
TEST_F(LevelStageTest, NoAdvertOnceTheStageIsDestroyed) {
  TestStage* stage = MakeStage("stage");
  TestStage* next = MakeStage("next");
  stage->autoStart = stage->autoFinish = true;
  stage->StartStage(nullptr, nullptr, nullptr);
  stage->FinishStage(next, nullptr);
  platform::Destroy(&stage->GetGameObject());
  // Twice the delay, so a surviving timer would have fired by now.
  RunFor(1.0f);
  EXPECT_EQ(_log.Count(platform::LogLevel::kInfo, ADVERT_LINE), 0);
}

TEST_F(LevelStageTest, DestroyedWhileStartingReleasesTheLock) {
  TestStage* stage = MakeStage("stage");
  stage->StartStage(nullptr, nullptr, nullptr);
  // Without a lock held at this point the last check would prove nothing.
  ASSERT_TRUE(InputLock::IsLocked());
  platform::Destroy(&stage->GetGameObject());
  // CompleteStart is never called, so the release can come only from the stage's removal.
  RunFrames(1);
  EXPECT_FALSE(InputLock::IsLocked());
}

// A utensil that only has the interface, not the component.
class ForeignUtensil final : public ITablewareContainer {
 public:
  // Empty bodies are enough: the stage's cast turns this type away before any of them is called,
  // so the callbacks passed to them never matter.
  platform::Vector3 Position() const override { return {}; }
  void SetPosition(const platform::Vector3&) override {}
  platform::Quaternion Rotation() const override { return platform::Quaternion::Identity; }
  void SetRotation(const platform::Quaternion&) override {}
  TriggerHandler* DetectObjectsTriggerHandler() const override { return nullptr; }
  std::vector<platform::Collider*> ContainerColliders() const override { return {}; }
  const ::CameraTranslateSettings& CameraTranslateSettings() const override { return _camera; }
  platform::Transform* CurrentTransform() const override { return nullptr; }
  platform::Transform* UnloadCameraTransform() const override { return nullptr; }
  platform::Transform* DefaultCameraTransform() const override { return nullptr; }
  platform::Transform* UnloadContainerTransform() const override { return nullptr; }
  std::vector<platform::Rigidbody*> CookedObjects() const override { return {}; }
  platform::Vector3 RemoveOffset() const override { return {}; }
  const TranslateSettings& RemoveTranslateSettings() const override { return _translate; }
  void SetParent(platform::Transform*) override {}
  void PutCookedObjectsInsideTrigger(Callback) override {}
  void SetState(TablewareContainerState) override {}
  void IgnoreCollisionForAllCookedObjects(bool) override {}
  void RemoveTriggerEventsListeners() override {}
  void PutCookedObjectsInside(const std::vector<platform::Rigidbody*>&) override {}
  void RemoveCookedObjects() override {}
  void UnloadCookedObjects(ITablewareContainer*, Callback) override {}
  void PutObjectsFromTablewareContainer(ITablewareContainer*, Callback) override {}
  void TranslateTo(const platform::Transform*, TransformType, const TranslateSettings&,
                   Callback) override {}
  void TranslateTo(const platform::Vector3&, TransformType, const TranslateSettings&,
                   Callback) override {}
  void TranslateTo(const std::vector<const platform::Transform*>&, TransformType,
                   const TranslateSettings&, Callback) override {}

 private:
  ::CameraTranslateSettings _camera;
  // The settings getters return references, so the objects behind them have to live in the
  // utensil.
  TranslateSettings _translate;
};

TEST_F(LevelStageTest, UtensilMustBeATablewareContainer) {
  TestStage* stage = MakeStage("stage");
  auto* utensil = stage->GetGameObject().AddComponent<TestUtensil>();
  stage->SetTablewareContainer(utensil);
  EXPECT_EQ(stage->TablewareContainer(), utensil);
  // Any other utensil is stored as none, also over a kept one.
  ForeignUtensil foreign;
  // Stored over a valid utensil on purpose: keeping the old one would be as wrong as accepting
  // this one.
  stage->SetTablewareContainer(&foreign);
  EXPECT_EQ(stage->TablewareContainer(), nullptr);
  // A real utensil is put back first, so the null that follows has something to clear.
  stage->SetTablewareContainer(utensil);
  stage->SetTablewareContainer(nullptr);
  EXPECT_EQ(stage->TablewareContainer(), nullptr);
}

TEST_F(LevelStageTest, ClearStageReturnsToNone) {
  TestStage* stage = MakeStage("stage");
  stage->StartStage(nullptr, nullptr, nullptr);
  // The start is still pending here; clearing checks no flags and is accepted in the middle of it.
  // The state can be tested at once because the test stage's clear hook calls back straight away.
  stage->ClearStage();
  EXPECT_EQ(stage->clearCalls, 1);
  EXPECT_EQ(stage->CurrentState().Value(), LevelBehaviourState::None);
}

// The stage is never initialised, so it has no level and therefore no rig. Both the gradual and
// the immediate form must still report arrival.
TEST_F(LevelStageTest, CameraMoveWithoutARigCallsBackAtOnce) {
  TestStage* stage = MakeStage("stage");
  int arrived = 0;
  stage->TranslateCamera(false, [&] { ++arrived; });
  stage->TranslateCameraToLoad(true, [&] { ++arrived; });
  EXPECT_EQ(arrived, 2);
}

}  // namespace

namespace {

TEST_F(LevelStageTest, StartClearsTheUtensilTriggersOfBothStages) {
  TestStage* prev = MakeStage("prev");
  TestStage* stage = MakeStage("stage");
  for (TestStage* s : {prev, stage}) {
    platform::GameObject* trigger = platform::GameObject::Create("trigger", &s->GetTransform());
    auto* handler = trigger->AddComponent<TriggerHandler>();
    auto* utensil = s->GetGameObject().AddComponent<TestUtensil>();
    utensil->detectObjectsTriggerHandler = handler;
    s->SetTablewareContainer(utensil);
    // These listeners do nothing; they only make the events non-empty, so that the later Empty
    // checks can fail.
    handler->OnContactEnterEvent().Add([](TriggerHandler*, platform::Collider*) {});
    handler->OnContactExitEvent().Add([](TriggerHandler*, platform::Collider*) {});
  }
  // The start is left incomplete, which shows that the listeners go when it begins and not when it
  // ends.
  stage->StartStage(prev, nullptr, nullptr);
  for (TestStage* s : {prev, stage}) {
    TriggerHandler* handler = s->TablewareContainer()->DetectObjectsTriggerHandler();
    EXPECT_TRUE(handler->OnContactEnterEvent().Empty());
    EXPECT_TRUE(handler->OnContactExitEvent().Empty());
  }
  // The link to the previous stage comes from StartStage alone, as Initialize was never called.
  EXPECT_EQ(stage->PrevStage(), prev);
}

}  // namespace
