/*
 * Exercises the restrictive area on its own, then both movers under a camera that looks straight
 * down. PointAt puts the platform pointer over a world point, a pointer call turns it into a
 * delta, and Step or RunFrames moves the tool. Both movers sit on one tool and share its
 * transform, so the fixture disables them and each test steps or enables the one it checks.
 * Positions passed to the pointer calls are zero because the movers read the pointer from the
 * input system.
 */
#include "game/mover.h"

#include <gtest/gtest.h>

#include "game/camera_controller.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/engine_fixture.h"

namespace {

using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

// Compares each axis on its own with an absolute tolerance, which also takes up the rounding of
// the trip through screen space.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RestrictiveAreaTest, ClampsToRectangleOrCircle) {
  auto areaObject = platform::GameObject::CreateTemplate("Area");
  struct Case {
    bool round;
    Vector3 centre;
    Vector3 in;
    Vector3 out;
  };
  // Width 4 and depth 2 reach 2 and 1 to each side of the centre. The rectangle cases expect y = 0
  // even with the centre at height 5. In the last round case (0, 2, 0) is cut to length 1, which
  // fits a centre height taken as 0: measured from 3, the offset would be 1 and already within the
  // radius.
  const Case cases[] = {
      {false, Vector3(0, 0, 0), Vector3(3, 1, -2), Vector3(2, 0, -1)},
      {false, Vector3(1, 5, 1), Vector3(0.5f, 2, 1.5f), Vector3(0.5f, 0, 1.5f)},
      {true, Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(1, 0, 0)},
      {true, Vector3(0, 0, 0), Vector3(0.5f, 0, 0), Vector3(0.5f, 0, 0)},
      // The y offset counts in the length and is scaled with the rest.
      {true, Vector3(0, 3, 0), Vector3(0, 2, 0), Vector3(0, 1, 0)},
  };
  for (const Case& c : cases) {
    RestrictiveArea area;
    area.useRoundArea = c.round;
    area.areaWidth = 4.0f;
    area.areaDepth = 2.0f;
    area.radius = 1.0f;
    areaObject->GetTransform().SetLocalPosition(c.centre);
    area.SetAreaTransform(&areaObject->GetTransform());
    ExpectNear(area.ClampPosition(c.in), c.out);
  }
  // Without an area transform the position comes back unchanged, y included.
  RestrictiveArea none;
  ExpectNear(none.ClampPosition(Vector3(7, 8, 9)), Vector3(7, 8, 9));
}

// A rig whose camera looks straight down at the counter from 10 units up.
class MoverTest : public platform::EngineFixture {
 protected:
  MoverTest() {
    platform::GameObject* rig = platform::GameObject::Create("CameraRig");
    _rig = rig->AddComponent<CameraController>();
    platform::GameObject* lens = platform::GameObject::Create("Camera", &rig->GetTransform());
    // Pitched down by 90 degrees, the camera has its up axis along +z, which is the zero direction
    // of every yaw below.
    lens->GetTransform().SetPositionAndRotation(Vector3(0, 10, 0), Quaternion::Euler(90, 0, 0));
    _camera = lens->AddComponent<platform::Camera>();
    // The movers reach the camera through the rig, so without this line their rays would miss and
    // their yaw would stay at identity.
    _rig->currentCamera = _camera;
    platform::GameObject* tool = platform::GameObject::Create("Tool");
    _mover = tool->AddComponent<Mover>();
    _moverPosition = tool->AddComponent<MoverPosition>();
    _moverPosition->SetEnable(false);
    _mover->SetEnable(false);  // the tests step by hand
  }

  // Puts the platform pointer over a counter point.
  void PointAt(const Vector3& world) {
    // The movers cast the ray back from this screen point, so a point with y = 0 comes out as the
    // hit itself.
    const Vector3 screen = _camera->WorldToScreenPoint(world);
    platform::Input::PointerDown(0, Vector2(screen.x, screen.y));  // a second down moves it
    platform::Input::Update();
  }

  CameraController* _rig = nullptr;
  platform::Camera* _camera = nullptr;
  Mover* _mover = nullptr;
  MoverPosition* _moverPosition = nullptr;
};

TEST_F(MoverTest, DragSetsDampedVelocityAndStopsWhenTheFingerRests) {
  PointAt(Vector3(1, 0, 1));
  _mover->PointerDown(Vector3::Zero);
  ExpectNear(_mover->StartDragPosition(), Vector3(1, 0, 1));
  PointAt(Vector3(1.1f, 0, 1));
  _mover->Drag(Vector3::Zero);
  ExpectNear(_mover->InputDelta(), Vector3(0.1f, 0, 0));

  // Target 0.1 / 0.02 = 5 units a second, approached 5 x 0.02 = 0.1 of the way.
  _mover->Step(0.02f);
  ExpectNear(_mover->Velocity(), Vector3(0.5f, 0, 0));
  ExpectNear(_mover->GetTransform().Position(), Vector3(0.01f, 0, 0));

  // The first step without a new drag still moves (0.95 units a second), then stops the tool.
  _mover->Step(0.02f);
  // The velocity reads zero although this step moved the tool, because the rest check comes after
  // the move: 0.5 + 0.1 x 4.5 = 0.95 units a second for 0.02 s adds 0.019 to 0.01.
  ExpectNear(_mover->Velocity(), Vector3::Zero);
  ExpectNear(_mover->GetTransform().Position(), Vector3(0.029f, 0, 0));
  _mover->Step(0.02f);
  ExpectNear(_mover->GetTransform().Position(), Vector3(0.029f, 0, 0));
}

TEST_F(MoverTest, VelocityIsFlatAndLimitedAndUpStopsIt) {
  _mover->maxVelocity = 2.0f;
  _mover->xInputMultiplier = 2.0f;
  PointAt(Vector3(0, 0, 0));
  _mover->PointerDown(Vector3::Zero);
  PointAt(Vector3(0, 0, 3));
  _mover->Drag(Vector3::Zero);
  // 3 units in 0.1 s ask for 30 units a second; half of that, 15, is cut to the limit of 2.
  _mover->Step(0.1f);
  ExpectNear(_mover->Velocity(), Vector3(0, 0, 2));
  _mover->PointerUp(Vector3::Zero);
  ExpectNear(_mover->Velocity(), Vector3::Zero);
  ExpectNear(_mover->InputDelta(), Vector3::Zero);
}

TEST_F(MoverTest, ZeroStepAndMissedRaysChangeNothing) {
  PointAt(Vector3(0, 0, 0));
  _mover->PointerDown(Vector3::Zero);
  PointAt(Vector3(1, 0, 0));
  _mover->Drag(Vector3::Zero);
  // The zero step returns before the rest check, so the drag's delta is still there for the next
  // step.
  _mover->Step(0.0f);
  ExpectNear(_mover->GetTransform().Position(), Vector3::Zero);
  // The target is 1 / 0.02 = 50 units a second, of which a tenth is taken.
  _mover->Step(0.02f);
  ASSERT_GT(_mover->Velocity().x, 0.0f);

  // A camera looking along the counter never meets it: the drag stops the tool.
  _camera->GetTransform().SetRotation(Quaternion::Identity);
  _camera->GetTransform().SetPosition(Vector3(0, 1, 0));
  PointAt(Vector3(0, 1, 5));
  _mover->Drag(Vector3::Zero);
  ExpectNear(_mover->Velocity(), Vector3::Zero);
  ExpectNear(_mover->InputDelta(), Vector3::Zero);
  // A press that misses must leave the start point of the earlier drag alone.
  const Vector3 start = _mover->StartDragPosition();
  _mover->PointerDown(Vector3::Zero);
  ExpectNear(_mover->StartDragPosition(), start);
}

TEST_F(MoverTest, PositionIsClampedToTheArea) {
  platform::GameObject* area = platform::GameObject::Create("Area");
  _mover->restrictiveArea.SetAreaTransform(&area->GetTransform());
  _mover->restrictiveArea.areaWidth = 1.0f;
  _mover->restrictiveArea.areaDepth = 1.0f;
  PointAt(Vector3(0, 0, 0));
  _mover->PointerDown(Vector3::Zero);
  PointAt(Vector3(4, 0, 0));
  _mover->Drag(Vector3::Zero);
  // 4 units in half a second would carry the tool well past the area's edge, at half the width of
  // 1.
  _mover->Step(0.5f);
  ExpectNear(_mover->GetTransform().Position(), Vector3(0.5f, 0, 0));
}

TEST_F(MoverTest, JoystickYawTurnsFromTheCameraUpAxis) {
  // The camera's up axis, flattened, is the counter's forward (+z).
  _mover->maxRightRotate = 30.0f;
  _mover->maxLeftRotate = 60.0f;
  struct Case {
    float x;
    float degrees;
  };
  // Right uses 30 degrees and left 60, so 0.5 gives 15 but -0.5 gives -30.
  for (const Case& c :
       {Case{1.0f, 30.0f}, Case{0.5f, 15.0f}, Case{-0.5f, -30.0f}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(c.x);
    // The y of 0.3 must have no effect on the yaw.
    _mover->JoystickDrag(Vector2(c.x, 0.3f));
    const Vector3 expected = Quaternion::AngleAxis(c.degrees, Vector3::Up) * Vector3(0, 0, 1);
    // Turned directions are compared, since a quaternion and its negative describe the same
    // rotation.
    ExpectNear(_mover->NextRotation() * Vector3::Forward, expected);
  }
  // The rotation is approached by rotationDamping x dt per step.
  _mover->JoystickDrag(Vector2(1.0f, 0.0f));
  // Each step closes 5 x 0.02 = 0.1 of the gap, so after 200 steps about 0.9^200 of it is left,
  // less than a billionth.
  for (int i = 0; i < 200; ++i) _mover->Step(0.02f);
  EXPECT_TRUE(Quaternion::ApproxEqual(_mover->GetTransform().Rotation(), _mover->NextRotation()));
}

TEST_F(MoverTest, PositionMoverYawsFromItsOwnX) {
  _moverPosition->maxRightRotate = 40.0f;
  _moverPosition->maxLeftRotate = 20.0f;
  _moverPosition->maxRightPosition = 5.0f;
  _moverPosition->maxLeftPosition = 2.0f;
  struct Case {
    float x;
    float degrees;
  };
  // The ranges are 5 to the right and 2 to the left: 2.5 / 5 x 40 = 20 and -1 / 2 x 20 = -10,
  // while 9 and -4 lie beyond their range and give the full limits.
  for (const Case& c :
       {Case{2.5f, 20.0f}, Case{9.0f, 40.0f}, Case{-1.0f, -10.0f}, Case{-4.0f, -20.0f}}) {
    SCOPED_TRACE(c.x);
    _moverPosition->GetTransform().SetLocalPosition(Vector3(c.x, 0, 0));
    // The same joystick vector in every case shows that only the tool's x decides.
    _moverPosition->JoystickDrag(Vector2(-1.0f, -1.0f));
    const Vector3 expected = Quaternion::AngleAxis(c.degrees, Vector3::Up) * Vector3(0, 0, 1);
    ExpectNear(_moverPosition->NextRotation() * Vector3::Forward, expected);
  }
  // The tool still stands at x = -4 from the last case: the range limits the yaw, not the
  // position.
  ExpectNear(_moverPosition->RaycastPosition(), Vector3(-4.0f, 1.0f, 0.0f));
}

TEST_F(MoverTest, PositionMoverStepsOnPhysicsStepsWhileEnabled) {
  PointAt(Vector3(0, 0, 0));
  _moverPosition->PointerDown(Vector3::Zero);
  // Enabling after the press resets the touch point to zero, so the drag to 0.2 is measured from
  // the origin.
  _moverPosition->SetEnable(true);
  ExpectNear(_moverPosition->PreviousTouchPosition(), Vector3::Zero);
  PointAt(Vector3(0.2f, 0, 0));
  _moverPosition->Drag(Vector3::Zero);
  RunFrames(3);  // at least one fixed step of 0.02 s
  EXPECT_GT(_moverPosition->GetTransform().LocalPosition().x, 0.0f);
  _moverPosition->SetEnable(false);
  const Vector3 held = _moverPosition->GetTransform().LocalPosition();
  PointAt(Vector3(2.0f, 0, 0));
  // A disabled mover still takes the drag, but its physics step no longer runs and the tool stays
  // put.
  _moverPosition->Drag(Vector3::Zero);
  RunFrames(5);
  ExpectNear(_moverPosition->GetTransform().LocalPosition(), held);
}

}  // namespace
