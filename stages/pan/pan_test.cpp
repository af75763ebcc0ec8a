/*
 * Tests the pan by driving it directly, without a pan controller strategy choosing the moves.
 * PanTest hangs the shared rig under a turned level, and its tests feed joystick positions, states
 * or a toss force, then compare directions, rotations, active flags and velocities. Motion that
 * takes time is given simulated seconds before it is checked.
 */
#include "stages/pan/pan.h"

#include <gtest/gtest.h>

#include "platform/math/quaternion.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "stages/pan/pan_test_rig.h"

namespace {

using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

class PanTest : public pan_test::PanFixture {
 protected:
  void SetUp() override {
    level = platform::GameObject::Create("Level");
    level->GetTransform().SetRotation(Quaternion::Euler(0, 30, 0));  // a level at rest, turned
    rig = pan_test::BuildRig(level);
    // BuildRig has already activated the rig by now, so the pan is created before it is given the
    // level.
    rig.pan->levelTransform = &level->GetTransform();
  }
  platform::GameObject* level = nullptr;
  pan_test::Rig rig;
};

TEST_F(PanTest, JoystickSteersRelativelyAndKeepsTheTiltAfterRelease) {
  rig.pan->JoystickDrag({0.0f, 0.0f});
  rig.pan->JoystickDrag({0.8f, 0.0f});
  rig.pan->JoystickPointerUp({0.8f, 0.0f, 0.0f});
  // This drag sets a new reference point. Measured from the old finger position, the return from
  // 0.8 to 0 would cancel the kept tilt and the result would be 0.5.
  rig.pan->JoystickDrag({0.0f, 0.0f});
  rig.pan->JoystickDrag({0.5f, 0.0f});
  EXPECT_FLOAT_EQ(rig.pan->MoveDirection().x, 1.0f) << "0.8 + 0.5, clamped";
}

TEST_F(PanTest, ReEnablingRotationWithTheFingerStillDownDoesNotJump) {
  rig.pan->JoystickDrag({0.0f, 0.0f});
  rig.pan->JoystickDrag({0.6f, 0.0f});
  rig.pan->SetCanPlayerRotate(false);  // an event plays
  EXPECT_FLOAT_EQ(rig.pan->MoveDirection().x, 0.0f);
  rig.pan->SetCanPlayerRotate(true);
  // Only the move from 0.6 to 0.65 may count. Measuring from the start of the drag would give 0.65
  // at once.
  rig.pan->JoystickDrag({0.65f, 0.0f});  // the finger moved on a little
  EXPECT_NEAR(rig.pan->MoveDirection().x, 0.05f, 1e-5f);
}

TEST_F(PanTest, TiltIsOnTheRestPoseAndTheLevelLeansBackToItsRest) {
  const Quaternion levelRest = level->GetTransform().Rotation();
  platform::Transform& root = rig.pan->GetTransform();
  root.SetRotation(Quaternion::Euler(0, 90, 0));  // the pan faces another way at the hob
  // Read after the turn, so the expected pose below includes the 90 degrees as well as the tilt.
  const Quaternion panRest = root.Rotation();
  rig.pan->StartInteract();
  rig.pan->JoystickDrag({0.0f, 0.0f});
  rig.pan->JoystickDrag({0.5f, 0.0f});
  RunFor(3.0f);
  // Camera-less: right is world right, so r = (0.5, 0, 0): -10 degrees about world z.
  const Quaternion expected = Quaternion::Euler(0, 0, -10) * panRest;
  EXPECT_LT(Quaternion::Angle(root.Rotation(), expected), 0.5f);
  // The level leans by the inverse of the pan's tilt, +10 degrees about world z. A level that
  // stayed at rest would be 10 degrees off and miss the 2 degree tolerance.
  const Quaternion lean = Quaternion::Inverse(Quaternion::Euler(0, 0, -10)) * levelRest;
  EXPECT_LT(Quaternion::Angle(level->GetTransform().Rotation(), lean), 2.0f);
  rig.pan->StopInteract();
  RunFor(3.0f);
  EXPECT_LT(Quaternion::Angle(level->GetTransform().Rotation(), levelRest), 0.05f);
}

TEST_F(PanTest, SetStateShowsOnlyTheObjectsOfThatState) {
  platform::GameObject* fire = platform::GameObject::Create("fire");
  platform::GameObject* lid = platform::GameObject::Create("lid");
  // fire belongs to both states on purpose: hiding the objects of Loading after showing those of
  // Grill would wrongly switch it off.
  rig.pan->panStatesInfos = {{PanState::Grill, {fire}}, {PanState::Loading, {lid, fire}}};
  rig.pan->SetState(PanState::Grill);
  EXPECT_TRUE(fire->ActiveSelf());
  EXPECT_FALSE(lid->ActiveSelf());
  // Unloading has no entry in the list, so both listed objects must be hidden.
  rig.pan->SetState(PanState::Unloading);
  EXPECT_FALSE(fire->ActiveSelf());
  EXPECT_FALSE(lid->ActiveSelf());
}

TEST_F(PanTest, TossLiftsFarFoodPushesNearFoodAndSkipsDestroyedBodies) {
  platform::GameObject* grip = platform::GameObject::Create("grip");
  platform::GameObject* view = platform::GameObject::Create("view");
  view->GetTransform().SetPosition({2, 0, 0});
  rig.pan->panGrip = &grip->GetTransform();
  rig.pan->panViewTransform = &view->GetTransform();
  rig.pan->panRadius = 1.0f;
  rig.pan->torque = {0.0f, 5.0f};
  auto body = [&](float x) {
    platform::GameObject* o = platform::GameObject::Create("food");
    o->GetTransform().SetPosition({x, 0, 0});
    o->AddComponent<platform::SphereCollider>();
    auto* rb = o->AddComponent<platform::Rigidbody>();
    // Without gravity, vertical speed can come only from the toss, which lets the test expect near
    // to keep a y velocity of about 0.
    rb->SetUseGravity(false);
    return rb;
  };
  platform::Rigidbody* near = body(0.0f);
  platform::Rigidbody* far = body(2.0f);
  platform::Rigidbody* gone = body(1.0f);
  rig.pan->PutCookedObjectsInside({near, far, gone});
  // Destroyed after being handed to the pan, so the toss meets a body that no longer exists.
  platform::Destroy(&gone->GetGameObject());
  rig.pan->ApplyForceToObjects(Vector3::Up, {0.0f, 3.0f}, {});
  RunFrames(1);
  EXPECT_GT(near->Velocity().x, 0.0f);
  EXPECT_NEAR(near->Velocity().y, 0.0f, 1e-3f);
  EXPECT_GT(far->Velocity().y, 0.0f);
  EXPECT_NEAR(far->Velocity().x, 0.0f, 1e-3f);
}

class PanRadiusTest : public pan_test::PanFixture {};

TEST_F(PanRadiusTest, ANonPositiveRadiusIsReplacedAtCreation) {
  platform::GameObject* o = platform::GameObject::Create("pan");
  // The object stays inactive while the radius is set, so the pan's creation step, run on
  // activation, sees the 0.
  o->SetActive(false);
  auto* pan = o->AddComponent<Pan>();
  pan->panRadius = 0.0f;
  o->SetActive(true);
  EXPECT_FLOAT_EQ(pan->panRadius, Pan::DEFAULT_PAN_RADIUS);
}

}  // namespace
