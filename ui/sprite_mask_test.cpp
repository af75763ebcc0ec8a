/*
 * Checks how a mask's canvas rectangle turns into the texture scale and offset of a masked label's
 * material. The fixture builds a canvas with one mask and one label and runs a frame, because the
 * rectangles stay zero until a canvas is cached. The tests then read that result, or change the
 * scene and measure again.
 */
#include "ui/sprite_mask.h"

#include <gtest/gtest.h>

#include "platform/math/quaternion.h"
#include "platform/render/sprite.h"
#include "platform/ui/mask.h"
#include "platform/ui/text.h"
#include "ui/ui_test_support.h"

namespace {

using platform::GameObject;

class SpriteMaskTest : public ui_testing::UiFixture {
 protected:
  SpriteMaskTest() {
    canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 1000.0f});
    canvasObject->AddComponent<platform::Canvas>();
    GameObject* m = GameObject::Create("Mask", &canvasObject->GetTransform());
    auto* rect = m->AddComponent<platform::RectTransform>();
    rect->SetSizeDelta({200.0f, 100.0f});
    rect->SetAnchoredPosition({50.0f, 20.0f});
    auto* image = m->AddComponent<platform::Image>();
    image->SetSprite(std::make_shared<platform::Sprite>());
    mask = m->AddComponent<CustomMasks::SpriteMask>();
    mask->mask = image;
    // The label gets its own parent because masking puts a clipping Mask on a label's parent,
    // which would otherwise be the canvas object.
    holder = GameObject::Create("Holder", &canvasObject->GetTransform());
    holder->AddComponent<platform::RectTransform>();
    GameObject* l = GameObject::Create("Label", &holder->GetTransform());
    l->AddComponent<platform::RectTransform>();
    label = l->AddComponent<platform::Text>();
    masked = l->AddComponent<CustomMasks::MaskedSprite>();
    masked->testMask = mask;
    masked->hardBlend = true;
    masked->cutOff = 0.25f;
    RunFrames(1);
  }
  GameObject* canvasObject = nullptr;
  GameObject* holder = nullptr;
  CustomMasks::SpriteMask* mask = nullptr;
  CustomMasks::MaskedSprite* masked = nullptr;
  platform::Text* label = nullptr;
};

TEST_F(SpriteMaskTest, TheMaskRectangleScalesAndPlacesTheAlphaMask) {
  const platform::Rect r = mask->GetCanvasRect();
  // The corner is the centre less half the size: 50 - 200/2 = -50 and 20 - 100/2 = -30.
  EXPECT_NEAR(r.x, -50.0f, 1e-3f);
  EXPECT_NEAR(r.y, -30.0f, 1e-3f);
  EXPECT_NEAR(r.width, 200.0f, 1e-3f);
  EXPECT_NEAR(r.height, 100.0f, 1e-3f);
  ASSERT_NE(masked->MaskMaterial(), nullptr);
  EXPECT_EQ(label->GetMaterial(), masked->MaskMaterial());
  platform::Mask* clip = holder->GetComponent<platform::Mask>();
  ASSERT_NE(clip, nullptr) << "a label's parent gets a clipping mask, switched off";
  EXPECT_FALSE(clip->Enabled());
  const platform::Material& m = *masked->MaskMaterial();
  EXPECT_NEAR(m.GetTextureScale("_AlphaMask").x, 1.0f / 200.0f, 1e-6f);
  EXPECT_NEAR(m.GetTextureScale("_AlphaMask").y, 1.0f / 100.0f, 1e-6f);
  // The offset is where the canvas origin falls inside the mask, as a fraction of its size: 50/200
  // = 0.25 and 30/100 = 0.3.
  EXPECT_NEAR(m.GetTextureOffset("_AlphaMask").x, 0.25f, 1e-5f);
  EXPECT_NEAR(m.GetTextureOffset("_AlphaMask").y, 0.3f, 1e-5f);
  EXPECT_FLOAT_EQ(m.GetFloat("_HardBlend"), 1.0f);
  EXPECT_FLOAT_EQ(m.GetFloat("_CutOff"), 0.25f);
}

TEST_F(SpriteMaskTest, ARotatedCanvasIsNotRotatedBackTwice) {
  canvasObject->GetTransform().SetRotation(platform::Quaternion::Euler(0.0f, 0.0f, 90.0f));
  const platform::Rect r = mask->GetCanvasRect();
  // Measured in the canvas's own plane, the size survives the turn; a box along the world axes
  // would be 100 by 200.
  EXPECT_NEAR(r.width, 200.0f, 1e-3f);
  EXPECT_NEAR(r.height, 100.0f, 1e-3f);
}

TEST_F(SpriteMaskTest, AMaskOfNoSizeLeavesTheLastPlacement) {
  const platform::Vector2 before = masked->maskScale;
  // One zero side is enough for SetMask to skip, even though the height is still 100.
  mask->GetComponent<platform::RectTransform>()->SetSizeDelta({0.0f, 100.0f});
  masked->SetMask();
  EXPECT_FLOAT_EQ(masked->maskScale.x, before.x);
  EXPECT_FLOAT_EQ(masked->maskScale.y, before.y);
}

}  // namespace
