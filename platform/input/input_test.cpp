/*
 * Drives Input as a pointer driver would: queue events, call Update() to stand for one frame, then
 * check the touch and mouse views of the same pointer. The checks depend on the frame count not
 * advancing between an Update() and the reads after it, since a new frame would roll again.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace platform {
namespace {

// Pointer state is process-wide, so it is cleared on both sides of each test.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, PressMoveReleaseGoesThroughThePhases) {
  Input::PointerDown(0, {10, 20});
  EXPECT_EQ(Input::TouchCount(), 0);  // not before the roll
  Input::Update();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::kBegan);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), Vector2(10, 20));

  Input::PointerMove(0, {15, 20});
  Input::Update();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::kMoved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  // An empty queue still ages the touch from kMoved to kStationary.
  Input::Update();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::kStationary);

  Input::PointerUp(0, {16, 21});
  Input::Update();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::kEnded);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Input::Update();
  EXPECT_EQ(Input::TouchCount(), 0);
  // The touch is gone, but the mouse keeps its release position.
  EXPECT_EQ(Input::MousePosition(), Vector2(16, 21));
}

TEST_F(InputTest, TapWithinOneFrameIsNotLost) {
  Input::PointerDown(0, {1, 1});
  Input::PointerUp(0, {1, 1});
  Input::Update();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // Nothing new is queued: the up held back by the first roll is applied here.
  Input::Update();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TwoTouchesAndBadIndex) {
  Input::PointerDown(0, {1, 1});
  Input::PointerDown(1, {5, 5});
  Input::Update();
  EXPECT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  LogCapture capture;
  // The default touch also has finger id 0, so the logged error is what tells this from a real
  // hit.
  EXPECT_EQ(Input::GetTouch(7).fingerId, 0);
  EXPECT_EQ(capture.Count(LogLevel::kError, "out of range"), 1);
  Input::CancelAll();
  Input::Update();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::kCanceled);
}

}  // namespace
}  // namespace platform
