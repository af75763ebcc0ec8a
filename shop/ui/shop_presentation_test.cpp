/*
 * Checks two presentation parts without opening the shop: the item preview's timelines with their
 * callbacks, and the scene that places a prize model and renders it to a texture. Both tests build
 * their object inactive, fill in its references and only then activate it, because the setup that
 * runs on activation reads them.
 */
#include <gtest/gtest.h>

#include "platform/physics/layer_mask.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/renderer.h"
#include "shop/ui/best_prize_scene.h"
#include "shop/ui/shop_item_preview.h"
#include "shop/ui/shop_ui_test_support.h"

namespace {

using shop_ui_testing::ShopUiFixture;

class ShopPresentationTest : public ShopUiFixture {};

TEST_F(ShopPresentationTest, ItemPreviewTimelinesStartAtTheBeginAndCallBackOnceAtTheEnd) {
  platform::GameObject* o = platform::GameObject::Create("Preview");
  o->SetActive(false);
  auto* preview = o->AddComponent<ShopItemPreview>();
  preview->unlockAnimation = shop_ui_testing::Timeline(*o, "Unlock");
  preview->defaultAnimation = shop_ui_testing::Timeline(*o, "Default");
  preview->idleAnimationAnimation = shop_ui_testing::Timeline(*o, "Idle");
  o->SetActive(true);
  EXPECT_EQ(preview->unlockAnimation->CurrentState(), MTweens::MTweenState::BeginState);
  int unlocked = 0, idled = 0;
  // Both timelines run over the same frames, and each must call only its own callback.
  preview->PlayUnlockAnimation([&] { ++unlocked; });
  preview->PlayIdleAnimation([&] { ++idled; });
  RunFrames(30);
  EXPECT_EQ(unlocked, 1);
  EXPECT_EQ(idled, 1);
  preview->PlayUnlockAnimation(nullptr);  // no callback: fine
  RunFrames(30);
  // Still 1: the second play had no callback, and the one from the first play must not be kept and
  // called again.
  EXPECT_EQ(unlocked, 1);
}

TEST_F(ShopPresentationTest, BestPrizeGoesToItsAnchorOnTheSceneLayerAndRendersOnce) {
  // The name is registered before the scene is activated, so that "Prize" can be resolved to layer
  // 9.
  platform::LayerMask::SetLayerName(9, "Prize");
  platform::GameObject* o = platform::GameObject::Create("BestPrize");
  o->SetActive(false);
  auto* scene = o->AddComponent<BestPrizeScene>();
  scene->layerName = "Prize";
  scene->bestPrizeTransform =
      &platform::GameObject::Create("Default", &o->GetTransform())->GetTransform();
  platform::Transform* pen =
      &platform::GameObject::Create("PenAnchor", &o->GetTransform())->GetTransform();
  // Ties one template name to its own anchor. GoldenPrize goes to the pen, while PlainPrize has no
  // entry and falls back to bestPrizeTransform.
  scene->bestPrizeTransformsExtensions.push_back({"GoldenPrize", pen});
  auto* camera =
      platform::GameObject::Create("Camera", &o->GetTransform())->AddComponent<platform::Camera>();
  scene->camera = camera;
  o->SetActive(true);
  EXPECT_EQ(scene->CurrentLayer(), 9);

  for (const char* name : {"GoldenPrize", "PlainPrize"}) {
    auto templ = platform::GameObject::CreateTemplate(name);
    platform::GameObject* model = platform::GameObject::Create("Model", &templ->GetTransform());
    model->AddComponent<platform::MeshRenderer>();
    // The offset of 5 must be gone after placement, so the model sits exactly on its anchor.
    templ->GetTransform().SetLocalPosition({5.0f, 0.0f, 0.0f});
    platform::TemplateRegistry::Add(name, std::move(templ));
  }
  scene->SetBestPrize(nullptr);
  EXPECT_EQ(scene->CurrentBestPrize(), nullptr);
  scene->SetBestPrize(platform::TemplateRegistry::Find("GoldenPrize"));
  platform::GameObject* golden = scene->CurrentBestPrize();
  ASSERT_NE(golden, nullptr);
  EXPECT_EQ(golden->GetTransform().Parent(), pen);
  EXPECT_EQ(golden->GetTransform().LocalPosition(), platform::Vector3::Zero);
  // Read from the child that carries the renderer: a layer set on the model's root alone would not
  // pass.
  EXPECT_EQ(golden->GetTransform().GetChild(0)->GetGameObject().Layer(), 9);
  scene->SetBestPrize(platform::TemplateRegistry::Find("PlainPrize"));
  // No frame has run since the call, so replacing a prize must mark the old one destroyed straight
  // away.
  EXPECT_TRUE(golden->IsDestroyed());
  EXPECT_EQ(scene->CurrentBestPrize()->GetTransform().Parent(), scene->bestPrizeTransform.Get());

  int rendered = 0;
  camera->OnPostRender.Add([&](platform::Camera& c) {
    ++rendered;
    EXPECT_NE(c.TargetTexture(), nullptr);
  });
  platform::GameObject* rectObject = platform::GameObject::Create("Rect");
  auto* rect = rectObject->AddComponent<platform::RectTransform>();
  rect->SetSizeDelta({40.0f, 300.0f});
  // The sides follow the shop preview's sizes: 40 doubles to 80 and is raised to 128, 300 doubles
  // to 600. The camera has the texture as its target only during the one render.
  const auto texture = scene->CreateRenderTexture(rect);
  EXPECT_EQ(texture->Width(), 128);
  EXPECT_EQ(texture->Height(), 600);
  EXPECT_EQ(rendered, 1);
  EXPECT_EQ(camera->TargetTexture(), nullptr);
}

}  // namespace
