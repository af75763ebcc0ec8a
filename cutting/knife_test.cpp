/*
 * Drives a knife through pointer calls, mode changes and simulated frames, and checks its cut
 * timer, rage levels, movers, colliders, layers and moves. Most tests build the knife with
 * MakeKnife() and choose a mode before pressing the pointer, because the mode decides what holding
 * it does. Cuts are observed in two ways: the timer by watching the blade become armed, and
 * successful passes by raising the cutter's shared event by hand, so that no mesh has to be cut.
 * The timing expectations assume 60 frames a second. The last test covers the creation of a hand
 * and needs no knife.
 */
#include "cutting/knife.h"

#include <gtest/gtest.h>

#include "cutting/cutting_test_fixture.h"
#include "cutting/hand.h"
#include "cutting/tirgger_cutter.h"
#include "game/camera_controller.h"
#include "game/mover.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/scene/template_registry.h"

namespace {

using cutting_test::CuttingFixture;
using cutting_test::IngredientDesc;
using platform::Quaternion;
using platform::Vector3;

// The default level has an animationTime of 0.2, so an unchanged setup cuts every 2 × 0.5 × 0.2 =
// 0.2 seconds.
struct KnifeSetup {
  std::vector<RageSettings> rage = {RageSettings{}};
  float chopDuration = 0.5f;
};

class KnifeTest : public CuttingFixture {
 protected:
  KnifeTest() {
    // The names equal the knife's default layer names, and the sweep test expects the numbers 8
    // and 9.
    platform::LayerMask::SetLayerName(8, "CuttableForward");
    platform::LayerMask::SetLayerName(9, "CuttableBackward");
    platform::GameObject* rig = platform::GameObject::Create("CameraRig");
    _rig = rig->AddComponent<CameraController>();
    platform::GameObject* lens = platform::GameObject::Create("Camera", &rig->GetTransform());
    // Looking down at the board and forward (+z), as the kitchen camera does.
    lens->GetTransform().SetPositionAndRotation(Vector3(0, 10, -5), Quaternion::Euler(60, 0, 0));
    _camera = lens->AddComponent<platform::Camera>();
    // The same camera later turns world points into pointer positions, so the sweep test depends
    // on its view.
    _rig->currentCamera = _camera;
  }

  // The root stays inactive while BuildKnife fills in the design data, so that the checks at
  // creation see the finished setup. The test of bad design data relies on this.
  Knife* MakeKnife(const KnifeSetup& setup = {}) {
    platform::GameObject* root = platform::GameObject::Create("Knife");
    root->SetActive(false);
    Knife* knife = cutting_test::BuildKnife(root, setup.rage, setup.chopDuration);
    root->SetActive(true);
    return knife;
  }

  // Counts the blade requests of the knife's timer, disarming after each.
  int CountRequestsFor(Knife* knife, float seconds, float* firstAt = nullptr) {
    int count = 0;
    // Adding 0.5 rounds to the nearest frame: 0.35 seconds gives 21 frames, even if the product
    // comes out slightly below 21.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int frame = 1; frame <= frames; ++frame) {
      RunFrames(1);
      // A request leaves the blade armed. Without the Disarm() below, a single request would be
      // counted again on every following frame.
      if (knife->cutter->IsArmed()) {
        if (count == 0 && firstAt) *firstAt = frame / 60.0f;
        ++count;
        knife->cutter->Disarm();
      }
    }
    return count;
  }

  CameraController* _rig = nullptr;
  platform::Camera* _camera = nullptr;
};

// The time scale of the chop is 1 / animationTime, and the period is two chops at that scale. In
// the third case a chop of 1 second at scale 4 gives 2 × 1 / 4 = 0.5 seconds.
TEST_F(KnifeTest, CutsAtTwiceTheChopDurationTimesAnimationTime) {
  struct Case {
    float animationTime;
    float chop;
    float period;
  };
  for (const Case& c : {Case{0.2f, 0.5f, 0.2f}, Case{0.1f, 0.5f, 0.1f}, Case{0.25f, 1.0f, 0.5f}}) {
    SCOPED_TRACE(c.animationTime);
    KnifeSetup setup;
    setup.rage[0].animationTime = c.animationTime;
    setup.chopDuration = c.chop;
    Knife* knife = MakeKnife(setup);
    knife->SetKnifeBehaviorType(Knife::KnifeBehaviorType::Cut);
    EXPECT_NEAR(knife->CutPeriod(), c.period, 1e-5f);
    EXPECT_NEAR(knife->cutAnimation->TimeScale(), 1.0f / c.animationTime, 1e-4f);
    knife->PointerDown(Vector3::Zero);
    float firstAt = 0.0f;
    // Three periods plus three frames of slack. With the shortest period of 0.1 seconds the window
    // is 0.35 seconds, so a fourth cut at 0.4 stays outside it.
    const int requests = CountRequestsFor(knife, c.period * 3.0f + 0.05f, &firstAt);
    EXPECT_EQ(requests, 3);
    // The first cut comes after a full period and not on the press itself. The tolerance is one
    // and a half frames.
    EXPECT_NEAR(firstAt, c.period, 1.5f / 60.0f);
    knife->PointerUp(Vector3::Zero);
    EXPECT_FALSE(knife->IsCutTimerRunning());
    EXPECT_EQ(CountRequestsFor(knife, 1.0f), 0);
    platform::Destroy(&knife->GetGameObject());
  }
}

// Passes are counted per knife, and reaching a level's cutCountToNextRage moves to the next level
// and resets the counter. The first level here needs two passes and the second one.
TEST_F(KnifeTest, RageLevelsAdvanceOnlyInCutModeAndTheLastOneStays) {
  KnifeSetup setup;
  setup.rage.resize(2);
  setup.rage[0].cutCountToNextRage = 2;
  setup.rage[1].cutCountToNextRage = 1;
  setup.rage[1].yAxisRotationAngle = 30.0f;
  setup.rage[1].animationTime = 0.1f;
  Knife* knife = MakeKnife(setup);
  Knife* other = MakeKnife(setup);
  knife->SetKnifeBehaviorType(Knife::KnifeBehaviorType::Cut);
  // The event is shared by all cutters and carries the one that cut, so each knife has to pick out
  // its own blade.
  auto pass = [](Knife* k) { TirggerCutter::OnCut().Raise(k->cutter.Get()); };

  pass(other);  // another knife's blade
  EXPECT_EQ(knife->CutCounter(), 0);
  pass(knife);
  EXPECT_EQ(knife->CurrentRageIndex(), 0);
  pass(knife);
  EXPECT_EQ(knife->CurrentRageIndex(), 1);
  EXPECT_EQ(knife->CutCounter(), 0);
  EXPECT_NEAR(knife->cutAnimation->TimeScale(), 10.0f, 1e-4f);
  RunFor(0.5f);  // the blade turns to the level's yaw
  EXPECT_TRUE(Quaternion::ApproxEqual(knife->rotateTransform->LocalRotation(),
                                      Quaternion::AngleAxis(30.0f, Vector3::Up)));
  pass(knife);  // the threshold on the last level resets the counter only
  EXPECT_EQ(knife->CurrentRageIndex(), 1);
  EXPECT_EQ(knife->CutCounter(), 0);

  knife->SetKnifeBehaviorType(Knife::KnifeBehaviorType::Clean);
  // Four passes exceed both thresholds, yet in Clean they are only counted, and the index stays at
  // -1 for the clean settings.
  for (int i = 0; i < 4; ++i) pass(knife);
  EXPECT_EQ(knife->CutCounter(), 4);
  EXPECT_EQ(knife->CurrentRageIndex(), -1);
  knife->SetKnifeBehaviorType(Knife::KnifeBehaviorType::Cut);
  // Coming back to Cut starts at the first level again, not at the level reached before.
  EXPECT_EQ(knife->CurrentRageIndex(), 0);
}

TEST_F(KnifeTest, ARageStepWhileHeldRestartsTheTimerWithTheNewPeriod) {
  KnifeSetup setup;
  setup.rage.resize(2);
  setup.rage[0].cutCountToNextRage = 1;
  setup.rage[0].animationTime = 0.5f;  // period 0.5 s
  setup.rage[1].animationTime = 0.1f;  // period 0.1 s
  Knife* knife = MakeKnife(setup);
  knife->SetKnifeBehaviorType(Knife::KnifeBehaviorType::Cut);
  knife->PointerDown(Vector3::Zero);
  // Still short of the first cut at 0.5 seconds, so the old timer is pending when the level
  // changes.
  RunFor(0.3f);
  TirggerCutter::OnCut().Raise(knife->cutter.Get());
  ASSERT_EQ(knife->CurrentRageIndex(), 1);
  float firstAt = 0.0f;
  // The new timer fires at 0.1, 0.2 and 0.3 seconds after the step. The old one would have fired
  // first at 0.2, so firstAt tells a restart from a timer left running.
  EXPECT_EQ(CountRequestsFor(knife, 0.35f, &firstAt), 3);
  EXPECT_NEAR(firstAt, 0.1f, 1.5f / 60.0f);
}

TEST_F(KnifeTest, ModesSwitchMoversCollidersAndLayers) {
  Knife* knife = MakeKnife();
  Cuttable* cuttable = MakeIngredient();
  // Starts on the backward layer, as if a sweep had sorted it. Entering Cut must bring it back to
  // the default layer 0.
  cuttable->GetGameObject().SetLayer(9);
  auto* mover = knife->GetComponent<Mover>();
  auto* moverPosition = knife->GetComponent<MoverPosition>();
  EXPECT_FALSE(mover->Enabled());
  EXPECT_FALSE(moverPosition->Enabled());

  knife->SetKnifeBehaviorType(Knife::KnifeBehaviorType::Cut);
  // CurrentMover() returns the interface, so the component is cast to the same type before the
  // pointers are compared.
  EXPECT_EQ(knife->CurrentMover(), static_cast<IMover*>(mover));
  EXPECT_TRUE(mover->Enabled());
  EXPECT_FALSE(knife->physicsBoxCollider->Enabled());
  EXPECT_EQ(cuttable->GetGameObject().Layer(), 0);

  knife->SetKnifeBehaviorType(Knife::KnifeBehaviorType::Clean);
  EXPECT_EQ(knife->CurrentMover(), static_cast<IMover*>(moverPosition));
  EXPECT_FALSE(mover->Enabled());
  EXPECT_TRUE(moverPosition->Enabled());

  knife->SetKnifeBehaviorType(Knife::KnifeBehaviorType::None);
  EXPECT_FALSE(moverPosition->Enabled());
  EXPECT_FALSE(knife->physicsBoxColliderForward->Enabled());
}

// No frame runs in this test, so the timer cannot fire and only the direct Cut() calls arm the
// blade.
TEST_F(KnifeTest, PointerUpAndModeChangesDisarmTheBlade) {
  Knife* knife = MakeKnife();
  knife->SetKnifeBehaviorType(Knife::KnifeBehaviorType::Cut);
  knife->PointerDown(Vector3::Zero);
  knife->Cut();
  EXPECT_TRUE(knife->cutter->IsArmed());
  knife->PointerUp(Vector3::Zero);
  EXPECT_FALSE(knife->cutter->IsArmed());
  knife->PointerDown(Vector3::Zero);
  knife->Cut();
  // The pointer is still down here, so the mode change itself has to stop the timer and disarm the
  // blade.
  knife->SetKnifeBehaviorType(Knife::KnifeBehaviorType::Clean);
  EXPECT_FALSE(knife->cutter->IsArmed());
  EXPECT_FALSE(knife->IsCutTimerRunning());
}

// The knife stands at the origin, so the cuttables at z = 2 and z = -2 lie on opposite sides of
// its blade.
TEST_F(KnifeTest, CleanSweepSortsCuttablesAndLiftsWhenDraggedAway) {
  Knife* knife = MakeKnife();
  IngredientDesc ahead;
  ahead.position = Vector3(0, 0, 2);
  IngredientDesc behind;
  behind.position = Vector3(0, 0, -2);
  Cuttable* front = MakeIngredient(ahead);
  Cuttable* back = MakeIngredient(behind);
  knife->SetKnifeBehaviorType(Knife::KnifeBehaviorType::Clean);
  auto* mover = knife->GetComponent<MoverPosition>();
  // Projects a world point to the screen and makes it the current pointer position. The knife's
  // own calls below all pass zero, so the mover's delta comes from this input.
  auto pointAt = [this](const Vector3& world) {
    const Vector3 screen = _camera->WorldToScreenPoint(world);
    platform::Input::PointerDown(0, platform::Vector2(screen.x, screen.y));
    platform::Input::Update();
  };
  pointAt(Vector3::Zero);
  knife->PointerDown(Vector3::Zero);
  // Sorting and lifting happen in the frame update, so a frame has to run before the results are
  // read.
  RunFrames(1);
  EXPECT_EQ(front->GetGameObject().Layer(), 8);
  EXPECT_EQ(back->GetGameObject().Layer(), 9);
  EXPECT_TRUE(knife->physicsBoxCollider->Enabled());  // no step: lowered

  pointAt(Vector3(0, 0, 0.5f));  // away from the camera
  knife->Drag(Vector3::Zero);
  ASSERT_GT(mover->InputDelta().z, 0.0f);
  RunFrames(1);
  EXPECT_FALSE(knife->physicsBoxCollider->Enabled());
  EXPECT_EQ(knife->moveAnimation->CurrentState(), MTweens::MTweenState::PlayedBackward);

  // The pointer goes from z = 0.5 to 0.2. It is still ahead of the knife, but the step is
  // negative, and the direction of the step is what lowers the blade.
  pointAt(Vector3(0, 0, 0.2f));  // towards the camera
  knife->Drag(Vector3::Zero);
  RunFrames(1);
  EXPECT_TRUE(knife->physicsBoxColliderBack->Enabled());
}

TEST_F(KnifeTest, BadDesignDataIsReportedAndReplaced) {
  platform::LogCapture log;
  KnifeSetup setup;
  setup.rage.clear();
  setup.chopDuration = 0.0f;
  Knife* empty = MakeKnife(setup);
  EXPECT_TRUE(log.Contains("no rage levels"));
  EXPECT_TRUE(log.Contains("no duration"));
  ASSERT_EQ(empty->rageSettings.size(), 1u);
  // The default duration and the replacement level give 2 × 0.5 × 0.2 = 0.2 seconds.
  EXPECT_NEAR(empty->CutPeriod(), 2.0f * Knife::DEFAULT_CHOP_DURATION * 0.2f, 1e-5f);

  // The chop duration is valid this time, so only the animationTime is replaced.
  KnifeSetup zero;
  zero.rage[0].animationTime = 0.0f;
  Knife* still = MakeKnife(zero);
  EXPECT_TRUE(log.Contains("animationTime 0"));
  // No mode has been set yet: the corrected first level is current right after creation.
  EXPECT_FLOAT_EQ(still->CurrentRageSettings().animationTime, 0.2f);
}

TEST_F(KnifeTest, MovesArriveAndCallBackAtOnceWithoutSpeedOrDistance) {
  Knife* knife = MakeKnife();
  platform::GameObject* finish = platform::GameObject::Create("Finish");
  finish->GetTransform().SetPosition(Vector3(0, 0, 2));
  struct Case {
    float velocity;
    int frames;  // until the callback
  };
  // The way is 2 units. At velocity 4 it takes 0.5 seconds, or 30 frames, while a velocity of 0 or
  // less arrives and calls back inside the call itself.
  for (const Case& c : {Case{0.0f, 0}, Case{-1.0f, 0}, Case{4.0f, 30}}) {
    SCOPED_TRACE(c.velocity);
    knife->GetTransform().SetPosition(Vector3::Zero);
    knife->showKnifeMoveVelocity = c.velocity;
    bool done = false;
    knife->MoveKnifeToCutSpace(&finish->GetTransform(), [&done] { done = true; });
    int frames = 0;
    // The cap turns a callback that never comes into a failed check instead of an endless loop.
    while (!done && frames < 200) {
      RunFrames(1);
      ++frames;
    }
    EXPECT_TRUE(done);
    EXPECT_NEAR(frames, c.frames, 1);
    EXPECT_TRUE(Vector3::ApproxEqual(knife->GetTransform().Position(), Vector3(0, 0, 2)));
  }
  bool same = false;
  knife->showKnifeMoveVelocity = 4.0f;
  // The last round left the knife at the target, so the distance is zero and the callback runs at
  // once despite the valid velocity.
  knife->MoveKnifeToCutSpace(&finish->GetTransform(), [&same] { same = true; });
  EXPECT_TRUE(same);  // already there

  platform::GameObject* clean = platform::GameObject::Create("Clean");
  clean->GetTransform().SetLocalPosition(Vector3(1, 0, 0));
  clean->GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  knife->moveToCleanBoardTransformSettings.velocity = 0.0f;
  bool cleaned = false;
  knife->MoveKnifeToCleanTransform(&clean->GetTransform(), [&cleaned] { cleaned = true; });
  EXPECT_TRUE(cleaned);
  EXPECT_TRUE(Vector3::ApproxEqual(knife->GetTransform().LocalPosition(), Vector3(1, 0, 0)));
  // From (1, 0, 0) to (1, 0, 2) at velocity 2 takes 1 second, so the callback is still open after
  // the call and done after 1.1 seconds.
  knife->moveToCleanBoardTransformSettings.velocity = 2.0f;
  clean->GetTransform().SetLocalPosition(Vector3(1, 0, 2));
  cleaned = false;
  knife->MoveKnifeToCleanTransform(&clean->GetTransform(), [&cleaned] { cleaned = true; });
  EXPECT_FALSE(cleaned);
  RunFor(1.1f);
  EXPECT_TRUE(cleaned);
  EXPECT_TRUE(Vector3::ApproxEqual(knife->GetTransform().LocalPosition(), Vector3(1, 0, 2)));
}

// The template is scaled by 3 and its pose is inactive, so the checks show that CreateHand()
// resets the scale to one and turns on the default pose.
TEST_F(KnifeTest, HandPlaceCreatesTheHandInItsPose) {
  platform::TemplateRegistry::Register("TestHand", [] {
    auto root = platform::GameObject::CreateTemplate("TestHand");
    auto* hand = root->AddComponent<Hand>();
    platform::GameObject* pose = platform::GameObject::Create("Pose", &root->GetTransform());
    pose->SetActive(false);
    hand->HandPoses().push_back(Hand::HandPose{Hand::PoseType::Default, pose});
    root->GetTransform().SetLocalScale(Vector3(3, 3, 3));
    return root;
  });
  auto* place = platform::GameObject::Create("Place")->AddComponent<HandPlace>();
  place->GetTransform().SetPosition(Vector3(1, 2, 3));
  Hand* hand = place->CreateHand(std::string("TestHand"));
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->GetTransform().Parent(), &place->GetTransform());
  EXPECT_TRUE(Vector3::ApproxEqual(hand->GetTransform().Position(), Vector3(1, 2, 3)));
  EXPECT_TRUE(Vector3::ApproxEqual(hand->GetTransform().LocalScale(), Vector3::One));
  EXPECT_TRUE(hand->HandPoses()[0].handObject->ActiveSelf());

  platform::LogCapture log;
  // An unknown template name gives null and a log entry with the name.
  EXPECT_EQ(place->CreateHand(std::string("Missing")), nullptr);
  EXPECT_TRUE(log.Contains("Missing"));
}

}  // namespace
