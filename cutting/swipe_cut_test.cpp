#include "cutting/swipe_cut.h"

#include <gtest/gtest.h>

#include "cutting/cutter.h"
#include "cutting/cutting_test_fixture.h"
#include "game/camera_controller.h"
#include "platform/render/camera.h"

namespace {

using cutting_test::IngredientDesc;
using platform::Vector2;
using platform::Vector3;

// A camera 10 units in front of a sphere of radius 1 at the origin, looking at it (+z).
class SwipeCutTest : public cutting_test::CuttingFixture {
 protected:
  SwipeCutTest() {
    platform::GameObject* rig = platform::GameObject::Create("CameraRig");
    _rig = rig->AddComponent<CameraController>();
    platform::GameObject* lens = platform::GameObject::Create("Camera", &rig->GetTransform());
    lens->GetTransform().SetPosition(Vector3(0, 0, -10));
    _camera = lens->AddComponent<platform::Camera>();
    _rig->currentCamera = _camera;
    IngredientDesc desc;
    desc.scale = Vector3(2, 2, 2);
    _food = MakeIngredient(desc);
    RunFrames(2);
  }

  Vector3 Screen(float x, float y) const { return _camera->WorldToScreenPoint(Vector3(x, y, 0)); }
  static Vector2 Flat(const Vector3& v) { return {v.x, v.y}; }
  static int LiveCuttables() {
    return static_cast<int>(platform::GameObject::FindObjectsOfType<Cuttable>().size());
  }

  CameraController* _rig = nullptr;
  platform::Camera* _camera = nullptr;
  Cuttable* _food = nullptr;
};

TEST_F(SwipeCutTest, ThreeRaysOnOneCuttableCutItOnceWithTheFirstHitsPlane) {
  // Samples at x = -1.5, -0.7, 0.1, 0.9, 1.7 (the end, 2.5, is never sampled): three hit.
  const std::vector<SwipeCutInfo> cuts =
      FindSwipeCuts(*_camera, Flat(Screen(-1.5f, 0.2f)), Flat(Screen(2.5f, 0.2f)), 5);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].cuttable.Get(), _food);
  EXPECT_NEAR(std::fabs(cuts[0].plane.normal.y), 1.0f, 1e-3f);
  // Through the first hit: the ray at x = -0.7 meets the sphere's front near z = -0.7.
  EXPECT_NEAR(cuts[0].plane.GetDistanceToPoint(Vector3(-0.7f, 0.2f, -0.7f)), 0.0f, 0.05f);

  auto* swipe = platform::GameObject::Create("Swipe")->AddComponent<SwipeCut>();
  swipe->cameraController = _rig;
  swipe->force = 2.0f;
  swipe->PointerDown(Screen(-1.5f, 0.2f));
  swipe->Drag(Screen(2.5f, 0.2f));
  const std::vector<Cuttable*> pieces = platform::GameObject::FindObjectsOfType<Cuttable>();
  ASSERT_EQ(pieces.size(), 2u);
  const float v0 = pieces[0]->CachedRigidbody()->Velocity().y;
  const float v1 = pieces[1]->CachedRigidbody()->Velocity().y;
  EXPECT_NEAR(std::fabs(v0), 2.0f, 1e-3f);
  EXPECT_NEAR(v0, -v1, 1e-3f);  // pushed apart
}

TEST_F(SwipeCutTest, FirstDragOfAGestureStartsAtItsPress) {
  auto* swipe = platform::GameObject::Create("Swipe")->AddComponent<SwipeCut>();
  swipe->cameraController = _rig;
  swipe->swipeThreshold = 40.0f;
  // An earlier gesture far to the left, over nothing.
  swipe->PointerDown(Screen(-8, 3));
  swipe->Drag(Screen(-7, 3));
  swipe->PointerUp(Screen(-7, 3));
  // A short move over the food: below the threshold from its own press, so no cut.
  const Vector3 press = Screen(-0.2f, 0);
  swipe->PointerDown(press);
  swipe->Drag(press + Vector3(10, 0, 0));
  EXPECT_EQ(LiveCuttables(), 1);
  EXPECT_NE(platform::GameObject::FindFirstObjectOfType<Cuttable>(), nullptr);
}

TEST_F(SwipeCutTest, CutterCutsOnReleaseAlongTheWholeGesture) {
  auto* cutter = platform::GameObject::Create("Cutter")->AddComponent<Cutter>();
  cutter->cameraController = _rig;
  cutter->lineMaterial = platform::Material::Create("Line");
  cutter->PointerDown(Screen(-2, 0.3f));
  cutter->Drag(Screen(0, 0.3f));
  cutter->Drag(Screen(2.5f, 0.3f));
  EXPECT_EQ(LiveCuttables(), 1);
  _camera->Render();
  EXPECT_TRUE(cutter->OverlayLine().has_value());
  cutter->PointerUp(Screen(2.5f, 0.3f));
  EXPECT_EQ(LiveCuttables(), 2);
  _camera->Render();
  EXPECT_FALSE(cutter->OverlayLine().has_value());
}

}  // namespace
