/*
 * Runs the controller on a real object tree, rig over root over camera, and steps engine frames to
 * check where the transforms end up and when callbacks run. The fixture builds the tree for each
 * test; Target supplies poses, Settings the speeds, and FramesUntil or RunFor lets time pass.
 * Expected times assume 60 frames a second, with the first step of a glide taken inside the
 * TranslateTo call, so waits are placed around the computed end.
 */
#include "game/camera_controller.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/scene/engine_fixture.h"

namespace {

using platform::Quaternion;
using platform::Vector3;

class CameraControllerTest : public platform::EngineFixture {
 protected:
  // The parenting matters: moving the rig or the root carries the camera along, which the follow
  // test relies on to close its gap.
  CameraControllerTest() {
    platform::GameObject* rig = platform::GameObject::Create("CameraRig");
    _camera = rig->AddComponent<CameraController>();
    _root = platform::GameObject::Create("Root", &rig->GetTransform());
    _camera->rootCameraTransform = &_root->GetTransform();
    platform::GameObject* lens = platform::GameObject::Create("Camera", &_root->GetTransform());
    _camera->currentCamera = lens->AddComponent<platform::Camera>();
    RunFrames(1);  // the frame delta is known from here on
  }

  platform::Transform& Target(const Vector3& position,
                              const Quaternion& rotation = Quaternion::Identity) {
    platform::GameObject* target = platform::GameObject::Create("View");
    target->GetTransform().SetPositionAndRotation(position, rotation);
    return target->GetTransform();
  }
  // Frames run until `done`, -1 when it never happened.
  int FramesUntil(const bool& done, int maxFrames = 2000) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      // Tested before a frame runs, so a flag already set gives 0. `done` is a reference and
      // changes under the loop when a callback sets it.
      if (done) return frame;
      RunFrames(1);
    }
    return done ? maxFrames : -1;
  }
  static CameraTranslateSettings Settings(float velocity, float angularVelocity = 90.0f) {
    CameraTranslateSettings settings;
    settings.velocity = velocity;
    settings.angularVelocity = angularVelocity;
    return settings;
  }
  Vector3 RigPosition() const { return _camera->GetTransform().Position(); }

  CameraController* _camera = nullptr;
  platform::GameObject* _root = nullptr;
};

}  // namespace

TEST_F(CameraControllerTest, GlideDurationIsDistanceOverVelocity) {
  struct Case {
    float velocity;
    float distance;
    float seconds;
  };
  // Works out as 6 / 2 = 3, 2 / 4 = 0.5 and 0.1 / 0.1 = 1 second; a mixed-up division would give
  // 0.33 and 2 for the first two.
  for (const Case& c : {Case{2.0f, 6.0f, 3.0f}, Case{4.0f, 2.0f, 0.5f}, Case{0.1f, 0.1f, 1.0f}}) {
    SCOPED_TRACE(c.velocity);
    _camera->GetTransform().SetPosition(Vector3::Zero);
    bool arrived = false;
    _camera->TranslateTo(&Target({c.distance, 0.0f, 0.0f}), Settings(c.velocity), false,
                         [&] { arrived = true; });
    EXPECT_FALSE(arrived);
    // The first step runs in the frame of the call.
    const int frames = FramesUntil(arrived);
    // The step in the call counts as one frame: 3 s is 180 steps, 179 of them run by FramesUntil.
    // A frame and a half of slack absorbs rounding in the summed deltas.
    EXPECT_NEAR(static_cast<float>(frames + 1) / 60.0f, c.seconds, 1.5f / 60.0f);
    EXPECT_EQ(RigPosition(), Vector3(c.distance, 0.0f, 0.0f));
  }
}

TEST_F(CameraControllerTest, GlideFollowsTheEasingCurveAndLandsExactly) {
  _camera->TranslateTo(&Target({6.0f, 0.0f, 0.0f}), Settings(2.0f), false);
  // One frame less than half of the 3 s, because the call has already taken the first step.
  RunFor(1.5f - 1.0f / 60.0f);
  // Half-way in time is half-way on the S-curve.
  EXPECT_NEAR(RigPosition().x, 3.0f, 0.1f);
  RunFor(0.5f);
  // At 2 of 3 seconds the curve gives 3 * 4/9 - 2 * 8/27, about 0.74, so x is near 4.4.
  EXPECT_LT(RigPosition().x, 6.0f);
  RunFor(1.1f);
  EXPECT_EQ(RigPosition(), Vector3(6.0f, 0.0f, 0.0f));
}

TEST_F(CameraControllerTest, GlideToTheCurrentPoseCallsBackInTheCall) {
  int calls = 0;
  // Distance 0 makes duration 0, so PositionMove ends on its first step, inside StartRoutine.
  _camera->TranslateTo(&_camera->GetTransform(), Settings(2.0f), false, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  _camera->TranslateTo(&Target({9.0f, 0.0f, 0.0f}), Settings(2.0f), true, [&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(RigPosition(), Vector3(9.0f, 0.0f, 0.0f));
  // Extra frames would reveal a leftover routine calling back a second time.
  RunFrames(5);
  EXPECT_EQ(calls, 2);
}

TEST_F(CameraControllerTest, NewGlideEndsTheRunningOneWithoutItsCallback) {
  bool first = false;
  bool second = false;
  _camera->TranslateTo(&Target({6.0f, 0.0f, 0.0f}), Settings(2.0f), false, [&] { first = true; });
  // A third of the way into a 3 s glide; the 6 s below outlast both moves, so a first callback
  // still alive would show.
  RunFor(1.0f);
  _camera->TranslateTo(&Target({0.0f, 0.0f, 4.0f}), Settings(2.0f), false, [&] { second = true; });
  RunFor(6.0f);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(RigPosition(), Vector3(0.0f, 0.0f, 4.0f));
}

TEST_F(CameraControllerTest, GlideStartedFromACallbackCanStillBeCancelled) {
  bool chained = false;
  bool last = false;
  platform::Transform& far = Target({0.0f, 0.0f, 8.0f});
  // The outer glide has no distance, so its callback starts the 4 s glide before the outer
  // StartRoutine has returned. This is the case the _moveGeneration check covers.
  _camera->TranslateTo(&_camera->GetTransform(), Settings(2.0f), false, [&] {
    _camera->TranslateTo(&far, Settings(2.0f), false, [&] { chained = true; });
  });
  EXPECT_TRUE(_camera->IsMoving());
  // This call can stop the chained glide only if its handle survived. Had the outer call stored
  // its own finished handle over it, chained would turn true.
  _camera->TranslateTo(&Target({1.0f, 0.0f, 0.0f}), Settings(2.0f), false, [&] { last = true; });
  RunFor(6.0f);
  EXPECT_FALSE(chained);
  EXPECT_TRUE(last);
}

TEST_F(CameraControllerTest, VelocityOfZeroMovesAtOnceWithAnError) {
  platform::LogCapture log;
  int calls = 0;
  _camera->TranslateTo(&Target({3.0f, 0.0f, 0.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f)),
                       Settings(0.0f, -1.0f), false, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(RigPosition(), Vector3(3.0f, 0.0f, 0.0f));
  EXPECT_TRUE(Quaternion::ApproxEqual(_camera->GetTransform().Rotation(),
                                      Quaternion::Euler(0.0f, 90.0f, 0.0f)));
  // One error for the velocity of 0 and one for the angular velocity of -1.
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "not positive"), 2);
  _camera->TranslateTo(Vector3(5.0f, 0.0f, 0.0f), Quaternion::Identity, Settings(-2.0f), false,
                       [&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(_camera->IsMoving());
}

TEST_F(CameraControllerTest, CallbackComesWhenThePositionArrivesWhateverTheRotation) {
  bool arrived = false;
  const Quaternion turned = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  // 1 s for the position, 9 s for the 90 degrees.
  _camera->TranslateTo(&Target({2.0f, 0.0f, 0.0f}, turned), Settings(2.0f, 10.0f), false,
                       [&] { arrived = true; });
  RunFor(1.1f);
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(Quaternion::ApproxEqual(_camera->GetTransform().Rotation(), turned));
  RunFor(8.5f);
  EXPECT_TRUE(Quaternion::ApproxEqual(_camera->GetTransform().Rotation(), turned));
}

TEST_F(CameraControllerTest, PoseGlideMovesPositionAndRotationTogether) {
  bool arrived = false;
  const Quaternion turned = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  // At 0.001 degrees a second the turn alone would take 90000 s, so finishing in 2 s proves that
  // this overload ignores angularVelocity.
  _camera->TranslateTo(Vector3(4.0f, 0.0f, 0.0f), turned, Settings(2.0f, 0.001f), false,
                       [&] { arrived = true; });
  RunFor(1.0f);
  EXPECT_FALSE(arrived);
  EXPECT_NEAR(platform::Quaternion::Angle(_camera->GetTransform().Rotation(), turned), 45.0f, 3.0f);
  RunFor(1.1f);
  EXPECT_TRUE(arrived);
  EXPECT_TRUE(Quaternion::ApproxEqual(_camera->GetTransform().Rotation(), turned));
}

TEST_F(CameraControllerTest, PresetsMoveTheRootByStageKind) {
  platform::Transform& board = Target({0.0f, 5.0f, 0.0f});
  platform::Transform& pan = Target({0.0f, 0.0f, 9.0f});
  _camera->presets.push_back({LevelStageType::CuttingBoardStage, &board, 10.0f});
  _camera->presets.push_back({LevelStageType::FryingPanStage, &pan, 90.0f});
  _camera->SetPreset(LevelStageType::CuttingBoardStage, true);
  EXPECT_EQ(_root->GetTransform().Position(), Vector3(0.0f, 5.0f, 0.0f));

  _camera->SetPreset(LevelStageType::Glass, false);  // no preset: stays
  EXPECT_EQ(_root->GetTransform().Position(), Vector3(0.0f, 5.0f, 0.0f));

  // The same entry now aims at the pan: from (0, 5, 0) to (0, 0, 9) is about 10.3 units.
  _camera->presets[0].cameraTransform = &pan;
  _camera->SetPreset(LevelStageType::CuttingBoardStage, false);  // ~1 s at 10 per second
  RunFor(0.5f);
  EXPECT_GT(_root->GetTransform().Position().z, 0.5f);
  EXPECT_LT(_root->GetTransform().Position().z, 8.5f);
  // A glide of the rig ends the preset move.
  _camera->TranslateTo(&_camera->GetTransform(), Settings(1.0f), false);
  // The glide above had no distance; StopGlides alone halted the root part-way.
  const Vector3 stopped = _root->GetTransform().Position();
  RunFor(1.0f);
  EXPECT_EQ(_root->GetTransform().Position(), stopped);
  _camera->SetPreset(LevelStageType::CuttingBoardStage, false);
  RunFor(1.5f);
  EXPECT_EQ(_root->GetTransform().Position(), Vector3(0.0f, 0.0f, 9.0f));
}

TEST_F(CameraControllerTest, FollowKeepsTheTargetAtItsOffsetOnUnscaledTime) {
  _camera->targetOffset = {0.0f, 2.0f, -5.0f};
  platform::Transform& target = Target({0.0f, 0.0f, 0.0f});
  _camera->SetTargetImmediately(&target);
  EXPECT_EQ(_camera->FollowingTarget(), &target);
  // The camera (at the rig's origin) lands on target + offset.
  EXPECT_TRUE(Vector3::ApproxEqual(RigPosition(), {0.0f, 2.0f, -5.0f}));

  _camera->StartFollowingTarget(&target);
  // 100 / 60 is about 1.67, which Clamp01 cuts to 1.
  _camera->moveRightDamping = 100.0f;  // full step each frame
  const Vector3 rootBefore = _root->GetTransform().Position();
  target.SetPosition({3.0f, 0.0f, 0.0f});
  RunFrames(1);
  // The root moves right by the target's offset along the camera's right axis, then holds.
  EXPECT_NEAR(_root->GetTransform().Position().x - rootBefore.x, 3.0f, 1e-3f);
  // The camera moved with the root, so the gap is now 0 and further frames add nothing.
  RunFrames(3);
  EXPECT_NEAR(_root->GetTransform().Position().x - rootBefore.x, 3.0f, 1e-3f);
  EXPECT_GE(_root->GetTransform().Position().y, 2.0f);
  // The handle reads as null once its target is destroyed, and LateTick then leaves the root
  // alone.
  platform::Destroy(&target.GetGameObject());
  const Vector3 rootAfter = _root->GetTransform().Position();
  RunFrames(3);
  EXPECT_EQ(_camera->FollowingTarget(), nullptr);
  EXPECT_EQ(_root->GetTransform().Position(), rootAfter);
}

TEST_F(CameraControllerTest, ARigMadeFromATemplateDrivesItsOwnRoot) {
  auto rig = platform::GameObject::CreateTemplate("RigTemplate");
  auto* camera = rig->AddComponent<CameraController>();
  platform::GameObject* root = platform::GameObject::Create("Root", &rig->GetTransform());
  platform::GameObject* view = platform::GameObject::Create("View", &rig->GetTransform());
  view->GetTransform().SetLocalPosition({0.0f, 3.0f, 0.0f});
  camera->rootCameraTransform = &root->GetTransform();
  camera->presets.push_back({LevelStageType::Bowl, &view->GetTransform(), 90.0f});

  // The copy constructor leaves the clone's handles on the template's objects; the checks below
  // show that RemapReferences moved them to the clone's own.
  CameraController* clone = platform::Instantiate(*camera);
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(clone->rootCameraTransform.Get(), nullptr);
  EXPECT_TRUE(clone->rootCameraTransform->IsChildOf(clone->GetTransform()));
  EXPECT_TRUE(clone->presets[0].cameraTransform->IsChildOf(clone->GetTransform()));
  clone->SetPreset(LevelStageType::Bowl, true);
  EXPECT_EQ(clone->rootCameraTransform->LocalPosition(), Vector3(0.0f, 3.0f, 0.0f));
  // A handle left unmapped would have moved the template's root instead.
  EXPECT_EQ(root->GetTransform().LocalPosition(), Vector3::Zero);
}
