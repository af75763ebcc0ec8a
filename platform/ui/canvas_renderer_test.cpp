/*
 * Draws small UIs into a recording backend and checks the triangles, colours and scissors that
 * come out. The fixture supplies the canvas and MakeImage, whose positions count from the screen
 * centre, (540, 960) on the default 1080 × 1920 screen. Each Draw starts a new frame, so a test
 * can change the scene, draw again and look at the new primitives alone. Cover reduces a vertex
 * list to bounds and area, which lets the tests ignore how a shape was cut into triangles.
 */
#include "platform/ui/canvas_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/device/device.h"
#include "platform/render/recording_backend.h"
#include "platform/ui/mask.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_test_util.h"

namespace platform {
namespace {

// The bounds start inside out so that the first vertex replaces them all; with no vertices x0
// stays greater than x1.
struct Extent {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, area = 0.0f;
};

// Bounds and covered area of triangles (screen pixels).
Extent Cover(const std::vector<ColorVertex>& v) {
  Extent e;
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    for (std::size_t k = i; k < i + 3; ++k) {
      e.x0 = std::min(e.x0, v[k].x), e.x1 = std::max(e.x1, v[k].x);
      e.y0 = std::min(e.y0, v[k].y), e.y1 = std::max(e.y1, v[k].y);
    }
    // Half the cross product of two edges, made positive so that winding doesn't matter.
    // Overlapping triangles count twice, so a correct total also shows that a fan doesn't cover
    // itself.
    e.area += 0.5f * std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                               (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y));
  }
  return e;
}

class CanvasRendererTest : public testing::UiFixture {
 protected:
  void Draw() { Draw(1080, 1920); }
  void Draw(int width, int height) {
    _backend.BeginFrame(width, height, Color::Black);
    _renderer.Draw(_backend, width, height);
  }

  RecordingBackend _backend;
  CanvasRenderer _renderer;
};

TEST_F(CanvasRendererTest, AnImageCoversItsRectInItsColourAtItsGroupsAlpha) {
  Image* image = MakeImage("button", {100, -200}, {300, 120});
  image->SetColor(Color(1.0f, 0.5f, 0.0f, 0.8f));
  image->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Draw();
  ASSERT_EQ(_backend.primitives.size(), 1u);
  const auto& batch = _backend.primitives[0];
  EXPECT_FALSE(batch.scissor.active);
  const Extent e = Cover(batch.vertices);
  // The centre 540 plus the offset 100 minus half the width gives a left edge of 490.
  EXPECT_FLOAT_EQ(e.x0, 540 + 100 - 150);
  EXPECT_FLOAT_EQ(e.x1, 540 + 100 + 150);
  EXPECT_FLOAT_EQ(e.y0, 960 - 200 - 60);
  EXPECT_NEAR(e.area, 300.0f * 120.0f, 1.0f);
  EXPECT_EQ(batch.vertices[0].color.r, 255);
  EXPECT_EQ(batch.vertices[0].color.a, 102) << "0.8 x 0.5";

  // An alpha of 0 is under the renderer's threshold, so no vertex is queued and the final flush
  // makes no draw call.
  image->GetGameObject().GetComponent<CanvasGroup>()->SetAlpha(0.0f);
  Draw();
  EXPECT_TRUE(_backend.primitives.empty()) << "an invisible group draws nothing";
}

TEST_F(CanvasRendererTest, FilledImagesShowThePartTheirMethodAndAmountSay) {
  struct Case {
    const char* why;
    Image::FillMethod method;
    int origin;
    float amount;
    float area;    // share of the rect
    float x0, x1;  // share of the width covered
  };
  // The radial rows follow from the start directions. A full-circle fill with origin 0 starts
  // downwards and turns clockwise to the left, so a quarter covers the bottom left, x 0 to 0.5.
  // Half a corner sweep turns from up to the diagonal, which is a triangle of half the area that
  // still spans the full width.
  const Case cases[] = {
      {"horizontal from the left", Image::FillMethod::kHorizontal, 0, 0.25f, 0.25f, 0.0f, 0.25f},
      {"horizontal from the right", Image::FillMethod::kHorizontal, 1, 0.25f, 0.25f, 0.75f, 1.0f},
      {"vertical from the top", Image::FillMethod::kVertical, 1, 0.5f, 0.5f, 0.0f, 1.0f},
      {"a quarter turn around the centre", Image::FillMethod::kRadial360, 0, 0.25f, 0.25f, 0.0f,
       0.5f},
      {"a full turn", Image::FillMethod::kRadial360, 2, 1.0f, 1.0f, 0.0f, 1.0f},
      {"half of a corner sweep", Image::FillMethod::kRadial90, 0, 0.5f, 0.5f, 0.0f, 1.0f},
      {"half of an edge sweep", Image::FillMethod::kRadial180, 0, 0.5f, 0.5f, 0.0f, 0.5f},
      {"nothing", Image::FillMethod::kHorizontal, 0, 0.0f, 0.0f, 0.0f, 0.0f},
  };
  // Centred on x = 540 with width 200, the bar starts at 440, the value subtracted below to turn
  // pixels into shares. One image serves all rows, so each row sets method, origin and amount
  // again.
  Image* image = MakeImage("bar", {0, 0}, {200, 100});
  image->SetType(Image::Type::kFilled);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillAmount(c.amount);
    Draw();
    // With no triangles there are no bounds to compare.
    if (c.amount == 0.0f) {
      EXPECT_TRUE(_backend.primitives.empty());
      continue;
    }
    ASSERT_EQ(_backend.primitives.size(), 1u);
    const Extent e = Cover(_backend.primitives[0].vertices);
    EXPECT_NEAR(e.area / (200.0f * 100.0f), c.area, 0.01f);
    EXPECT_NEAR((e.x0 - 440.0f) / 200.0f, c.x0, 0.01f);
    EXPECT_NEAR((e.x1 - 440.0f) / 200.0f, c.x1, 0.01f);
  }
}

TEST_F(CanvasRendererTest, AMaskClipsWhatIsBelowItAndCanHideItsOwnGraphic) {
  Image* window = MakeImage("window", {0, 0}, {200, 100});
  auto* mask = window->GetGameObject().AddComponent<Mask>();
  MakeImage("content", {0, 0}, {1000, 1000}, &window->GetTransform());
  // Lies outside the window's subtree, so its clip differs from the content's and forces a third
  // draw call.
  MakeImage("beside", {300, 0}, {50, 50});
  Draw();
  ASSERT_EQ(_backend.primitives.size(), 3u) << "mask, clipped content, unclipped sibling";
  EXPECT_FALSE(_backend.primitives[0].scissor.active);
  const ScissorRect& clip = _backend.primitives[1].scissor;
  EXPECT_TRUE(clip.active);
  // The window spans 540 ± 100 by 960 ± 50, so the scissor starts at (440, 910).
  EXPECT_EQ(clip.x, 440);
  EXPECT_EQ(clip.y, 910);
  EXPECT_EQ(clip.width, 200);
  EXPECT_EQ(clip.height, 100);
  EXPECT_FALSE(_backend.primitives[2].scissor.active);

  // With the window's own graphic hidden, the clipped content is the first thing queued; switching
  // the clip on an empty batch adds no draw call.
  mask->SetShowMaskGraphic(false);
  Draw();
  ASSERT_EQ(_backend.primitives.size(), 2u);
  EXPECT_TRUE(_backend.primitives[0].scissor.active) << "only the content, clipped";

  // A disabled mask also stops hiding its graphic, so window, content and sibling share one
  // unclipped batch. Its right edge is the content's, 540 + 500 = 1040.
  mask->SetEnabled(false);
  Draw();
  ASSERT_EQ(_backend.primitives.size(), 1u) << "a switched-off mask clips nothing";
  EXPECT_EQ(Cover(_backend.primitives[0].vertices).x1, 1040.0f) << "the content unclipped";
}

TEST_F(CanvasRendererTest, CanvasesDrawInSortOrderAndChildrenOverParents) {
  MakeImage("back", {0, 0}, {10, 10})->SetColor(Color::Red);
  GameObject* other = GameObject::Create("popups");
  // -1 sorts below the fixture canvas's 0, so this canvas draws first although it was created
  // later.
  other->AddComponent<Canvas>()->SetSortOrder(-1);
  GameObject* under = GameObject::Create("under", &other->GetTransform());
  under->AddComponent<RectTransform>();
  under->AddComponent<Image>()->SetColor(Color::Blue);
  Draw();
  ASSERT_EQ(_backend.primitives.size(), 1u) << "one clip, one batch";
  const auto& v = _backend.primitives[0].vertices;
  // Two quads of six vertices each: the first vertex belongs to the lower canvas and the last to
  // the upper one.
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v.front().color.b, 255) << "the lower sort order first";
  EXPECT_EQ(v.back().color.r, 255);
}

TEST_F(CanvasRendererTest, TextIsDrawnInsideItsRectAndWrapsToIt) {
  GameObject* o = GameObject::Create("label", &canvas->GetTransform());
  o->AddComponent<RectTransform>()->SetSizeDelta({300, 200});
  auto* text = o->AddComponent<Text>();
  text->SetFontSize(40);
  text->SetText("TAP TO PLAY THE NEXT LEVEL");
  Draw();
  ASSERT_EQ(_backend.primitives.size(), 1u);
  const Extent e = Cover(_backend.primitives[0].vertices);
  EXPECT_GE(e.x0, 540.0f - 150.0f);
  EXPECT_LE(e.x1, 540.0f + 150.0f);
  EXPECT_GE(e.y0, 960.0f - 100.0f);
  EXPECT_LE(e.y1, 960.0f + 100.0f);
  // At scale 1, font size 40 gives capitals 28 pixels high and a line step of 48, so one line
  // stays near 28 while two reach 76.
  EXPECT_GT(e.y1 - e.y0, 60.0f) << "more than one line";
}

TEST_F(CanvasRendererTest, RootCanvasesScaleWithTheScreen) {
  EXPECT_FLOAT_EQ(CanvasRenderer::ScaleFor(1080, 1920), 1.0f);
  EXPECT_FLOAT_EQ(CanvasRenderer::ScaleFor(540, 960), 0.5f);
  EXPECT_FLOAT_EQ(CanvasRenderer::ScaleFor(1080, 960), 0.5f) << "fits the shorter way";
  // The root's rectangle is the screen size divided by the factor, so the device size has to match
  // the size given to FitCanvasScale: 540 / 0.5 = 1080.
  Device::Get().SetScreenSize(540, 960);
  CanvasRenderer::FitCanvasScale(540, 960);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
  EXPECT_FLOAT_EQ(canvas->GetComponent<RectTransform>()->Width(), 1080.0f);
  Image* image = MakeImage("half", {0, 0}, {200, 100});
  Draw(540, 960);
  const Extent e = Cover(_backend.primitives[0].vertices);
  // 200 layout units at scale 0.5 cover 100 pixels.
  EXPECT_FLOAT_EQ(e.x1 - e.x0, 100.0f);
  (void)image;
}

}  // namespace
}  // namespace platform
