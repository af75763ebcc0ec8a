/*
 * Runs the contact, force, scaling, grid and lookup components in a live scene and checks what
 * they do to real objects. A typical test builds its objects, subscribes or sets public fields,
 * advances frames and then reads positions, counters or handles. Physics tests advance through
 * Steps, while tests of plain lookups need no frames at all. The unnamed namespace is reopened
 * further down, and the later tests still use the same fixture because all its parts in one source
 * file are one namespace.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/util/contact_handlers.h"
#include "foundation/util/force_area.h"
#include "foundation/util/grid_group.h"
#include "foundation/util/object_scaler.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

namespace {

using platform::BoxCollider;
using platform::GameObject;
using platform::Rigidbody;
using platform::Vector3;

// Builds the small physics scenes: MakeBox gives a solid box with a body that is dynamic unless
// the test changes it, and MakeTrigger gives a bodiless trigger volume.
class SceneComponentsTest : public platform::EngineFixture {
 protected:
  Rigidbody* MakeBox(const char* name, Vector3 position, float size = 0.2f) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetPosition(position);
    o->AddComponent<BoxCollider>()->SetSize({size, size, size});
    return o->AddComponent<Rigidbody>();
  }
  GameObject* MakeTrigger(const char* name, Vector3 size) {
    GameObject* zone = GameObject::Create(name);
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    return zone;
  }
  // Passes 0.02 as the frame length, so 60 steps cover 1.2 seconds.
  void Steps(int n) { RunFrames(n, 0.02f); }
};

TEST_F(SceneComponentsTest, TriggerRelayRaisesEnterAndExitWithItself) {
  GameObject* zone = MakeTrigger("zone", {1, 1, 1});
  auto* handler = zone->AddComponent<TriggerHandler>();
  int enters = 0, exits = 0;
  // The lambdas capture the local counters by reference, so they may only run while this test's
  // scope is alive.
  handler->OnContactEnterEvent().Add([&](TriggerHandler* h, platform::Collider* other) {
    EXPECT_EQ(h, handler);
    EXPECT_EQ(other->GetGameObject().Name(), "box");
    ++enters;
  });
  handler->OnContactExitEvent().Add([&](TriggerHandler*, platform::Collider*) { ++exits; });
  Rigidbody* body = MakeBox("box", {0, 0, 0});
  // A kinematic body stays where it is put, so gravity cannot carry it out of the zone before the
  // test moves it.
  body->SetIsKinematic(true);
  Steps(3);
  // Three steps inside the zone still count as a single enter.
  EXPECT_EQ(enters, 1);
  // The zone reaches only 0.5 from its centre, so y = 5 is well outside it.
  body->GetTransform().SetPosition({0, 5, 0});
  Steps(2);
  EXPECT_EQ(exits, 1);
}

TEST_F(SceneComponentsTest, CollisionRelayRaisesEnter) {
  GameObject* ground = GameObject::Create("ground");
  // Half the height of 0.1 below zero puts the top face at y = 0. The box starts with its lower
  // face at 0.2 and has to fall onto it.
  ground->GetTransform().SetPosition({0, -0.05f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({4, 0.1f, 4});
  auto* handler = ground->AddComponent<CollisionHandler>();
  int enters = 0;
  handler->OnCollideEnterEvent().Add(
      [&](CollisionHandler*, const platform::Collision&) { ++enters; });
  MakeBox("box", {0, 0.3f, 0});
  Steps(60);
  EXPECT_EQ(enters, 1);
}

TEST_F(SceneComponentsTest, ForceAreaPullsADynamicBoxOntoItsPlaneAndLeavesKinematicOnes) {
  GameObject* target = GameObject::Create("target");
  target->GetTransform().SetPosition({0, 0, 0});
  // Turns the target's forward axis to world up, which makes the plane horizontal at y = 0.
  target->GetTransform().SetRotation(platform::Quaternion::LookRotation(Vector3::Up));
  GameObject* zone = MakeTrigger("area", {4, 4, 4});
  auto* area = zone->AddComponent<ForceArea>();
  area->toTransform = &target->GetTransform();

  Rigidbody* box = MakeBox("box", {0, 0.8f, 0});
  // The controller has no integral term, so a constant pull such as gravity would leave a lasting
  // offset from the plane.
  box->SetUseGravity(false);
  // Placed inside the 4-unit trigger on purpose, so that it stays put because it is kinematic and
  // not because it is out of reach.
  Rigidbody* still = MakeBox("still", {1, 1.0f, 1});
  still->SetIsKinematic(true);
  Steps(200);
  // The box's face against the forward (up) axis rests on the plane y = 0.
  EXPECT_NEAR(box->GetTransform().Position().y, 0.1f, 0.02f);
  EXPECT_LT(box->Velocity().Magnitude(), 0.05f);
  EXPECT_FLOAT_EQ(still->GetTransform().Position().y, 1.0f);
}

TEST_F(SceneComponentsTest, ObjectScalerShrinksThenDestroys) {
  GameObject* object = GameObject::Create("crumb");
  // The raw pointer must not be used once the object is gone; the handle can still be asked.
  platform::Handle<GameObject> handle(object);
  auto* scaler = object->AddComponent<ObjectScaler>();
  scaler->ScaleAndDestroy(&object->GetTransform(), 0.0f, 0.5f);
  // These 15 frames must end within the 0.5 second scaling, and the next 20 must carry it past the
  // end.
  RunFrames(15);
  EXPECT_FALSE(object->IsDestroyed());
  EXPECT_LT(object->GetTransform().LocalScale().x, 1.0f);
  EXPECT_GT(object->GetTransform().LocalScale().x, 0.0f);
  RunFrames(20);
  EXPECT_FALSE(handle.IsAlive());

  GameObject* quick = GameObject::Create("quick");
  platform::Handle<GameObject> quickHandle(quick);
  quick->GetTransform().SetLocalScale({2, 2, 2});
  quick->AddComponent<ObjectScaler>()->ScaleAndDestroy(&quick->GetTransform(), 0.0f, 0.0f);
  EXPECT_FALSE(quickHandle.IsAlive());  // destroyed in the frame of the call
}

TEST_F(SceneComponentsTest, GridGroupPlacesEveryChildInACell) {
  platform::Random::InitState(11);
  GameObject* grid = GameObject::Create("grid");
  auto* group = grid->AddComponent<GridGroup>();
  group->cellSize = {1, 1};
  group->spacing = {0.5f, 0.5f};
  group->widthCellsCount = 2;
  group->heightCellsCount = 2;
  // The children exist before the first frame runs, and their places are read after it.
  for (int i = 0; i < 4; ++i) GameObject::Create("cell", &grid->GetTransform());
  RunFrames(1);
  ASSERT_EQ(grid->GetTransform().ChildCount(), 4u);
  int corners[2][2] = {{0, 0}, {0, 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    const Vector3 p = grid->GetTransform().GetChild(i)->LocalPosition();
    // Cell size 1 plus spacing 0.5 puts centres 1.5 apart, so two cells centred on the grid lie at
    // -0.75 and 0.75.
    EXPECT_NEAR(std::fabs(p.x), 0.75f, 1e-5f);
    EXPECT_NEAR(std::fabs(p.z), 0.75f, 1e-5f);
    // The signs of x and z pick the cell, so the test accepts any order of children but no shared
    // cell.
    ++corners[p.x > 0][p.z > 0];
  }
  // One child in each of the four cells.
  for (const auto& row : corners) {
    for (int count : row) EXPECT_EQ(count, 1);
  }
}

}  // namespace

#include "foundation/util/base_object.h"

namespace {

struct Probe : ExtendedComponent {
  PLATFORM_COMPONENT(Probe)
};

TEST_F(SceneComponentsTest, ExtendedComponentFindsTheBodyOnItselfThenChildrenThenParents) {
  GameObject* parent = GameObject::Create("parent");
  Rigidbody* parentBody = parent->AddComponent<Rigidbody>();
  GameObject* middle = GameObject::Create("middle", &parent->GetTransform());
  auto* probe = middle->AddComponent<Probe>();
  // Neither middle nor anything below it has a body, so the search ends at the parent.
  EXPECT_EQ(probe->CachedRigidbody(), parentBody);

  GameObject* other = GameObject::Create("other", &parent->GetTransform());
  auto* childProbe = other->AddComponent<Probe>();
  GameObject* child = GameObject::Create("child", &other->GetTransform());
  Rigidbody* childBody = child->AddComponent<Rigidbody>();
  // Both a child and the parent have a body here, which shows that children are searched first.
  EXPECT_EQ(childProbe->CachedRigidbody(), childBody);
  EXPECT_EQ(childProbe->RectTransform(), nullptr);
}

}  // namespace

#include "foundation/util/design_helpers.h"

namespace {

TEST_F(SceneComponentsTest, ScriptFinderCollectsObjectsByComponentTypeName) {
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Rigidbody>();
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Rigidbody>();
  auto* finder = GameObject::Create("finder")->AddComponent<ScriptFinder>();
  finder->scriptName = "Rigidbody";
  finder->FindScrips();
  ASSERT_EQ(finder->ObjectsDict().count("Rigidbody"), 1u);
  EXPECT_EQ(finder->ObjectsDict().at("Rigidbody").size(), 2u);
  // The capture has to exist before the failing search, or its message would be missed.
  platform::LogCapture capture;
  finder->scriptName = "NoSuchScript";
  finder->FindScrips();
  EXPECT_TRUE(capture.Contains("Error type name"));
  finder->Clear();
  EXPECT_TRUE(finder->ObjectsDict().empty());
}

}  // namespace
