/*
 * Tests the piping bag above a pan with gravity switched off, along with the recipe's drop count
 * and the checker that watches dough zones. The fixture wires the bag while it is inactive and
 * then activates it, so its creation code sees the finished setup. Tests fill the bag, press it
 * for a chosen time and compare the remaining count, the progress and the live drops. The checker
 * test raises contact events by hand and needs no pouring.
 */
#include "stages/dough/dough_bag.h"

#include <gtest/gtest.h>

#include "foundation/util/contact_handlers.h"
#include "game/mover.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine_fixture.h"
#include "stages/dough/dough_drop.h"
#include "stages/dough/dough_level_progress_checker.h"
#include "stages/dough/dough_recipe_stage.h"

namespace {

using platform::GameObject;
using platform::Vector3;

constexpr int CAKE_PAN = 29;
constexpr int OTHER = 11;

class DoughBagTest : public platform::EngineFixture {
 protected:
  DoughBagTest() {
    platform::PhysicsWorld::Get();
    // Without gravity the drops stay where they were spawned, which lets a test check their
    // height.
    platform::Physics::SetGravity(Vector3::Zero);
    platform::LayerMask::SetLayerName(CAKE_PAN, "CakePan");
    platform::LayerMask::SetLayerName(OTHER, "Dynamic");
    GameObject* pan = GameObject::Create("Pan");
    pan->SetLayer(CAKE_PAN);
    // The box is 0.2 thick and centred on the origin, so its top, where the ray hits, is at y =
    // 0.1.
    pan->AddComponent<platform::BoxCollider>()->SetSize(Vector3(4, 0.2f, 4));
    _dropTemplate = GameObject::CreateTemplate("Drop");
    _dropTemplate->AddComponent<DoughDrop>()->resultLayer = "CakePan";
    GameObject* bagObject = GameObject::Create("Bag");
    // Inactive until the mover, origin and template are in place, because OnCreate looks up the
    // mover once and keeps it.
    bagObject->SetActive(false);
    bagObject->GetTransform().SetPosition(Vector3(0, 3, 0));
    bagObject->AddComponent<Mover>();
    _bag = bagObject->AddComponent<DoughBag>();
    _bag->dropsTransform = &bagObject->GetTransform();
    _bag->dropTemplate = _dropTemplate->GetComponent<DoughDrop>();
    bagObject->SetActive(true);
    _bag->Progress().Subscribe([this](const float&) { ++_progressChanges; });
    _bag->OnBecomeEmpty().Subscribe([this] { ++_empties; });
    RunFrames(1);
  }

  static int LiveDrops() {
    return static_cast<int>(GameObject::FindObjectsOfType<DoughDrop>().size());
  }

  std::unique_ptr<GameObject> _dropTemplate;
  DoughBag* _bag = nullptr;
  int _empties = 0;
  int _progressChanges = 0;
};

TEST_F(DoughBagTest, HoldingEmptiesTheBagOnTheLastTickOnce) {
  _bag->SetDropsCount(100);
  _bag->PointerDown(Vector3::Zero);
  // Stopping halfway between the 25th and 26th tick keeps small timing errors from changing the
  // count.
  RunFor(2.55f);  // 25 ticks of 0.1 s
  EXPECT_EQ(_bag->CurrentDropsCount(), 75);
  EXPECT_NEAR(_bag->Progress().Value(), 0.25f, 1e-6f);
  EXPECT_EQ(LiveDrops(), 25);
  EXPECT_EQ(_empties, 0);
  // Brings the total to 10.55 s. The 100th drop falls at about 10 s and the remaining ticks find
  // the bag empty, so the event must still have been raised once.
  RunFor(8.0f);
  EXPECT_EQ(_bag->CurrentDropsCount(), 0);
  EXPECT_FLOAT_EQ(_bag->Progress().Value(), 1.0f);
  EXPECT_EQ(_empties, 1);
  EXPECT_EQ(LiveDrops(), 100);
  // The drops join the pan's layer after a moment, so later drops land on them.
  EXPECT_EQ(GameObject::FindObjectsOfType<DoughDrop>()[0]->GetGameObject().Layer(), CAKE_PAN);
  const Vector3 first = GameObject::FindObjectsOfType<DoughDrop>()[0]->GetTransform().Position();
  EXPECT_NEAR(first.y, 0.1f + DoughBag::DROP_HEIGHT, 1e-3f);
  // The random offset is a point in the unit circle scaled by DROP_SPREAD, so its length cannot
  // exceed that radius.
  EXPECT_LE(std::hypot(first.x, first.z), DoughBag::DROP_SPREAD + 1e-4f);
  _bag->StopInteract();
  // The drops are counted a frame after StopInteract has asked for their destruction.
  RunFrames(1);
  EXPECT_EQ(LiveDrops(), 0);
}

TEST_F(DoughBagTest, ShortPressesDropNothingAndMissesCountWithoutADrop) {
  _bag->SetDropsCount(10);
  // The five presses add up to 0.25 s, enough for two ticks if the period carried over from one
  // press to the next. As it restarts, none is reached.
  for (int i = 0; i < 5; ++i) {
    _bag->PointerDown(Vector3::Zero);
    RunFor(0.05f);
    _bag->PointerUp(Vector3::Zero);
    RunFor(0.05f);
  }
  EXPECT_EQ(_bag->CurrentDropsCount(), 10);
  _bag->GetTransform().SetPosition(Vector3(10, 3, 0));  // off the pan
  _bag->PointerDown(Vector3::Zero);
  // Three ticks fit into 0.35 s, taking the count from 10 to 7 although each ray misses the pan.
  RunFor(0.35f);
  EXPECT_EQ(_bag->CurrentDropsCount(), 7);
  EXPECT_EQ(LiveDrops(), 0);
}

// An empty bag returns from its tick before the progress or the event is touched. The recipe
// replaces such a count with its default, and accepts 40 as it stands.
TEST_F(DoughBagTest, ZeroDropsNeverEmptyAndRecipesRefuseThem) {
  _bag->SetDropsCount(0);
  _bag->PointerDown(Vector3::Zero);
  RunFor(0.5f);
  EXPECT_EQ(_empties, 0);
  EXPECT_FLOAT_EQ(_bag->Progress().Value(), 0.0f);

  platform::LogCapture log;
  DoughRecipeStage stage;
  stage.ReadJson(platform::Json::parse(R"({"dropsCount": 0})"));
  EXPECT_EQ(stage.DropsCount(), DoughRecipeStage::DEFAULT_DROPS_COUNT);
  EXPECT_TRUE(log.Contains("below 1"));
  stage.ReadJson(platform::Json::parse(R"({"dropsCount": 40})"));
  EXPECT_EQ(stage.DropsCount(), 40);
}

// Progress is the share of zones holding dough: one of two gives 0.5. A repeated enter is not
// counted twice, and a single exit then empties the zone again. Completion is raised once and ends
// the listening, so a later exit leaves progress at 1.
TEST_F(DoughBagTest, CheckerCountsOnlyDoughInItsZones) {
  auto zone = [](const char* name, float x) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetPosition(Vector3(x, 0, 0));
    auto* box = o->AddComponent<platform::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(Vector3(1, 1, 1));
    return o->AddComponent<TriggerHandler>();
  };
  GameObject* checkerObject = GameObject::Create("Checker");
  checkerObject->SetActive(false);
  auto* checker = checkerObject->AddComponent<DoughLevelProgressChecker>();
  checker->doughDropLayerName = "CakePan";
  TriggerHandler* left = zone("Left", 20);
  TriggerHandler* right = zone("Right", 22);
  // The zones are assigned before activation, so the checker has them when it is created.
  checker->levelTriggerHandlers = {left, right};
  checkerObject->SetActive(true);
  int completes = 0;
  checker->OnOperationComplete().Subscribe([&] { ++completes; });
  auto collider = [](int layer) {
    GameObject* o = GameObject::Create("Blob");
    o->SetLayer(layer);
    return o->AddComponent<platform::BoxCollider>();
  };
  platform::Collider* dough = collider(CAKE_PAN);
  platform::Collider* other = collider(OTHER);
  left->OnContactEnterEvent().Raise(left, other);
  EXPECT_FLOAT_EQ(checker->Progress().Value(), 0.0f);
  left->OnContactEnterEvent().Raise(left, dough);
  left->OnContactEnterEvent().Raise(left, dough);
  EXPECT_FLOAT_EQ(checker->Progress().Value(), 0.5f);
  left->OnContactExitEvent().Raise(left, dough);
  EXPECT_FLOAT_EQ(checker->Progress().Value(), 0.0f);
  left->OnContactEnterEvent().Raise(left, dough);
  right->OnContactEnterEvent().Raise(right, dough);
  EXPECT_FLOAT_EQ(checker->Progress().Value(), 1.0f);
  EXPECT_EQ(completes, 1);
  right->OnContactExitEvent().Raise(right, dough);  // no longer listening
  EXPECT_FLOAT_EQ(checker->Progress().Value(), 1.0f);
}

}  // namespace

namespace {

// Speed 0 gives the move a duration of 0, so the bag is set to the curve's end at once. The exact
// comparison relies on the default curve ending at 1.
TEST_F(DoughBagTest, ABagWithoutSpeedIsRefusedAtCreationAndPlacedAtOnce) {
  platform::LogCapture log;
  GameObject* object = GameObject::Create("StillBag");
  object->SetActive(false);
  auto* bag = object->AddComponent<DoughBag>();
  bag->showBagMoveVelocity = 0.0f;
  bag->finishBagTransform = &GameObject::Create("There")->GetTransform();
  bag->finishBagTransform->SetPosition(Vector3(2, 0, 1));
  object->SetActive(true);
  EXPECT_TRUE(log.Contains("is not above 0"));
  bool arrived = false;
  bag->MoveBagToDoughSpace([&] { arrived = true; });
  RunFrames(1);
  EXPECT_TRUE(arrived);
  EXPECT_EQ(bag->GetTransform().Position(), Vector3(2, 0, 1));
}

}  // namespace
