/*
 * Builds small scenes from colliders and rigidbodies, advances them in fixed steps of 0.02 s, and
 * checks the resulting poses, velocities, ray hits and contact reports. Most tests share a fixture
 * whose helpers make a ground slab and dynamic boxes, so expected rest heights follow from half
 * the box side or from where a mesh has its origin. Contact behaviour is read from a logging
 * component that turns callbacks into strings, compared by count or as a whole ordered list. Some
 * results, such as impulses, ray casts and hull centres, are read with no step in between, which
 * pins down that they take effect at once. The thread comparison makes its own engine twice
 * instead of using the fixture, because it needs two complete runs from the same start.
 */
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/events/test_reset.h"
#include "platform/jobs/job_system.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/particle_collisions.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

namespace platform {
namespace {

// Records contact steps as "Enter:other", "Stay:other", "Exit:other", "CEnter:other" ...
class ContactLog : public Component {
  // Being a component, the log sits on the same object as the collider or body under test, and its
  // overrides receive that object's reports.
  PLATFORM_COMPONENT(ContactLog)

 public:
  ContactLog() = default;
  ContactLog(const ContactLog&) = default;

  void OnContactEnter(Collider* other) override { Add("Enter", other); }
  void OnContactStay(Collider* other) override { Add("Stay", other); }
  void OnContactExit(Collider* other) override { Add("Exit", other); }
  // Collisions get a "C" prefix so that they cannot be mistaken for trigger reports in the same
  // list. A report with no contact points leaves lastNormal as it was, so a test should check the
  // count before it trusts the normal.
  void OnCollideEnter(const Collision& c) override {
    Add("CEnter", c.collider);
    if (!c.contacts.empty()) lastNormal = c.contacts[0].normal;
  }
  void OnCollideExit(const Collision& c) override { Add("CExit", c.collider); }

  // Matches the whole line, so "Enter:box" does not count "CEnter:box" or "Enter:box2". Each
  // comparison adds 0 or 1.
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }

  // Lines stay in the order the reports arrived, which the ordering test relies on. Nothing here
  // clears them, so a test that wants one step's reports clears the list itself.
  std::vector<std::string> lines;
  Vector3 lastNormal;

 private:
  // Reads the other object's name during the callback and stores a copy, so lines stay valid after
  // that object is destroyed. Objects sharing a name share a line, hence the distinct names in
  // tests that count.
  void Add(const char* step, Collider* other) {
    lines.push_back(std::string(step) + ":" + other->GetGameObject().Name());
  }
};

// Adds scene helpers on top of the engine fixture. The pointers they return belong to the scene's
// objects, so a test must not use them after destroying the object.
class PhysicsTest : public EngineFixture {
 protected:
  // A static ground slab with its top at y = 0.
  BoxCollider* MakeGround(const char* name = "ground") {
    GameObject* g = GameObject::Create(name);
    // The slab is 0.1 high, so a centre at -0.05 puts its top at -0.05 + 0.05 = 0. It reaches 1 m
    // from the origin along x and z; a body beyond that has no floor.
    g->GetTransform().SetPosition({0, -0.05f, 0});
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize({2, 0.1f, 2});
    return box;
  }

  // A dynamic box of side `size` at `pos`.
  Rigidbody* MakeBox(const char* name, Vector3 pos, float size = 0.05f) {
    GameObject* o = GameObject::Create(name);
    // The pose is set before the collider and body are added, so the body starts here rather than
    // being moved from the origin afterwards.
    o->GetTransform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->SetSize({size, size, size});
    return o->AddComponent<Rigidbody>();
  }

  void Steps(int n) { RunFrames(n, 0.02f); }  // one fixed step a frame
};

TEST_F(PhysicsTest, BodyFallingOntoBoxSettles) {
  MakeGround();
  Rigidbody* body = MakeBox("box", {0, 0.3f, 0});
  Steps(150);
  const Vector3 p = body->GetTransform().Position();
  // Half of the 0.05 side: the box's centre rests 0.025 above the ground's top at y = 0.
  EXPECT_NEAR(p.y, 0.025f, 0.004f);
  EXPECT_NEAR(p.x, 0.0f, 0.002f);
  EXPECT_LT(body->Velocity().Magnitude(), 0.01f);
}

TEST_F(PhysicsTest, CollideEnterWithUpwardNormalThenExitWhenLifted) {
  BoxCollider* ground = MakeGround();
  Rigidbody* body = MakeBox("box", {0, 0.1f, 0});
  auto* log = body->GetGameObject().AddComponent<ContactLog>();
  auto* groundLog = ground->GetGameObject().AddComponent<ContactLog>();
  Steps(60);
  EXPECT_EQ(log->Count("CEnter:ground"), 1);
  EXPECT_EQ(groundLog->Count("CEnter:box"), 1);
  // The same contact is reported to both sides with opposite normals: up for the box on top, down
  // for the ground beneath it.
  EXPECT_GT(log->lastNormal.y, 0.9f);  // points at the receiver
  EXPECT_LT(groundLog->lastNormal.y, -0.9f);
  // Made kinematic first, so gravity does not act on the box once it is lifted and the move alone
  // ends the contact.
  body->SetIsKinematic(true);
  body->GetTransform().SetPosition({0, 1, 0});
  Steps(2);
  EXPECT_EQ(log->Count("CExit:ground"), 1);
}

TEST_F(PhysicsTest, DragFollowsExponentialDecay) {
  Rigidbody* body = MakeBox("box", {0, 5, 0});
  body->SetUseGravity(false);
  body->SetDrag(1.0f);
  body->SetVelocity({1, 0, 0});
  Steps(50);  // 1 s
  // Drag 1 over 1 s leaves e^-1, about 0.368, of the starting speed. Scaling by 1 - 0.02 in each
  // of the 50 steps would give about 0.364, so the 0.01 tolerance accepts either way of applying
  // the drag.
  EXPECT_NEAR(body->Velocity().x, std::exp(-1.0f), 0.01f);
}

TEST_F(PhysicsTest, ForcesImpulsesAndPointVelocity) {
  Physics::SetGravity(Vector3::Zero);
  Rigidbody* body = MakeBox("box", {0, 0, 0}, 0.1f);
  body->SetMass(2.0f);
  body->AddForce({1, 0, 0}, ForceMode::kImpulse);
  // An impulse is divided by the mass: 1 / 2 = 0.5. No step has run, so the velocity must change
  // within the call.
  EXPECT_NEAR(body->Velocity().x, 0.5f, 1e-5f);
  body->AddForce({0, 1, 0}, ForceMode::kVelocityChange);
  // A velocity change ignores the mass, so 1 stays 1 on the same 2 kg body.
  EXPECT_NEAR(body->Velocity().y, 1.0f, 1e-5f);
  body->SetVelocity(Vector3::Zero);
  body->SetAngularVelocity({0, 2, 0});
  const Vector3 v = body->GetPointVelocity({1, 0, 0});
  // The velocity at a point adds the cross product of the spin and the offset from the centre: (0,
  // 2, 0) x (1, 0, 0) = (0, 0, -2). The linear part was zeroed above, so this is the spin's share
  // alone.
  EXPECT_NEAR(v.z, -2.0f, 1e-4f);
  // An off-centre impulse spins the body.
  body->SetAngularVelocity(Vector3::Zero);
  // The offset crossed with the impulse gives (0, -0.05, 0), a turn about y. A uniform cube of
  // this mass and size would reach about 15 rad/s, far above the 0.1 asked for below.
  body->AddForceAtPosition({0, 0, 1}, {0.05f, 0, 0}, ForceMode::kImpulse);
  EXPECT_GT(body->AngularVelocity().Magnitude(), 0.1f);
  EXPECT_EQ(Physics::Gravity(), Vector3::Zero);
}

TEST_F(PhysicsTest, SwitchingTriggerOnReportsEnterForWhatItOverlaps) {
  Rigidbody* body = MakeBox("box", {0, 0, 0});
  body->SetIsKinematic(true);
  GameObject* zone = GameObject::Create("zone");
  auto* trigger = zone->AddComponent<BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize({0.5f, 0.5f, 0.5f});
  auto* log = zone->AddComponent<ContactLog>();
  auto* bodyLog = body->GetGameObject().AddComponent<ContactLog>();
  // Switched off before the first step, so the overlap that already exists goes unreported until
  // the trigger comes back on.
  trigger->SetEnabled(false);
  Steps(2);
  EXPECT_TRUE(log->lines.empty());
  trigger->SetEnabled(true);
  Steps(1);
  // Comparing the whole list also proves that the step which reports the enter does not add a
  // stay; stays begin with the next step.
  EXPECT_EQ(log->lines, std::vector<std::string>{"Enter:box"});  // kinematic bodies are seen
  EXPECT_EQ(bodyLog->lines, std::vector<std::string>{"Enter:zone"});
  Steps(2);
  EXPECT_EQ(log->Count("Stay:box"), 2);
  // Switched off while overlapping: no exit.
  trigger->SetEnabled(false);
  Steps(2);
  EXPECT_EQ(log->Count("Exit:box"), 0);
  EXPECT_EQ(bodyLog->Count("Exit:zone"), 0);
}

TEST_F(PhysicsTest, KinematicBodyMovedOutOfTriggerExits) {
  Rigidbody* body = MakeBox("box", {0, 0, 0});
  body->SetIsKinematic(true);
  GameObject* zone = GameObject::Create("zone");
  auto* trigger = zone->AddComponent<SphereCollider>();
  trigger->SetIsTrigger(true);
  auto* log = zone->AddComponent<ContactLog>();
  Steps(1);
  EXPECT_EQ(log->Count("Enter:box"), 1);
  // Moved through its transform rather than through the body, so the next step has to pick the new
  // pose up to notice that the overlap ended.
  body->GetTransform().SetPosition({3, 0, 0});
  Steps(1);
  EXPECT_EQ(log->Count("Exit:box"), 1);
}

TEST_F(PhysicsTest, ReparentedBodyMovedOutExitsAndKeepsItsPose) {
  Rigidbody* body = MakeBox("box", {0, 0, 0});
  body->SetIsKinematic(true);
  GameObject* holder = GameObject::Create("holder");
  holder->GetTransform().SetPosition({0.5f, 0, 0});
  GameObject* zone = GameObject::Create("zone");
  zone->AddComponent<SphereCollider>()->SetIsTrigger(true);
  auto* log = zone->AddComponent<ContactLog>();
  Steps(1);
  body->GetTransform().SetParent(&holder->GetTransform());
  // Changing the parent keeps the world pose, so the box's local x becomes -0.5 under the holder
  // at 0.5.
  EXPECT_TRUE(Vector3::ApproxEqual(body->GetTransform().Position(), Vector3::Zero));
  // Moves only the parent: the box goes along to 4 - 0.5 = 3.5 and leaves the zone without its own
  // transform being set.
  holder->GetTransform().SetPosition({4, 0, 0});
  Steps(1);
  EXPECT_EQ(log->Count("Exit:box"), 1);
}

TEST_F(PhysicsTest, ReportsComeInObjectIdOrder) {
  GameObject* zone = GameObject::Create("zone");
  auto* trigger = zone->AddComponent<BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize({2, 2, 2});
  auto* log = zone->AddComponent<ContactLog>();
  std::vector<Collider*> boxes;
  for (int i = 0; i < 12; ++i) {
    const std::string name = std::string("b").append(std::to_string(i));
    // Centres run from x = -0.6 to 0.5, 0.1 apart. With sides of 0.05 the boxes do not touch one
    // another, and all lie inside the 2 m zone.
    Rigidbody* body = MakeBox(name.c_str(), {0.1f * (i - 6), 0, 0});
    body->SetIsKinematic(true);
    boxes.push_back(body->GetGameObject().GetComponent<Collider>());
  }
  // The expected order comes from the colliders' id slots, not from the order of creation, so the
  // test holds even if the slots are handed out differently.
  std::sort(boxes.begin(), boxes.end(),
            [](const Collider* x, const Collider* y) { return x->Id().slot < y->Id().slot; });
  const auto expected = [&](const char* step) {
    std::vector<std::string> lines;
    for (const Collider* c : boxes) lines.push_back(std::string(step) + c->GetGameObject().Name());
    return lines;
  };
  Steps(1);
  // The vectors are compared whole, so a missing, doubled or misplaced report fails. The list is
  // cleared between phases to keep each step's reports apart.
  EXPECT_EQ(log->lines, expected("Enter:"));
  log->lines.clear();
  Steps(1);
  EXPECT_EQ(log->lines, expected("Stay:"));
  log->lines.clear();
  for (Collider* c : boxes) c->GetTransform().SetPosition({0, 10, 0});
  Steps(1);
  EXPECT_EQ(log->lines, expected("Exit:"));
}

TEST_F(PhysicsTest, DestroyedObjectReportsNoExit) {
  Rigidbody* body = MakeBox("box", {0, 0, 0});
  body->SetUseGravity(false);
  GameObject* zone = GameObject::Create("zone");
  zone->AddComponent<SphereCollider>()->SetIsTrigger(true);
  auto* log = zone->AddComponent<ContactLog>();
  Steps(1);
  // Without a confirmed enter, the missing exit below would prove nothing.
  ASSERT_EQ(log->Count("Enter:box"), 1);
  Destroy(&body->GetGameObject());
  Steps(3);
  EXPECT_EQ(log->Count("Exit:box"), 0);
  // Deactivating does not report one either.
  Rigidbody* second = MakeBox("second", {0, 0, 0});
  second->SetUseGravity(false);
  Steps(1);
  ASSERT_EQ(log->Count("Enter:second"), 1);
  second->GetGameObject().SetActive(false);
  Steps(2);
  EXPECT_EQ(log->Count("Exit:second"), 0);
}

TEST_F(PhysicsTest, LayerMatrixFiltersAndPicksUpRuntimeLayerChange) {
  LayerMask::SetLayerName(8, "Ghost");
  LayerMask::SetLayerName(9, "Floor");
  Physics::IgnoreLayerCollision(8, 9);
  // Set as (8, 9) but read as (9, 8), which checks that the matrix is symmetric.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  BoxCollider* ground = MakeGround();
  ground->GetGameObject().SetLayer(LayerMask::NameToLayer("Floor"));
  Rigidbody* ghost = MakeBox("ghost", {0, 0.1f, 0});
  ghost->GetGameObject().SetLayer(8);
  // The control: it stays on the layer it was created with and lands on the same floor the ghost
  // falls through.
  Rigidbody* solid = MakeBox("solid", {0.5f, 0.1f, 0});
  Steps(40);
  EXPECT_LT(ghost->GetTransform().Position().y, -0.2f);  // fell through
  EXPECT_NEAR(solid->GetTransform().Position().y, 0.025f, 0.004f);
  // Back above the floor on the default layer: it lands now.
  ghost->GetGameObject().SetLayer(0);
  ghost->GetTransform().SetPosition({0, 0.1f, 0});
  // The 0.8 s of free fall left the ghost moving down at nearly 8 m/s. Without this reset it would
  // hit the floor at that speed instead of dropping gently from 0.1.
  ghost->SetVelocity(Vector3::Zero);
  Steps(60);
  EXPECT_NEAR(ghost->GetTransform().Position().y, 0.025f, 0.004f);
  // And moved onto the ghost layer while resting, it drops again.
  solid->GetGameObject().SetLayer(8);
  // The box may already be at rest here, so the layer change has to end an existing contact. Free
  // fall over 0.6 s is about 1.8 m, well past the limit below.
  Steps(30);
  EXPECT_LT(solid->GetTransform().Position().y, -0.05f);
}

TEST_F(PhysicsTest, PerPairIgnoreAndRestore) {
  BoxCollider* ground = MakeGround();
  Rigidbody* body = MakeBox("box", {0, 0.1f, 0});
  auto* box = body->GetGameObject().GetComponent<BoxCollider>();
  Physics::IgnoreCollision(box, ground);
  // Asked with the two colliders swapped, since the ignored pair has no order.
  EXPECT_TRUE(Physics::GetIgnoreCollision(ground, box));
  Steps(30);
  EXPECT_LT(body->GetTransform().Position().y, -0.1f);
  Physics::IgnoreCollision(box, ground, false);
  EXPECT_FALSE(Physics::GetIgnoreCollision(ground, box));
  body->GetTransform().SetPosition({0, 0.1f, 0});
  body->SetVelocity(Vector3::Zero);
  Steps(60);
  // Landing again shows that the restored pair makes contacts as before, not just that the flag
  // reads false.
  EXPECT_NEAR(body->GetTransform().Position().y, 0.025f, 0.004f);
}

TEST_F(PhysicsTest, RaycastHonoursLengthMaskAndTriggers) {
  LayerMask::SetLayerName(10, "Near");
  GameObject* nearBox = GameObject::Create("near");
  nearBox->GetTransform().SetPosition({0, 0, 2});
  nearBox->AddComponent<BoxCollider>();
  nearBox->SetLayer(10);
  GameObject* farBox = GameObject::Create("far");
  farBox->GetTransform().SetPosition({0, 0, 6});
  farBox->AddComponent<BoxCollider>();
  auto* body = farBox->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);

  // Runs along +z from the origin through both boxes. Their faces towards the ray lie at z = 1.5
  // and z = 5.5, half a metre before their centres. No step has run, so the casts must see
  // colliders that were just added.
  const Ray ray({0, 0, 0}, {0, 0, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "near");
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  // The near box has no rigidbody, so the hit carries none; the far one below reports its own.
  EXPECT_EQ(hit.rigidbody, nullptr);

  // The inverted mask takes out the near box's layer, so the ray passes through it to the far one.
  ASSERT_TRUE(
      Physics::Raycast(ray, hit, Physics::INFINITE_DISTANCE, ~LayerMask::GetMask({"Near"})));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "far");
  EXPECT_EQ(hit.rigidbody, body);
  EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);

  // The nearest face is 1.5 away, beyond the 1.0 limit.
  EXPECT_FALSE(Physics::Raycast(ray, 1.0f));       // too short
  EXPECT_FALSE(Physics::Raycast(ray, 100.0f, 0));  // empty mask
  EXPECT_EQ(Physics::RaycastAll(ray).size(), 2u);
  nearBox->SetLayer(2);  // "Ignore Raycast" is left out by default
  EXPECT_EQ(Physics::RaycastAll(ray)[0].collider->GetGameObject().Name(), "far");

  // Triggers are hit unless queries skip them.
  farBox->GetComponent<BoxCollider>()->SetIsTrigger(true);
  // The near box is on the layer that the default mask leaves out, so this hit and the miss below
  // depend on the far trigger alone.
  EXPECT_TRUE(Physics::Raycast(ray, 100.0f));
  Physics::SetQueriesHitTriggers(false);
  EXPECT_FALSE(Physics::Raycast(ray, 100.0f));
}

// A closed box mesh spanning [0, s]^3 (its centre is off the object's origin).
std::shared_ptr<Mesh> CubeMesh(float s) {
  auto mesh = Mesh::Create("cube");
  // Corners 0 to 3 form the z = 0 face and 4 to 7 the z = s face, both in the same order round the
  // square.
  mesh->SetVertices(
      {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}, {0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s}});
  // Two triangles for each of the six faces, wound counter-clockwise seen from outside. For
  // example, 0, 2, 1 gives a normal along -z, out of the z = 0 face. Keep this winding when
  // editing, or the normals turn inward.
  mesh->SetIndices({0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                    3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5});
  return mesh;
}

TEST_F(PhysicsTest, ConvexHullFromGeneratedMeshHasItsCentreAndRests) {
  MakeGround();
  GameObject* piece = GameObject::Create("piece");
  piece->GetTransform().SetPosition({0, 0.2f, 0});
  auto* hull = piece->AddComponent<MeshCollider>();
  hull->SetConvex(true);
  hull->SetSharedMesh(CubeMesh(0.04f));
  auto* body = piece->AddComponent<Rigidbody>();
  // Asked before any step, so the hull must be built on demand for the centre to be right.
  const Vector3 com = body->CenterOfMass();
  EXPECT_NEAR(com.x, 0.02f, 1e-4f);
  EXPECT_NEAR(com.y, 0.02f, 1e-4f);
  // The object's 0.2 plus the hull's own 0.02. Taking the object's origin as the centre would give
  // 0.2.
  EXPECT_NEAR(body->WorldCenterOfMass().y, 0.22f, 1e-4f);
  EXPECT_GT(body->InertiaTensor().x, 0.0f);
  Steps(150);
  // The mesh's lowest corners are at local y = 0, so the object's origin comes to rest on the
  // ground, not half a side above it.
  EXPECT_NEAR(piece->GetTransform().Position().y, 0.0f, 0.004f);
  const Bounds b = hull->GetBounds();
  EXPECT_NEAR(b.Min().y, 0.0f, 0.005f);
  EXPECT_NEAR(b.Max().y, 0.04f, 0.005f);
}

// A closed dome of radius r with its flat face at y = 0 (more points than a box: a real hull).
std::shared_ptr<Mesh> DomeMesh(float r) {
  constexpr int RINGS = 5, SEGMENTS = 12;
  std::vector<Vector3> vertices{{0, 0, 0}, {0, r, 0}};  // base centre, pole
  for (int i = 0; i < RINGS; ++i) {
    // Ring heights are 0, 18, 36, 54 and 72 degrees. The loop stops short of 90, where a ring
    // would shrink to the single point already stored as the pole.
    const float a = Mathf::PI * 0.5f * static_cast<float>(i) / RINGS;
    for (int j = 0; j < SEGMENTS; ++j) {
      const float b = 2.0f * Mathf::PI * static_cast<float>(j) / SEGMENTS;
      vertices.push_back(
          {r * std::cos(a) * std::cos(b), r * std::sin(a), r * std::cos(a) * std::sin(b)});
    }
  }
  // Vertices 0 and 1 are the base centre and the pole, so ring points start at 2. The modulo
  // closes each ring: at(0, 12) gives 2, the same as at(0, 0), and the last point is at(4, 11) =
  // 61.
  auto at = [](int ring, int seg) {
    return static_cast<std::uint32_t>(2 + ring * SEGMENTS + (seg % SEGMENTS));
  };
  std::vector<std::uint32_t> indices;
  for (int j = 0; j < SEGMENTS; ++j) {
    indices.insert(indices.end(), {0, at(0, j), at(0, j + 1)});  // base
    // Five rings have four bands between them, each segment of a band being two triangles. With
    // one base and one cap triangle that makes 10 per segment, 120 in all.
    for (int i = 0; i + 1 < RINGS; ++i) {
      indices.insert(indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      indices.insert(indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
    indices.insert(indices.end(), {at(RINGS - 1, j), 1, at(RINGS - 1, j + 1)});  // cap
  }
  auto mesh = Mesh::Create("dome");
  mesh->SetVertices(vertices);
  mesh->SetIndices(indices);
  return mesh;
}

TEST_F(PhysicsTest, HullRestsOnItsFlatFaceWithoutSinking) {
  MakeGround();
  // Its centre starts at half its side, so it already stands on the ground and its top is at 0.05.
  MakeBox("crate", {0.3f, 0.025f, 0}, 0.05f);
  std::vector<GameObject*> pieces;
  for (const Vector3& at : {Vector3(0, 0.05f, 0), Vector3(0.3f, 0.08f, 0)}) {
    GameObject* piece = GameObject::Create("piece");
    piece->GetTransform().SetPosition(at);
    auto* hull = piece->AddComponent<MeshCollider>();
    hull->SetConvex(true);
    hull->SetSharedMesh(DomeMesh(0.02f));
    piece->AddComponent<Rigidbody>();
    pieces.push_back(piece);
  }
  Steps(200);
  const float rest[] = {0.0f, 0.05f};  // on the ground; on top of the crate
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Transform& t = pieces[i]->GetTransform();
    EXPECT_NEAR(t.Position().y, rest[i], 0.003f) << i;
    // The turned up vector's y is the cosine of the tilt, so 0.99 allows about 8 degrees.
    EXPECT_GT((t.Rotation() * Vector3(0, 1, 0)).y, 0.99f) << i;  // flat, not rocked over
  }
}

// The poses of a pile of hulls dropped onto the ground, after `steps` steps, in a fresh engine.
std::vector<float> PileAfter(int steps, bool serial) {
  // Both runs must start from the same global state; the reset, the fixed seed and the same order
  // of creation see to that, leaving the serial switch as the difference. It is called again at
  // the end so that nothing leaks into later tests.
  ResetForTests();
  Random::InitState(12345);
  JobSystem::SetSerial(serial);
  std::vector<float> poses;
  {
    EngineSettings settings;
    settings.frameDeltaTime = 0.02f;
    settings.fixedDeltaTime = 0.02f;
    // The inner block ends the engine's life before the serial switch and the global state are
    // reset. The poses are copied into plain floats first, as the objects do not outlive the
    // engine.
    Engine engine(settings);
    GameObject* ground = GameObject::Create("ground");
    ground->GetTransform().SetPosition({0, -0.05f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({2, 0.1f, 2});
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 48; ++i) {
      GameObject* piece = GameObject::Create("piece");
      // Four columns 0.03 apart in layers 0.025 apart. The domes are 0.04 wide, so neighbours
      // start crowded and the solver has many contacts to work through. The twelfth layer starts
      // at 0.03 + 11 * 0.025 = 0.305.
      piece->GetTransform().SetPosition({0.03f * static_cast<float>(i % 4) - 0.045f,
                                         0.03f + 0.025f * static_cast<float>(i / 4),
                                         0.01f * static_cast<float>(i % 3)});
      piece->GetTransform().SetRotation(
          Quaternion::Euler(20.0f * static_cast<float>(i % 5), 40.0f * static_cast<float>(i), 0));
      auto* hull = piece->AddComponent<MeshCollider>();
      hull->SetConvex(true);
      hull->SetSharedMesh(DomeMesh(0.02f));
      piece->AddComponent<Rigidbody>();
      pieces.push_back(piece);
    }
    engine.RunFrames(steps, 0.02f);
    for (const GameObject* piece : pieces) {
      const Vector3 p = piece->GetTransform().Position();
      const Quaternion r = piece->GetTransform().Rotation();
      // Seven floats per piece, 336 for the 48. The caller finds each y at index 1, 8, 15 and so
      // on, so changing this layout means changing its stride too.
      poses.insert(poses.end(), {p.x, p.y, p.z, r.x, r.y, r.z, r.w});
    }
  }
  JobSystem::SetSerial(false);
  ResetForTests();
  return poses;
}

// The narrowphase of a crowded pile runs on the worker threads; every pose comes out exactly as
// on one thread.
TEST(PhysicsThreadsTest, PileComesOutTheSameOnWorkerThreadsAsOnOne) {
  const std::vector<float> threaded = PileAfter(150, false);
  const std::vector<float> serial = PileAfter(150, true);
  ASSERT_EQ(threaded.size(), serial.size());
  // Exact equality on purpose: a tolerance would hide results that depend on the order in which
  // threads finish. The height check after it demands that the upper layers, which start above
  // 0.2, have come down.
  for (std::size_t i = 0; i < serial.size(); ++i) EXPECT_EQ(threaded[i], serial[i]) << i;
  // The pile fell and settled: not a test of pieces that never met.
  for (std::size_t i = 1; i < serial.size(); i += 7) EXPECT_LT(serial[i], 0.2f);
}

TEST_F(PhysicsTest, ShapesAreBuiltOnceWhenSetUpWithinAFrame) {
  PhysicsWorld* world = PhysicsWorld::Get();
  ASSERT_NE(world, nullptr);
  auto templ = GameObject::CreateTemplate("whole");
  auto* templHull = templ->AddComponent<MeshCollider>();
  templHull->SetConvex(true);
  templHull->SetSharedMesh(DomeMesh(0.04f));
  templ->AddComponent<Rigidbody>();
  // Taken after the template is complete, so the counts below cover the clone and the board.
  const std::size_t before = world->ShapeBuildCount();

  // A cut piece: cloned with the whole's mesh, then given its own before anything asks.
  GameObject* clone = Instantiate(*templ);
  ASSERT_NE(clone, nullptr);
  clone->GetComponent<MeshCollider>()->SetSharedMesh(DomeMesh(0.02f));
  auto* body = clone->GetComponent<Rigidbody>();
  // A solid half ball has its centre 3/8 of the radius above its flat face: 0.0075 here. The
  // template's larger dome would give about 0.015, so this also shows that the new mesh is the one
  // used.
  EXPECT_NEAR(body->CenterOfMass().y, 0.02f * 3.0f / 8.0f, 0.002f);
  // The query above caused this one build; the mesh the clone arrived with was replaced before it
  // cost anything.
  EXPECT_EQ(world->ShapeBuildCount(), before + 1);

  // A static collider switched on and changed twice in one frame.
  GameObject* board = GameObject::Create("board");
  auto* box = board->AddComponent<BoxCollider>();
  box->SetSize({1, 0.1f, 1});
  box->SetCenter({0, -0.05f, 0});
  Steps(1);
  // Size and centre changed after the collider was added, yet the step adds a single build for the
  // board and none for the clone.
  EXPECT_EQ(world->ShapeBuildCount(), before + 2);
  Steps(2);
  EXPECT_EQ(world->ShapeBuildCount(), before + 2);  // nothing changed since
  EXPECT_NEAR(box->GetBounds().Max().y, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, BadMeshLogsAndCollidesWithNothing) {
  LogCapture capture;
  GameObject* piece = GameObject::Create("piece");
  auto* hull = piece->AddComponent<MeshCollider>();
  hull->SetConvex(true);
  auto flat = Mesh::Create("flat");
  // Two points enclose no volume, so no hull can be made from them.
  flat->SetVertices({{0, 0, 0}, {1, 0, 0}});
  hull->SetSharedMesh(flat);
  piece->AddComponent<Rigidbody>();
  Steps(2);
  EXPECT_GE(capture.Count(LogLevel::kError, "MeshCollider"), 1);
  EXPECT_LT(piece->GetTransform().Position().y, 0.0f);  // still falls
}

TEST_F(PhysicsTest, ChildColliderBelongsToParentBodyAndTemplatesCloneDesignData) {
  auto templ = GameObject::CreateTemplate("pan");
  auto* body = templ->AddComponent<Rigidbody>();
  body->SetMass(3.0f);
  body->SetIsKinematic(true);
  body->SetDrag(2.0f);
  // The capsule sits on a child while the body is on the root, so the clone has to link the two by
  // searching up its own hierarchy.
  GameObject* handle = GameObject::Create("handle", &templ->GetTransform());
  auto* cap = handle->AddComponent<CapsuleCollider>();
  cap->SetRadius(0.1f);
  cap->SetHeight(0.6f);
  cap->SetDirection(0);
  GameObject* clone = Instantiate(*templ);
  ASSERT_NE(clone, nullptr);
  auto* cloneBody = clone->GetComponent<Rigidbody>();
  ASSERT_NE(cloneBody, nullptr);
  EXPECT_EQ(cloneBody->Mass(), 3.0f);
  EXPECT_TRUE(cloneBody->IsKinematic());
  EXPECT_EQ(cloneBody->Drag(), 2.0f);
  auto* cloneCap = clone->GetComponentInChildren<CapsuleCollider>();
  ASSERT_NE(cloneCap, nullptr);
  EXPECT_EQ(cloneCap->Direction(), 0);
  // Compared with the clone's body, so a link left pointing at the template's would fail.
  EXPECT_EQ(cloneCap->AttachedRigidbody(), cloneBody);
  // Direction 0 lays the capsule along x. The height includes the round ends: the length is 0.6,
  // not 0.6 plus two radii.
  EXPECT_NEAR(cloneCap->GetBounds().Size().x, 0.6f, 0.01f);
  EXPECT_NEAR(cloneCap->ClosestPoint({0, 1, 0}).y, 0.1f, 1e-4f);
  EXPECT_EQ(cap->AttachedRigidbody(), nullptr);  // templates stay out of the world
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOne) {
  Physics::SetGravity(Vector3::Zero);
  Rigidbody* pusher = MakeBox("pusher", {-0.2f, 0, 0}, 0.1f);
  pusher->SetIsKinematic(true);
  Rigidbody* ball = MakeBox("ball", {0.0f, 0, 0}, 0.05f);
  for (int i = 0; i < 20; ++i) {
    // Each move is 0.02 from the current position and is followed by its step. The first 0.125
    // only closes the gap between the faces; after 20 moves the pusher's front is at 0.25, so the
    // ball must have been pushed well past 0.1.
    pusher->MovePosition(pusher->Position() + Vector3(0.02f, 0, 0));
    Steps(1);
  }
  EXPECT_GT(ball->GetTransform().Position().x, 0.1f);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A box parented under a moving kinematic tray rides on it: the tray's move takes it along, and
// the tray does not push it by that move a second time. A box that only lies on the tray is
// still pushed by it.
TEST_F(PhysicsTest, BodyCarriedByAMovingKinematicParentRidesWithoutBeingPushed) {
  GameObject* tray = GameObject::Create("tray");
  GameObject* slab = GameObject::Create("slab", &tray->GetTransform());
  // Puts the slab's top level with the tray's origin, so the boxes below start 1 mm above it.
  slab->GetTransform().SetLocalPosition({0, -0.05f, 0});
  slab->AddComponent<BoxCollider>()->SetSize({2, 0.1f, 2});
  tray->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* held = GameObject::Create("held", &tray->GetTransform());
  Rigidbody* carried = MakeBox("carried", {-0.5f, 0.026f, 0}, 0.05f);
  // The parent is a plain object between tray and box, so the carrying body has to be found
  // further up than the direct parent.
  carried->GetTransform().SetParent(&held->GetTransform());
  Rigidbody* loose = MakeBox("loose", {0.5f, 0.026f, 0}, 0.05f);
  Steps(50);
  // Recorded after a second of settling, so later drift is measured from the resting place and not
  // from the drop.
  const Vector3 local = carried->GetTransform().LocalPosition();

  // Up and sideways by a metre in half a second, tilting a little, then still.
  for (int i = 1; i <= 25; ++i) {
    const float t = static_cast<float>(i) / 25.0f;
    // Eases from 0 to 1 with no speed at either end; t = 0.5 gives 0.25 * 2 = 0.5. The tray thus
    // starts and stops smoothly, peaking at about 3 m/s over the 1 m path.
    const float a = t * t * (3.0f - 2.0f * t);
    tray->GetTransform().SetPosition(Vector3(0.6f, 0.8f, 0) * a);
    tray->GetTransform().SetEulerAngles({0, 0, 8.0f * a});
    Steps(1);
  }
  Steps(1);
  EXPECT_LT(Vector3::Distance(carried->GetTransform().LocalPosition(), local), 0.01f);
  // The tray has stopped by now, so the box must not keep the speed at which it was carried.
  EXPECT_LT(carried->Velocity().Magnitude(), 0.2f);
  Steps(50);
  EXPECT_LT(Vector3::Distance(carried->GetTransform().LocalPosition(), local), 0.02f)
      << "the tray's stop must not throw it";
  // The loose box was lifted by the tray's push.
  EXPECT_GT(loose->GetTransform().Position().y, 0.5f);
}

TEST_F(PhysicsTest, ContinuousDetectionStopsFastBodyAtThinWall) {
  Physics::SetGravity(Vector3::Zero);
  GameObject* wall = GameObject::Create("wall");
  wall->GetTransform().SetPosition({1, 0, 0});
  wall->AddComponent<BoxCollider>()->SetSize({0.01f, 1, 1});
  struct Case {
    CollisionDetectionMode mode;
    bool passes;
  };
  // The same shot is fired in both modes. The discrete case shows that the ball really would jump
  // the wall, without which the continuous result would mean little.
  for (const Case& c : {Case{CollisionDetectionMode::kDiscrete, true},
                        Case{CollisionDetectionMode::kContinuous, false}}) {
    GameObject* ball = GameObject::Create("ball");
    ball->AddComponent<SphereCollider>()->SetRadius(0.01f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetCollisionDetectionMode(c.mode);
    body->SetVelocity({100, 0, 0});  // 2 m a step
    Steps(2);
    // The wall's centre is at x = 1. Jumping 2 m a step, the discrete ball goes from 0 past the
    // wall without being inside it at a step's end, while the continuous one must still be on the
    // near side.
    EXPECT_EQ(ball->GetTransform().Position().x > 1.0f, c.passes);
    Destroy(ball);
    // Gives the world a step without the old ball before the next one starts from the same place.
    Steps(1);
  }
}

TEST_F(PhysicsTest, ParticlesCollideWithColliders) {
  GameObject* wall = GameObject::Create("wall");
  wall->GetTransform().SetPosition({0, 0, 1});
  wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.1f});
  GameObject* fx = GameObject::Create("fx");
  auto* ps = fx->AddComponent<ParticleSystem>();
  // Clears whatever the system emits by itself, so that the three particles emitted below are the
  // whole count.
  ps->Stop(ParticleStopBehavior::kStopEmittingAndClear);
  ps->shapeAngle = 0.0f;
  // Equal bounds remove the random spread: every particle travels at exactly 100.
  ps->startSpeedMin = ps->startSpeedMax = 100.0f;
  ps->killOnCollision = true;
  EnableParticleCollisions(*ps);
  int hits = 0;
  // The wall's near face is at z = 0.95, so a point below 1.0 means the hit was on the side the
  // particles came from. The handler holds references to locals of this test and must not run
  // after it returns.
  ps->OnParticleCollision.Add([&](GameObject* o, const std::vector<ParticleCollisionEvent>& e) {
    if (o == wall && e[0].intersection.z < 1.0f) ++hits;
  });
  ps->Emit(3);
  Steps(1);  // 2 m in one frame: through the wall without the query
  EXPECT_EQ(hits, 3);
  // Zero because a hit kills the particle; had one slipped through, it would still be alive here.
  EXPECT_EQ(ps->ParticleCount(), 0);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(PhysicsTest, NonConvexMeshOnDynamicBodyCollidesAsHull) {
  LogCapture capture;
  MakeGround();
  GameObject* piece = GameObject::Create("piece");
  piece->GetTransform().SetPosition({0, 0.1f, 0});
  auto* mesh = piece->AddComponent<MeshCollider>();
  // Left non-convex on purpose: the shape used must follow the body's kinematic state, not this
  // collider's setting alone.
  mesh->SetSharedMesh(CubeMesh(0.04f));
  auto* body = piece->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  Steps(5);
  EXPECT_NEAR(piece->GetTransform().Position().y, 0.1f, 1e-6f);  // kinematic: the triangles
  body->SetIsKinematic(false);
  Steps(100);
  EXPECT_NEAR(piece->GetTransform().Position().y, 0.0f, 0.004f);
  // Exactly one warning over 100 dynamic steps: it belongs to the switch to a hull and is not
  // repeated each step.
  EXPECT_EQ(capture.Count(LogLevel::kWarning, "convex hull"), 1);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(PhysicsTest, MovedStaticShapeWakesSleepersAndReparentingKeepsDynamicPose) {
  BoxCollider* ground = MakeGround();
  Rigidbody* body = MakeBox("box", {0, 0.026f, 0});
  Steps(200);
  // The box has to be asleep first, or its fall would not show that moving the ground wakes it.
  ASSERT_TRUE(body->IsSleeping());
  ground->GetTransform().SetPosition({0, -5.0f, 0});
  Steps(20);
  // In 0.4 s free fall covers nearly 0.8 m, so even a late wake-up passes this limit.
  EXPECT_LT(body->GetTransform().Position().y, -0.1f);

  // Re-parented with the world pose kept, a falling body goes on from where it was.
  GameObject* holder = GameObject::Create("holder");
  holder->GetTransform().SetPosition({3, 2, 1});
  // The turn and the offset give the box a quite different local pose, so a mix-up of local and
  // world coordinates would show in its x below.
  holder->GetTransform().SetEulerAngles({0, 90, 0});
  const Vector3 before = body->GetTransform().Position();
  const float speed = body->Velocity().y;
  body->GetTransform().SetParent(&holder->GetTransform());
  Steps(1);
  EXPECT_NEAR(body->GetTransform().Position().x, before.x, 1e-4f);
  EXPECT_LT(body->GetTransform().Position().y, before.y);
  // Both velocities are negative, so a smaller value means falling faster.
  EXPECT_LT(body->Velocity().y, speed);  // still falling, not reset
}

// Resting bodies sleep, each pile on its own, and wake when something touches them, when what
// they rest on goes away, or when a kinematic utensil moves into them.
TEST_F(PhysicsTest, RestingBodiesSleepAndWakeWhenDisturbed) {
  MakeGround();
  Rigidbody* lonely = MakeBox("lonely", {-0.5f, 0.025f, 0});
  Rigidbody* bottom = MakeBox("bottom", {0, 0.025f, 0});
  Rigidbody* top = MakeBox("top", {0, 0.076f, 0});
  // Near the pile, not touching it: it must not keep the pile awake.
  Rigidbody* neighbour = MakeBox("neighbour", {0.056f, 0.025f, 0});
  Steps(200);
  for (Rigidbody* body : {lonely, bottom, top, neighbour}) {
    EXPECT_TRUE(body->IsSleeping()) << body->GetGameObject().Name();
  }

  // A push wakes the neighbour alone; the pile beside it sleeps on.
  neighbour->AddForce({0, 0, 0.5f}, ForceMode::kImpulse);
  Steps(2);
  // The push runs along z, parallel to the gap, so the moving box does not run into the pile.
  EXPECT_FALSE(neighbour->IsSleeping());
  EXPECT_TRUE(bottom->IsSleeping());

  // The bottom box goes: the top one wakes and falls onto the ground.
  Destroy(&bottom->GetGameObject());
  Steps(3);
  EXPECT_FALSE(top->IsSleeping());
  Steps(100);
  // The top box drops by one box height, from about 0.075 to half its own side above the ground.
  EXPECT_NEAR(top->GetTransform().Position().y, 0.025f, 0.004f);

  // A kinematic pusher moved into the lonely box wakes it and shoves it along.
  Steps(150);
  ASSERT_TRUE(lonely->IsSleeping());
  Rigidbody* pusher = MakeBox("pusher", {-0.65f, 0.03f, 0}, 0.06f);
  pusher->SetIsKinematic(true);
  for (int i = 0; i < 40; ++i) {
    // Moved through its transform, not through MovePosition. The faces start 0.095 apart and close
    // at 0.004 a step, so they meet after about 24 moves. The last position is -0.494, which puts
    // the front face at -0.464 and the pushed box's centre near -0.439.
    pusher->GetTransform().SetPosition({-0.65f + 0.004f * static_cast<float>(i), 0.03f, 0});
    Steps(1);
  }
  EXPECT_GT(lonely->GetTransform().Position().x, -0.49f);
}

}  // namespace
}  // namespace platform
