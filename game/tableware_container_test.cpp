/*
 * Checks a utensil's timed moves, state display and food hand-over by calling them on small
 * hand-built scenes and reading back positions, parents, callback counts and collision-ignore
 * pairs. Callbacks bump captured counters, so one call too many fails as surely as a missing one.
 * The hand-over tests raise the trigger handlers' enter and exit events themselves and so choose
 * the order of contacts, while the pouring test lets the physics produce them. Checks placed
 * before RunFor or RunFrames cover what a call must do before it returns; those after it cover
 * what needs frames or physics steps.
 */
#include "game/tableware_container.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/util/contact_handlers.h"
#include "game/kitchen_test_support.h"
#include "game/live_cuttables.h"
#include "platform/math/animation_curve.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace {

using kitchen_test::TestUtensil;
using platform::GameObject;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

// Absolute tolerance for each position component; rotations are compared by angle or with
// ApproxEqual.
constexpr float EPS = 1e-4f;

// The checks are non-fatal, so one bad axis does not hide the others.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, EPS);
  EXPECT_NEAR(a.y, b.y, EPS);
  EXPECT_NEAR(a.z, b.z, EPS);
}

class TablewareContainerTest : public kitchen_test::KitchenFixture {
 protected:
  // A utensil at `at` with a default anchor at its origin, an unload anchor 1 above it, a food
  // parent and a detect trigger (switched off, as in the templates).
  TestUtensil* MakeUtensil(const std::string& name, const Vector3& at) {
    GameObject* root = GameObject::Create(name);
    root->GetTransform().SetPosition(at);
    GameObject* def = GameObject::Create("default", &root->GetTransform());
    GameObject* unload = GameObject::Create("unload", &root->GetTransform());
    // Off-centre on purpose: with this anchor on an upright target at height 5, the root has to
    // stop at height 4.
    unload->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    GameObject* food = GameObject::Create("food", &root->GetTransform());
    GameObject* trigger = GameObject::Create("trigger", &root->GetTransform());
    trigger->AddComponent<platform::BoxCollider>()->SetIsTrigger(true);
    auto* handler = trigger->AddComponent<TriggerHandler>();
    trigger->SetActive(false);
    auto* utensil = root->AddComponent<TestUtensil>();
    // These are assigned after AddComponent has returned, so whatever the component does while
    // being added runs with them still unset.
    utensil->defaultTransform = &def->GetTransform();
    utensil->unloadTransform = &unload->GetTransform();
    utensil->objectParentTransform = &food->GetTransform();
    utensil->detectObjectsTriggerHandler = handler;
    return utensil;
  }
  // Gravity is off so that a piece stays where it was put while a test lets time run. The body is
  // not kinematic, which matters because kinematic bodies are not taken for food.
  platform::Rigidbody* MakeFood(const std::string& name, const Vector3& at) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetPosition(at);
    o->AddComponent<platform::BoxCollider>();
    auto* body = o->AddComponent<platform::Rigidbody>();
    body->SetUseGravity(false);
    return body;
  }
  Transform* MakePoint(const Vector3& at, const Vector3& euler = {}) {
    GameObject* o = GameObject::Create("point");
    o->GetTransform().SetPosition(at);
    o->GetTransform().SetEulerAngles(euler);
    return &o->GetTransform();
  }
  // The linear curve makes progress proportional to time, so a test can predict roughly where a
  // move is halfway through; the default curve eases in and out.
  static TranslateSettings Settings(float duration) {
    TranslateSettings s;
    s.duration = duration;
    s.curve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    return s;
  }
};

TEST_F(TablewareContainerTest, MoveEndsExactlyOnTheTargetAndCallsBackOnce) {
  TestUtensil* utensil = MakeUtensil("pan", {0.0f, 0.0f, 0.0f});
  Transform* target = MakePoint({6.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f});
  int calls = 0;
  utensil->TranslateTo(target, TransformType::Default, Settings(0.5f), [&] { ++calls; });
  EXPECT_TRUE(utensil->IsMoving());
  RunFor(0.25f);
  // Halfway through 0.5 s, x should be near 3 of 6; the wide bounds leave room for frame
  // granularity.
  EXPECT_GT(utensil->Position().x, 1.0f);
  EXPECT_LT(utensil->Position().x, 5.0f);
  EXPECT_EQ(calls, 0);
  // 0.25 + 0.3 s passes the 0.5 s duration. The further run below shows that the finished move
  // does not call back again.
  RunFor(0.3f);
  EXPECT_EQ(calls, 1);
  ExpectNear(utensil->Position(), target->Position());
  EXPECT_LT(Quaternion::Angle(utensil->Rotation(), target->Rotation()), 0.01f);
  RunFor(0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(utensil->IsMoving());
}

// No time runs between the call and the checks, so the callback has already fired inside
// TranslateTo. Callers must have their own state ready before they start a move.
TEST_F(TablewareContainerTest, MoveShorterThanAFrameEndsInTheCall) {
  TestUtensil* utensil = MakeUtensil("pan", {});
  RunFrames(1);
  int calls = 0;
  utensil->TranslateTo(Vector3(0.0f, 0.0f, 3.0f), TransformType::Default, Settings(0.001f),
                       [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  ExpectNear(utensil->Position(), {0.0f, 0.0f, 3.0f});
}

TEST_F(TablewareContainerTest, NewMoveCancelsOnlyThePreviousMove) {
  TestUtensil* utensil = MakeUtensil("pan", {});
  int first = 0;
  int second = 0;
  int otherRoutineSteps = 0;
  // The counter goes in as a parameter, not a capture: a coroutine copies its parameters into its
  // frame, while captures stay in the lambda object, a temporary that is gone after this statement
  // although the routine runs on.
  utensil->StartRoutine([](int* steps) -> platform::Routine {
    while (true) {
      ++*steps;
      co_await platform::WaitForNextFrame();
    }
  }(&otherRoutineSteps));
  utensil->TranslateTo(Vector3(5.0f, 0.0f, 0.0f), TransformType::Default, Settings(1.0f),
                       [&] { ++first; });
  // Far enough to be under way and well short of the 1 s duration, so the second move interrupts a
  // live one.
  RunFor(0.2f);
  utensil->TranslateTo(Vector3(-5.0f, 0.0f, 0.0f), TransformType::Default, Settings(0.5f),
                       [&] { ++second; });
  const int stepsBefore = otherRoutineSteps;
  // Outlasts the second move and also the 0.8 s the first had left, so a zero count for the first
  // means it was cancelled, not merely late.
  RunFor(2.0f);
  EXPECT_EQ(first, 0) << "a cancelled move never calls back";
  EXPECT_EQ(second, 1);
  ExpectNear(utensil->Position(), {-5.0f, 0.0f, 0.0f});
  EXPECT_GT(otherRoutineSteps, stepsBefore) << "other routines of the utensil go on";
}

// The root must stop where the anchor's offset puts it: target (2, 5, 0) minus (0, 1, 0) gives (2,
// 4, 0). The default anchor has no offset, so it coincides with the root there.
TEST_F(TablewareContainerTest, UnloadAnchorLandsOnTheTargetThenTheAnchorIsDefaultAgain) {
  TestUtensil* utensil = MakeUtensil("pan", {});
  Transform* target = MakePoint({2.0f, 5.0f, 0.0f});
  utensil->TranslateTo(target, TransformType::Unload, Settings(0.1f), nullptr);
  RunFor(0.2f);
  ExpectNear(utensil->unloadTransform->Position(), target->Position());
  ExpectNear(utensil->Position(), utensil->defaultTransform->Position());
  ExpectNear(utensil->Position(), {2.0f, 4.0f, 0.0f});
}

// The target's tilt turns the anchor's offset away from world up, so the offset has to be rotated
// before it is subtracted. The root ends 5 - cos 30°, about 4.13 high, where an unrotated offset
// would give 4 and miss the target.
TEST_F(TablewareContainerTest, OffCentreAnchorLandsOnARotatedTarget) {
  TestUtensil* utensil = MakeUtensil("board", {});
  Transform* target = MakePoint({2.0f, 5.0f, 1.0f}, {30.0f, 90.0f, 0.0f});
  utensil->TranslateTo(target, TransformType::Unload, Settings(0.1f), nullptr);
  RunFor(0.2f);
  ExpectNear(utensil->unloadTransform->Position(), target->Position());
  EXPECT_TRUE(
      platform::Quaternion::ApproxEqual(utensil->unloadTransform->Rotation(), target->Rotation()));
}

// The three moves share one utensil and one counter, so each starts where the last ended and the
// expected count rises from 1 to 3.
TEST_F(TablewareContainerTest, CurveMoveWithZeroOneOrThreeTransforms) {
  TestUtensil* utensil = MakeUtensil("pan", {});
  int calls = 0;
  utensil->TranslateTo(std::vector<const Transform*>{}, TransformType::Default, Settings(1.0f),
                       [&] { ++calls; });
  EXPECT_EQ(calls, 1) << "nothing to follow: at once";

  Transform* only = MakePoint({0.0f, 0.0f, 4.0f}, {0.0f, 45.0f, 0.0f});
  utensil->TranslateTo(std::vector<const Transform*>{only}, TransformType::Default, Settings(0.5f),
                       [&] { ++calls; });
  RunFor(0.25f);
  EXPECT_NEAR(utensil->Position().x, 0.0f, EPS) << "one transform: a straight move";
  RunFor(0.5f);
  EXPECT_EQ(calls, 2);
  ExpectNear(utensil->Position(), only->Position());

  // The start and the last point are both at height 0, so a straight move would stay at 0. Only
  // the waypoints at height 3 can lift the utensil above 1 halfway.
  Transform* a = MakePoint({1.0f, 3.0f, 4.0f});
  Transform* b = MakePoint({2.0f, 3.0f, 4.0f});
  Transform* c = MakePoint({3.0f, 0.0f, 4.0f}, {0.0f, 90.0f, 0.0f});
  utensil->TranslateTo(std::vector<const Transform*>{a, b, c}, TransformType::Default,
                       Settings(0.5f), [&] { ++calls; });
  RunFor(0.25f);
  EXPECT_GT(utensil->Position().y, 1.0f) << "the curve bends through the waypoints";
  RunFor(0.5f);
  EXPECT_EQ(calls, 3);
  ExpectNear(utensil->Position(), c->Position());
  EXPECT_LT(Quaternion::Angle(utensil->Rotation(), c->Rotation()), 0.01f);
}

TEST_F(TablewareContainerTest, SetStateShowsOnlyThePartsOfThatState) {
  TestUtensil* utensil = MakeUtensil("pan", {});
  GameObject* loading = GameObject::Create("loading", &utensil->GetTransform());
  GameObject* unloading = GameObject::Create("unloading", &utensil->GetTransform());
  utensil->tablewareContainerStateInfo.resize(2);
  utensil->tablewareContainerStateInfo[0].state = TablewareContainerState::Loading;
  utensil->tablewareContainerStateInfo[0].activateObjects = {loading};
  utensil->tablewareContainerStateInfo[1].state = TablewareContainerState::Unloading;
  utensil->tablewareContainerStateInfo[1].activateObjects = {unloading};
  int raised = 0;
  utensil->tablewareContainerStateInfo[1].onActiveEvent.Add([&] { ++raised; });

  utensil->SetState(TablewareContainerState::Unloading);
  EXPECT_FALSE(loading->ActiveSelf());
  EXPECT_TRUE(unloading->ActiveSelf());
  EXPECT_EQ(raised, 1);
  // Free has no entry in the list, so the objects of both entries go off and nothing comes on.
  utensil->SetState(TablewareContainerState::Free);
  EXPECT_FALSE(loading->ActiveSelf());
  EXPECT_FALSE(unloading->ActiveSelf());
  EXPECT_EQ(utensil->CurrentContainerState(), TablewareContainerState::Free);
}

// The helper's only collider sits on the switched-off trigger child, so a count of 1 proves that
// inactive children are searched. Other tests rely on this when they take element 0 as the
// utensil's own collider.
TEST_F(TablewareContainerTest, CreationStartsLoadingAndGathersEveryCollider) {
  TestUtensil* utensil = MakeUtensil("pan", {});
  EXPECT_EQ(utensil->CurrentContainerState(), TablewareContainerState::Loading);
  EXPECT_EQ(utensil->ContainerColliders().size(), 1u) << "the inactive trigger too";
}

// Exits from the giving trigger decide when a hand-over ends, and enters into the receiving one
// decide which pieces are adopted. Raising both by hand allows orders such as leaving the board
// before reaching the pan.
class HandOverTest : public TablewareContainerTest {
 protected:
  void SetUp() override {
    _level = GameObject::Create("level")->AddComponent<Level>();
    _giving = MakeUtensil("board", {0.0f, 0.0f, 0.0f});
    _receiving = MakeUtensil("pan", {0.0f, -2.0f, 0.0f});
    // The receiver's level becomes the parent of a piece that leaves the giving utensil without
    // having entered the receiving one.
    _receiving->SetLevel(_level);
  }
  // Subscribers run before this returns, so a test can check the effect on the next line without a
  // physics step. The event carries the collider, from which the utensil has to find the body.
  void Enter(TestUtensil* utensil, platform::Rigidbody* body) {
    TriggerHandler* t = utensil->DetectObjectsTriggerHandler();
    t->OnContactEnterEvent().Raise(t, body->GetComponent<platform::Collider>());
  }
  void Exit(TestUtensil* utensil, platform::Rigidbody* body) {
    TriggerHandler* t = utensil->DetectObjectsTriggerHandler();
    t->OnContactExitEvent().Raise(t, body->GetComponent<platform::Collider>());
  }

  Level* _level = nullptr;
  TestUtensil* _giving = nullptr;
  TestUtensil* _receiving = nullptr;
};

TEST_F(HandOverTest, EndsOnceWhenTheLastHeldBodyHasLeft) {
  platform::Rigidbody* a = MakeFood("a", {});
  platform::Rigidbody* b = MakeFood("b", {});
  platform::Rigidbody* c = MakeFood("c", {});
  _giving->PutCookedObjectsInside({a, b, c});
  ASSERT_EQ(a->GetTransform().Parent(), _giving->objectParentTransform.Get());
  // Contacts are reported by collider, so without this link to the body the events raised below
  // could not be matched to held food.
  ASSERT_NE(a->GetComponent<platform::Collider>()->AttachedRigidbody(), nullptr);

  int done = 0;
  // Both states, the receiver's trigger and the unload call on the giver must all be in place on
  // return; only the callback comes later.
  _receiving->PutObjectsFromTablewareContainer(_giving, [&] { ++done; });
  EXPECT_EQ(_giving->CurrentContainerState(), TablewareContainerState::Unloading);
  EXPECT_EQ(_receiving->CurrentContainerState(), TablewareContainerState::Loading);
  EXPECT_TRUE(_receiving->DetectObjectsTriggerHandler()->GetGameObject().ActiveSelf());
  EXPECT_EQ(_giving->unloadCalls, 1);

  platform::Collider* board = _giving->ContainerColliders()[0];
  auto ignored = [&](platform::Rigidbody* body) {
    return platform::Physics::GetIgnoreCollision(board, body->GetComponent<platform::Collider>());
  };
  // Piece a takes the usual order, entering the pan before leaving the board. Adoption happens on
  // the enter, but the board stays solid for it until the exit.
  Enter(_receiving, a);
  EXPECT_EQ(a->GetTransform().Parent(), _receiving->objectParentTransform.Get());
  EXPECT_FALSE(ignored(a)) << "still on the board: it must not drop through it";
  Exit(_giving, a);
  EXPECT_TRUE(ignored(a)) << "off the board, the board lets it through";
  // The piece counts as gone from the board though nobody adopted it; c is still held, so the
  // hand-over stays open.
  Exit(_giving, b);  // fell beside the pan
  EXPECT_EQ(b->GetTransform().Parent(), &_level->GetTransform());
  EXPECT_EQ(done, 0);
  // The reverse order of a: exit first, adoption second. The collision pair must end up ignored
  // either way.
  Enter(_receiving, b);  // rolled in after all: off the board already
  EXPECT_TRUE(ignored(b));
  // The third of three held pieces leaves, which ends the hand-over without waiting for the
  // giver's report. It never entered the pan, so the final list is only a and b.
  Exit(_giving, c);
  EXPECT_EQ(done, 1);
  _giving->unloadDone();  // the board reports afterwards
  Exit(_giving, c);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(_receiving->CookedObjects(), (std::vector<platform::Rigidbody*>{a, b}));
}

// A piece that was in the air when the board gathered its food lands on it during the hand-over:
// the hand-over waits until it has left the board too.
TEST_F(HandOverTest, LooseFoodLandingOnTheGivingUtensilIsWaitedFor) {
  platform::Rigidbody* held = MakeFood("held", {});
  platform::Rigidbody* late = MakeFood("late", {});
  platform::Rigidbody* knife = MakeFood("knife", {});
  // A kinematic body on the board is not gathered. This one never leaves, so counting it would
  // keep the hand-over open for good.
  knife->SetIsKinematic(true);
  _giving->PutCookedObjectsInside({held});
  int done = 0;
  _receiving->PutObjectsFromTablewareContainer(_giving, [&] { ++done; });
  // This piece is held already; entering again must not list it twice, or a single exit would not
  // clear it.
  Enter(_giving, held);
  Enter(_giving, late);
  Enter(_giving, knife);
  EXPECT_EQ(_giving->CookedObjects(), (std::vector<platform::Rigidbody*>{held, late}));
  Enter(_receiving, held);
  Exit(_giving, held);
  EXPECT_EQ(done, 0) << "the late piece still lies on the board";
  // The late piece never enters the pan, so the end depends on departures from the board, not on
  // arrivals.
  Exit(_giving, late);
  EXPECT_EQ(done, 1);
  // Once the hand-over has ended, nothing more is counted.
  Enter(_giving, late);
  EXPECT_TRUE(_giving->CookedObjects().empty());
}

// The test raises no exit for b, so its destruction alone has to release the wait; otherwise the
// callback would never come.
TEST_F(HandOverTest, DestroyedBodyCountsAsHavingLeft) {
  platform::Rigidbody* a = MakeFood("a", {});
  platform::Rigidbody* b = MakeFood("b", {});
  _giving->PutCookedObjectsInside({a, b});
  int done = 0;
  _receiving->PutObjectsFromTablewareContainer(_giving, [&] { ++done; });
  Exit(_giving, a);
  platform::Destroy(&b->GetGameObject());
  RunFor(0.1f);
  EXPECT_EQ(done, 1);
}

// With nothing held there is no exit to wait for, so the giver's own report is the end signal.
// Time alone must not end it, and a second report must not call back again.
TEST_F(HandOverTest, EmptyGivingUtensilEndsWhenItReportsDone) {
  int done = 0;
  _receiving->PutObjectsFromTablewareContainer(_giving, [&] { ++done; });
  RunFor(0.1f);
  EXPECT_EQ(done, 0);
  _giving->unloadDone();
  EXPECT_EQ(done, 1);
  _giving->unloadDone();
  EXPECT_EQ(done, 1);
}

TEST_F(HandOverTest, KinematicAndHeldBodiesAreNotAdopted) {
  platform::Rigidbody* kinematic = MakeFood("k", {});
  kinematic->SetIsKinematic(true);
  platform::Rigidbody* held = MakeFood("h", {});
  _receiving->PutCookedObjectsInside({held});
  // A null callback is accepted. The giver is empty, so the hand-over is still open when the
  // contacts below arrive, and what the receiver held before is kept.
  _receiving->PutObjectsFromTablewareContainer(_giving, nullptr);
  Enter(_receiving, kinematic);
  Enter(_receiving, held);
  EXPECT_EQ(_receiving->CookedObjects(), (std::vector<platform::Rigidbody*>{held}));
}

// A board tipped over a bowl whose detect trigger reaches past its rim and into the board, as
// the serving templates have it; the food lies along the board.
class PouringHandOverTest : public TablewareContainerTest {
 protected:
  static constexpr int PIECES = 5;
  // Distance from the bowl's centre to the middle of each wall; it also bounds the count in
  // PiecesInTheBowl.
  static constexpr float BOWL_HALF = 1.5f;

  // Centre in the utensil's local space and full edge lengths, not half extents.
  struct Box {
    Vector3 at;
    Vector3 size;
  };

  void SetUp() override {
    _level = GameObject::Create("level")->AddComponent<Level>();
    GameObject* counter = GameObject::Create("counter", &_level->GetTransform());
    // The counter's top is at -1, below the bowl's floor at 0, so a piece that misses comes to
    // rest too low to be counted.
    counter->GetTransform().SetPosition({0.0f, -1.5f, 0.0f});
    counter->AddComponent<platform::BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});

    const float w = 2 * BOWL_HALF;
    // The walls stand at 1.5 from the centre and rise to 0.8, while the trigger reaches 2.5 out
    // and 3 up. A piece can therefore be inside the trigger and still be outside the bowl.
    _bowl = MakeSolidUtensil("bowl", {}, {},
                             {{{0.0f, -0.05f, 0.0f}, {w, 0.1f, w}},
                              {{-BOWL_HALF, 0.4f, 0.0f}, {0.1f, 0.8f, w}},
                              {{BOWL_HALF, 0.4f, 0.0f}, {0.1f, 0.8f, w}},
                              {{0.0f, 0.4f, -BOWL_HALF}, {w, 0.8f, 0.1f}},
                              {{0.0f, 0.4f, BOWL_HALF}, {w, 0.8f, 0.1f}}},
                             {{0.0f, 1.5f, 0.0f}, {w + 2.0f, 3.0f, w + 2.0f}});
    _bowl->SetLevel(_level);
    // Low edge over the bowl's middle, high end well past the rim.
    _board = MakeSolidUtensil("board", {0.0f, 1.2f, 0.0f}, {0.0f, 0.0f, 35.0f},
                              {{{2.0f, -0.1f, 0.0f}, {4.0f, 0.2f, 2.0f}}},
                              {{2.0f, 0.75f, 0.0f}, {4.0f, 1.5f, 2.0f}});

    std::vector<platform::Rigidbody*> food;
    for (int i = 0; i < PIECES; ++i) {
      GameObject* piece = GameObject::Create("piece" + std::to_string(i));
      piece->GetTransform().SetParent(&_board->GetTransform(), false);
      // Height 0.16 is half a piece plus a 0.01 gap over the board's top face. Along the board the
      // pieces sit at 0.6 to 3.8; tilted by 35°, the third (2.2) is near world x 1.7, beyond the
      // rim but inside the bowl's trigger, and so can be adopted while still on the board.
      piece->GetTransform().SetLocalPosition({0.6f + 0.8f * static_cast<float>(i), 0.16f, 0.0f});
      piece->AddComponent<platform::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
      // Gravity stays on here, unlike in MakeFood, since sliding down the board is what carries
      // the food.
      food.push_back(piece->AddComponent<platform::Rigidbody>());
      _pieces.push_back(piece);
    }
    _board->PutCookedObjectsInside(food);
  }

  // A kinematic utensil made of boxes, with a detect trigger (switched off).
  TestUtensil* MakeSolidUtensil(const std::string& name, const Vector3& at, const Vector3& euler,
                                const std::vector<Box>& solids, const Box& trigger) {
    GameObject* root = GameObject::Create(name);
    root->GetTransform().SetPosition(at);
    root->GetTransform().SetEulerAngles(euler);
    // Kinematic, so the utensil keeps its place and tilt under the weight of the food.
    root->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
    for (const Box& box : solids) {
      GameObject* part = GameObject::Create("part", &root->GetTransform());
      part->GetTransform().SetLocalPosition(box.at);
      part->AddComponent<platform::BoxCollider>()->SetSize(box.size);
    }
    GameObject* detect = GameObject::Create("trigger", &root->GetTransform());
    detect->GetTransform().SetLocalPosition(trigger.at);
    auto* volume = detect->AddComponent<platform::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize(trigger.size);
    auto* handler = detect->AddComponent<TriggerHandler>();
    detect->SetActive(false);
    GameObject* food = GameObject::Create("food", &root->GetTransform());
    auto* utensil = root->AddComponent<TestUtensil>();
    // The move anchors stay unset because this fixture never starts a timed move.
    utensil->objectParentTransform = &food->GetTransform();
    utensil->detectObjectsTriggerHandler = handler;
    return utensil;
  }

  int PiecesInTheBowl() const {
    int n = 0;
    for (GameObject* piece : _pieces) {
      const Vector3 p = piece->GetTransform().Position();
      // Tests the piece's centre: above the floor at 0, and low enough that one still on the
      // board's upper part is not counted.
      if (std::abs(p.x) < BOWL_HALF && std::abs(p.z) < BOWL_HALF && p.y > 0.0f && p.y < 1.0f) {
        ++n;
      }
    }
    return n;
  }

  Level* _level = nullptr;
  TestUtensil* _bowl = nullptr;
  TestUtensil* _board = nullptr;
  std::vector<GameObject*> _pieces;
};

TEST_F(PouringHandOverTest, EveryPieceSlidingOffTheBoardLandsInTheBowl) {
  int done = 0;
  _bowl->PutObjectsFromTablewareContainer(_board, [&] { ++done; });
  RunFor(4.0f);
  // Fails if the board stops carrying a piece on adoption instead of on exit: the third would then
  // drop from about x 1.7, outside the wall.
  EXPECT_EQ(PiecesInTheBowl(), PIECES);
  EXPECT_EQ(done, 1) << "every piece has left the board";
  EXPECT_EQ(_bowl->CookedObjects().size(), static_cast<std::size_t>(PIECES));
  EXPECT_TRUE(_board->CookedObjects().empty());
}

TEST_F(TablewareContainerTest, GatheringFromTheTriggerEndsOnTheSecondPhysicsStep) {
  TestUtensil* utensil = MakeUtensil("plate", {});
  platform::Rigidbody* food = MakeFood("food", {});
  int done = 0;
  utensil->PutCookedObjectsInsideTrigger([&] { ++done; });
  TriggerHandler* trigger = utensil->DetectObjectsTriggerHandler();
  EXPECT_TRUE(trigger->GetGameObject().ActiveSelf());
  trigger->OnContactEnterEvent().Raise(trigger, food->GetComponent<platform::Collider>());
  EXPECT_EQ(utensil->CookedObjects(), (std::vector<platform::Rigidbody*>{food}));
  // Food has arrived, yet gathering is not over: it ends by physics steps, not by what was found.
  EXPECT_EQ(done, 0);
  // Has to span two physics steps; a longer fixed step would need a longer run here.
  RunFor(0.1f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(trigger->GetGameObject().ActiveSelf());
  // The subscription must go too, or later contacts would still be gathered.
  EXPECT_TRUE(trigger->OnContactEnterEvent().Empty());
}

TEST_F(TablewareContainerTest, HeldBodiesAreWeak) {
  TestUtensil* utensil = MakeUtensil("plate", {});
  platform::Rigidbody* food = MakeFood("food", {});
  utensil->PutCookedObjectsInside({food});
  platform::Destroy(&food->GetGameObject());
  // No frame runs after the Destroy, so the list must drop dead bodies when it is read, not in
  // some later update.
  EXPECT_TRUE(utensil->CookedObjects().empty());
}

}  // namespace

namespace {

TEST_F(TablewareContainerTest, CollisionWithLooseCuttablesIsIgnoredAndRestored) {
  TestUtensil* utensil = MakeUtensil("pan", {});
  // Placed 5 away to show that the pairs come from the list of live cuttables, not from nearness.
  platform::Rigidbody* loose = MakeFood("loose", {5.0f, 0.0f, 0.0f});
  platform::Rigidbody* held = MakeFood("held", {});
  utensil->PutCookedObjectsInside({held});
  // The backend is static and its lambda captures this test's locals by reference, so it must be
  // reset before the test returns. The checks in between are EXPECT, not ASSERT, so a failure
  // cannot skip that reset.
  LiveCuttables::SetBackend({nullptr, nullptr, [&] {
                               return std::vector<LiveCuttable>{
                                   {loose, loose->GetComponent<platform::Collider>()},
                                   {held, held->GetComponent<platform::Collider>()}};
                             }});
  platform::Collider* own = utensil->ContainerColliders()[0];
  utensil->IgnoreCollisionForAllCookedObjects(true);
  EXPECT_TRUE(
      platform::Physics::GetIgnoreCollision(own, loose->GetComponent<platform::Collider>()));
  // Held food is left out, so it still collides with the utensil that carries it.
  EXPECT_FALSE(
      platform::Physics::GetIgnoreCollision(own, held->GetComponent<platform::Collider>()));
  utensil->IgnoreCollisionForAllCookedObjects(false);
  EXPECT_FALSE(
      platform::Physics::GetIgnoreCollision(own, loose->GetComponent<platform::Collider>()));
  LiveCuttables::SetBackend({});
}

}  // namespace
