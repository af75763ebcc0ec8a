/*
 * Checks how rectangles are laid out, hit and mapped to pixels against numbers worked out by hand,
 * along with canvas scale, group alpha, image fill, row layout and cloning. The tests build
 * elements through MakeImage or from a template, change anchors, scale or parent, and read corners
 * or screen positions back. Where no other size is set, the numbers rest on a canvas of 1080 x
 * 1920. RunFrames is called where the canvas's per-frame layout has to do the work.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_test_util.h"

namespace platform {
namespace {

// googletest builds a new fixture for each test and its constructor makes the canvas, so a scale
// factor or render mode set here does not carry over.
class RectTransformTest : public testing::UiFixture {};

TEST_F(RectTransformTest, AnchorsPivotAndCorners) {
  Image* panel = MakeImage("panel", {0, 0}, {400, 200});
  GameObject* child = GameObject::Create("child", &panel->GetTransform());
  auto* rt = child->AddComponent<RectTransform>();
  // Stretched over the right half of the panel, 10 px shorter at the top.
  rt->SetAnchorMin({0.5f, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetPivot({0, 0});
  // Width is 400 × 0.5 + 0 = 200 and height 200 × 1 - 10 = 190. With the pivot at the bottom, the
  // missing 10 come off the top edge.
  rt->SetSizeDelta({0, -10});
  rt->SetAnchoredPosition({0, 0});
  EXPECT_EQ(rt->Size(), Vector2(200, 190));
  const auto corners = rt->GetWorldCorners();
  // Canvas centre is (540, 960); the panel spans x 340..740, y 860..1060.
  EXPECT_TRUE(Vector3::ApproxEqual(corners[0], {540, 860, 0}));
  EXPECT_TRUE(Vector3::ApproxEqual(corners[2], {740, 1050, 0}));
  EXPECT_EQ(rt->ScreenPosition(), Vector2(540, 860));
  rt->SetAnchoredPosition({5, 7});
  EXPECT_EQ(rt->AnchoredPosition(), Vector2(5, 7));
  EXPECT_NEAR(child->GetTransform().Position().x, 545.0f, 1e-4f);
  // The anchors alone give 200, so sizeDelta.x has to become 50 - 200 = -150.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::kHorizontal, 50);
  EXPECT_NEAR(rt->Width(), 50.0f, 1e-4f);
}

// The button itself is never scaled: a zero on its parent's x, y or both flattens it on screen to
// a line or a point, and no screen point may hit it then.
TEST_F(RectTransformTest, ARectScaledToNothingContainsNoPoint) {
  Image* panel = MakeImage("panel", {-300, 0}, {200, 100});
  Image* button = MakeImage("button", {0, 0}, {50, 50}, &panel->GetTransform());
  RectTransform* rt = button->GetComponent<RectTransform>();
  EXPECT_TRUE(rt->ContainsScreenPoint(Screen({-300, 0})));
  for (const Vector3& scale : {Vector3(0, 0, 0), Vector3(0, 1, 1), Vector3(1, 0, 1)}) {
    panel->GetTransform().SetLocalScale(scale);
    // Not at its own place, and not anywhere else either (the screen centre, far away).
    EXPECT_FALSE(rt->ContainsScreenPoint(Screen({-300, 0})));
    EXPECT_FALSE(rt->ContainsScreenPoint(Screen({0, 0})));
    EXPECT_FALSE(rt->ContainsScreenPoint(Screen({400, 900})));
  }
  // A non-zero scale brings hits back, so the zero scales leave no lasting state behind.
  panel->GetTransform().SetLocalScale(Vector3(0.5f, 0.5f, 1));
  EXPECT_TRUE(rt->ContainsScreenPoint(Screen({-300, 0})));
}

TEST_F(RectTransformTest, ScaleFactorScalesPixelsAndRootRect) {
  canvas->SetScaleFactor(2.0f);
  canvas->Refresh();
  auto* root = canvas->GetComponent<RectTransform>();
  // 1080 / 2 by 1920 / 2: the root is measured in canvas units, each two pixels wide.
  EXPECT_EQ(root->Size(), Vector2(540, 960));
  Image* img = MakeImage("img", {10, 0}, {100, 100});
  const auto c = img->GetRectTransform()->GetWorldCorners();
  EXPECT_NEAR(c[2].x - c[0].x, 200.0f, 1e-3f);  // 100 units are 200 pixels
  EXPECT_NEAR(img->GetRectTransform()->ScreenPosition().x, 560.0f, 1e-3f);
  LogCapture capture;
  // Zero is refused: the factor stays 2 and one error is logged. The capture exists before the
  // call so that it sees the message.
  canvas->SetScaleFactor(0.0f);
  EXPECT_EQ(canvas->ScaleFactor(), 2.0f);
  EXPECT_EQ(capture.Count(LogLevel::kError, "scale factor"), 1);
}

TEST_F(RectTransformTest, ScreenSpaceCameraCanvasMapsThroughItsCamera) {
  GameObject* camObject = GameObject::Create("ui camera");
  auto* cam = camObject->AddComponent<Camera>();
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(5.0f);
  // The target's size sets the pixels here: its centre is (500, 1000), so an offset of (100, -200)
  // lands on (600, 800).
  cam->SetTargetTexture(RenderTexture::Create(1000, 2000));
  canvas->SetRenderMode(RenderMode::kScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  canvas->Refresh();
  Image* img = MakeImage("img", {100, -200}, {50, 50});
  EXPECT_TRUE(Vector2::ApproxEqual(img->GetRectTransform()->ScreenPosition(), {600, 800}));
  EXPECT_TRUE(img->GetRectTransform()->ContainsScreenPoint({620, 820}));
  EXPECT_FALSE(img->GetRectTransform()->ContainsScreenPoint({630, 800}));
}

TEST_F(RectTransformTest, CanvasGroupAlphaMultipliesDownAndFillClamps) {
  Image* panel = MakeImage("panel", {0, 0}, {400, 200});
  panel->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Image* inner = MakeImage("inner", {0, 0}, {10, 10}, &panel->GetTransform());
  inner->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  inner->SetColor({1, 1, 1, 0.8f});
  // The image's own alpha times both groups: 0.8 × 0.5 × 0.5 = 0.2. Ignoring parent groups below
  // drops only the panel's factor, which leaves 0.4.
  EXPECT_NEAR(inner->DrawnAlpha(), 0.2f, 1e-6f);
  inner->GetGameObject().GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
  EXPECT_NEAR(inner->DrawnAlpha(), 0.4f, 1e-6f);
  inner->SetType(Image::Type::kFilled);
  inner->SetFillMethod(Image::FillMethod::kHorizontal);
  inner->SetFillAmount(1.5f);
  EXPECT_EQ(inner->FillAmount(), 1.0f);
  inner->SetFillAmount(-1.0f);
  EXPECT_EQ(inner->FillAmount(), 0.0f);
}

TEST_F(RectTransformTest, HorizontalLayoutOrdersChildrenBySiblingOrder) {
  Image* row = MakeImage("row", {0, 0}, {500, 100});
  auto* layout = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
  layout->SetSpacing(10);
  layout->SetPadding({5, 5, 0, 0});
  Image* a = MakeImage("a", {0, 0}, {100, 50}, &row->GetTransform());
  Image* b = MakeImage("b", {0, 0}, {60, 50}, &row->GetTransform());
  Image* hidden = MakeImage("hidden", {0, 0}, {60, 50}, &row->GetTransform());
  // An inactive child takes neither width nor a gap, so the preferred width comes to 180 for the
  // two others.
  hidden->GetGameObject().SetActive(false);
  b->GetTransform().SetAsFirstSibling();
  layout->LayoutNow();
  // b first: from x = -250 + 5, then a after 10 px of spacing.
  EXPECT_NEAR(b->GetRectTransform()->GetWorldCorners()[0].x - 540.0f, -245.0f, 1e-3f);
  // b ends at -245 + 60 = -185, and 10 of spacing puts a at -175.
  EXPECT_NEAR(a->GetRectTransform()->GetWorldCorners()[0].x - 540.0f, -175.0f, 1e-3f);
  EXPECT_NEAR(a->GetTransform().LocalPosition().y, 0.0f, 1e-4f);
  EXPECT_NEAR(layout->PreferredWidth(), 5 + 60 + 10 + 100 + 5, 1e-4f);
}

// A screen built as a template has no size yet: its elements take their places from their
// anchors once the screen stands under the canvas, and follow the parent's later changes.
TEST_F(RectTransformTest, AnchoredPositionsAreResolvedAgainstTheParentAtLayoutTime) {
  auto templ = GameObject::CreateTemplate("screen");
  auto* screen = templ->AddComponent<RectTransform>();
  screen->SetAnchorMin({0, 0});
  screen->SetAnchorMax({1, 1});
  screen->SetSizeDelta({0, 0});
  screen->SetAnchoredPosition({0, 0});
  GameObject* button = GameObject::Create("next", &templ->GetTransform());
  auto* rt = button->AddComponent<RectTransform>();
  rt->SetAnchorMin({0.5f, 0.1f});
  rt->SetAnchorMax({0.5f, 0.1f});
  rt->SetSizeDelta({200, 80});
  rt->SetAnchoredPosition({0, 20});

  GameObject* shown = Instantiate(*templ, &canvas->GetTransform());
  auto* next = shown->GetTransform().GetChild(0)->GetGameObject().GetComponent<RectTransform>();
  // The canvas is 1080 x 1920: a tenth of the way up, plus the offset.
  EXPECT_EQ(next->ScreenPosition(), Vector2(540, 212));
  EXPECT_TRUE(next->ContainsScreenPoint({600, 200}));
  EXPECT_FALSE(next->ContainsScreenPoint({540, 960}));
  EXPECT_EQ(next->AnchoredPosition(), Vector2(0, 20));

  // The parent changes: the frame's layout moves the element with it.
  auto* parentRect = shown->GetComponent<RectTransform>();
  parentRect->SetSizeDelta({0, -920});  // 1000 high, centred
  RunFrames(1);
  // The parent's bottom edge is at 960 - 500 = 460; a tenth of its 1000 adds 100 and the anchored
  // offset 20, giving 580.
  EXPECT_NEAR(next->GetTransform().Position().y, 960 - 500 + 100 + 20, 1e-3f);

  // A move of the Transform itself is the new anchored position.
  next->GetTransform().SetLocalPosition(next->GetTransform().LocalPosition() + Vector3(0, 30, 0));
  EXPECT_EQ(next->AnchoredPosition(), Vector2(0, 50));
  // A layout after the move must keep it and not put the element back at the old offset of 20.
  RunFrames(1);
  EXPECT_EQ(next->AnchoredPosition(), Vector2(0, 50));
  EXPECT_NEAR(next->GetTransform().Position().y, 960 - 500 + 100 + 50, 1e-3f);

  // Reparented with the world pose kept: it stays where it is.
  Image* panel = MakeImage("panel", {100, 100}, {300, 300});
  const Vector3 world = next->GetTransform().Position();
  next->GetTransform().SetParent(&panel->GetTransform());
  // The layout must measure the kept pose from the panel's anchors. Their reference point is (640,
  // 940) and the button stands at (540, 610), so its offset is now (-100, -330).
  RunFrames(1);
  EXPECT_TRUE(Vector3::ApproxEqual(next->GetTransform().Position(), world));
}

// Each component has to carry its settings into the clone: the size, the text with its {0} left as
// it is, and the mask's disabled state.
TEST_F(RectTransformTest, TemplatesCloneUiComponents) {
  auto templ = GameObject::CreateTemplate("cell");
  auto* rt = templ->AddComponent<RectTransform>();
  rt->SetSizeDelta({30, 40});
  auto* label = templ->AddComponent<Text>();
  label->SetText("+{0}");
  templ->AddComponent<Mask>()->SetEnabled(false);
  GameObject* clone = Instantiate(*templ, &canvas->GetTransform());
  EXPECT_EQ(clone->GetComponent<RectTransform>()->SizeDelta(), Vector2(30, 40));
  EXPECT_EQ(clone->GetComponent<Text>()->GetText(), "+{0}");
  EXPECT_FALSE(clone->GetComponent<Mask>()->Enabled());
}

}  // namespace
}  // namespace platform
