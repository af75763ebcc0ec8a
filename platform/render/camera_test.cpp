/*
 * Pins the camera's projection maths to hand-computed numbers and checks which camera the static
 * Main() and Current() lookups return. The tests share a helper that places a camera at z = -10
 * with a 1000 by 500 target, so the expected values follow from that distance and an aspect of 2.
 * The last test changes flags, renders and deactivates in sequence, each check building on the
 * state before it.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

namespace platform {
namespace {

class CameraTest : public EngineFixture {
 protected:
  Camera* MakeCamera(bool ortho) {
    GameObject* o = GameObject::Create("camera");
    o->GetTransform().SetPosition({0, 0, -10});
    auto* cam = o->AddComponent<Camera>();
    cam->SetOrthographic(ortho);
    cam->SetTargetTexture(RenderTexture::Create(1000, 500));  // aspect 2
    return cam;
  }
};

TEST_F(CameraTest, PerspectiveProjectsAndRoundTrips) {
  Camera* cam = MakeCamera(false);
  // At depth 10 the half-height is 10 * tan(45°) = 10 and the half-width 10 * 2 = 20, hence the
  // points at y = 10 and x = 20 below.
  cam->SetFieldOfView(90.0f);
  // On the axis: the screen centre; at 45 degrees up: the top edge.
  EXPECT_TRUE(Vector3::ApproxEqual(cam->WorldToScreenPoint({0, 0, 0}), {500, 250, 10}));
  const Vector3 top = cam->WorldToViewportPoint({0, 10, 0});
  EXPECT_NEAR(top.y, 1.0f, 1e-5f);
  EXPECT_NEAR(cam->WorldToViewportPoint({20, 0, 0}).x, 1.0f, 1e-5f);  // aspect 2
  const Vector3 world{3, -2, 5};
  const Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world));
  EXPECT_NEAR(Vector3::Distance(back, world), 0.0f, 1e-4f);
  // A screen ray passes through the world point seen there.
  const Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(world));
  const Vector3 toPoint = (world - ray.origin).Normalized();
  EXPECT_GT(Vector3::Dot(toPoint, ray.direction), 0.99999f);
  EXPECT_EQ(Camera::Main(), cam);
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
  Camera* cam = MakeCamera(true);
  // The size is half the visible height, so the half-width is 5 * 2 = 10 and x = -10 lands on the
  // left edge at any depth.
  cam->SetOrthographicSize(5.0f);
  EXPECT_NEAR(cam->WorldToViewportPoint({0, 5, 3}).y, 1.0f, 1e-5f);
  EXPECT_NEAR(cam->WorldToViewportPoint({-10, 0, 3}).x, 0.0f, 1e-5f);
  const Ray a = cam->ScreenPointToRay(Vector2(0, 0));
  const Ray b = cam->ScreenPointToRay(Vector2(1000, 500));
  EXPECT_TRUE(Vector3::ApproxEqual(a.direction, b.direction));
  EXPECT_NEAR(a.origin.x, -10.0f, 1e-4f);
  EXPECT_NEAR(b.origin.y, 5.0f, 1e-4f);
}

TEST_F(CameraTest, MainCurrentAndPostRender) {
  Camera* first = MakeCamera(false);
  Camera* second = MakeCamera(false);
  EXPECT_EQ(Camera::Main(), first);
  second->SetIsMain(true);
  EXPECT_EQ(Camera::Main(), second);
  Camera* seen = nullptr;
  // Stays null unless Current() is the rendering camera during the callback.
  first->OnPostRender.Add([&](Camera& c) { seen = Camera::Current() == &c ? &c : nullptr; });
  first->Render();
  EXPECT_EQ(seen, first);
  EXPECT_EQ(Camera::Current(), second);
  second->GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), first);
  // Without a target the device screen sets the pixel size.
  first->SetTargetTexture(nullptr);
  EXPECT_GT(first->PixelWidth(), 0);
}

}  // namespace
}  // namespace platform
