// In-game bars: the straight bar, the multi-window bar, the circular gauge and the cutting bar.
#include "ui/ingame_progress_bar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/cutting_progress_bar.h"
#include "ui/ui_test_support.h"

namespace {

// Helpers that build the smallest working parts of a bar: a fill, a rectangle of known width and
// an event with one window.
class IngameBarsTest : public ui_testing::UiFixture {
 protected:
  UIProgressBar* MakeFill(const char* name, platform::Transform* parent) {
    platform::GameObject* o = platform::GameObject::Create(name, parent);
    // Kept inactive until the image and the fill range are set, so the bar does not become active
    // half configured.
    o->SetActive(false);
    auto* bar = o->AddComponent<UIProgressBar>();
    auto* image = o->AddComponent<platform::Image>();
    image->SetType(platform::Image::Type::kFilled);
    bar->progressBar = image;
    bar->minFill = 0.0f;
    bar->maxFill = 1.0f;
    o->SetActive(true);
    return bar;
  }

  // The bars read just the width of such a rectangle; the height of 40 has no part in the expected
  // values.
  platform::RectTransform* MakeRect(const char* name, float width,
                                    platform::Transform* parent = nullptr) {
    platform::GameObject* o = platform::GameObject::Create(name, parent);
    auto* rect = o->AddComponent<platform::RectTransform>();
    rect->SetSizeDelta({width, 40.0f});
    return rect;
  }

  // All three times share one unit, and the window runs from delay to delay + duration within
  // general.
  static std::shared_ptr<ReleaseInTimeEvent> Event(float delay, float duration, float general) {
    auto e = std::make_shared<ReleaseInTimeEvent>();
    ReleaseInTimeEventDesc d;
    d.correctTimeDelay = delay;
    d.correctTimeDuration = duration;
    d.generalDuration = general;
    e->Initialize(d);
    return e;
  }
};

TEST_F(IngameBarsTest, StraightBarDrawsTheCurvedWindowAndMovesTheCursor) {
  platform::GameObject* root = platform::GameObject::Create("bar");
  auto* bar = root->AddComponent<IngameProgressBar>();
  bar->progressBarRectTransform = MakeRect("rect", 400.0f, &root->GetTransform());
  // The cursor positions below are worked out from a width of 400, so the test stops here if the
  // layout gives another one.
  ASSERT_FLOAT_EQ(bar->progressBarRectTransform.Get()->Width(), 400.0f);
  bar->cursor = MakeRect("cursor", 10.0f, &root->GetTransform());
  bar->beforeCorrectSpace = MakeFill("before", &root->GetTransform());
  bar->correctSpace = MakeFill("correct", &root->GetTransform());
  auto e = Event(1.0f, 1.0f, 3.0f);
  bar->SetReleaseInTimeEvent(e);
  // The window runs from 1 to 2 out of 3. The plain fractions 0.333 and 0.667 come out curved as
  // 0.259 and 0.741, which agrees with 3t^2 - 2t^3.
  EXPECT_NEAR(bar->beforeCorrectSpace.Get()->FillAmount(), 0.259f, 0.001f);
  EXPECT_NEAR(bar->correctSpace.Get()->FillAmount(), 0.741f, 0.001f);
  // The cursor is already at the left end, 400 * 0 - 200, before any progress change: subscribing
  // delivers the current value at once.
  EXPECT_FLOAT_EQ(bar->cursor.Get()->GetTransform().LocalPosition().x, -200.0f);
  e->RelativeCurvedProgress().SetValue(0.25f);
  EXPECT_FLOAT_EQ(bar->cursor.Get()->GetTransform().LocalPosition().x, -100.0f);
  // A new bind ends the old subscription.
  auto other = Event(0.5f, 0.5f, 2.0f);
  bar->SetReleaseInTimeEvent(other);
  // Were the old subscription still alive, this would move the cursor to 400 * 0.75 - 200 = 100.
  e->RelativeCurvedProgress().SetValue(0.75f);
  EXPECT_FLOAT_EQ(bar->cursor.Get()->GetTransform().LocalPosition().x, -200.0f);
}

TEST_F(IngameBarsTest, RoundGaugeTurnsTheCursorAboutX) {
  platform::GameObject* root = platform::GameObject::Create("gauge");
  auto* gauge = root->AddComponent<IngameRoundProgressBar>();
  gauge->cursor = &platform::GameObject::Create("cursor", &root->GetTransform())->GetTransform();
  auto e = Event(1.0f, 1.0f, 3.0f);
  // No fills are set on this gauge, so the bind also passes through its null checks.
  gauge->SetReleaseInTimeEvent(e);
  e->RelativeCurvedProgress().SetValue(0.5f);
  const platform::Quaternion r = gauge->cursor.Get()->LocalRotation();
  const platform::Quaternion expected = platform::Quaternion::Euler(180.0f, 0.0f, 0.0f);
  // A quaternion and its negative describe the same rotation, so the test takes the absolute dot
  // product, which is 1 for equal rotations of either sign.
  EXPECT_NEAR(std::fabs(r.x * expected.x + r.y * expected.y + r.z * expected.z + r.w * expected.w),
              1.0f, 1e-5f);
}

TEST_F(IngameBarsTest, MultiBarMakesFillsLatestWindowFirst) {
  platform::GameObject* root = platform::GameObject::Create("multi");
  auto* bar = root->AddComponent<IngameMultiProgressBar>();
  bar->progressBarRectTransform = MakeRect("rect", 400.0f, &root->GetTransform());
  bar->cursor = MakeRect("cursor", 10.0f, &root->GetTransform());
  platform::Transform* fills =
      &platform::GameObject::Create("fills", &root->GetTransform())->GetTransform();
  // Both templates sit under one parent, where the copies are expected too.
  bar->beforeCorrectSpaceTemplate = MakeFill("before", fills);
  bar->correctSpaceTemplate = MakeFill("correct", fills);
  auto e = std::make_shared<MultiReleaseInTimeEvent>();
  MultiReleaseInTimeEventDesc d;
  d.generalDuration = 10.0f;
  d.events = {{2.0f, 1.0f, {}}, {6.0f, 1.0f, {}}};
  e->Initialize(d);
  bar->SetReleaseInTimeEvent(e);
  // Two windows times two templates.
  ASSERT_EQ(bar->Fills().size(), 4u);
  const float expected[] = {0.7f, 0.6f, 0.3f, 0.2f};  // correct, before of 0.6; then of 0.2
  for (std::size_t i = 0; i < 4; ++i) {
    // With a general duration of 10 the windows give 6/10 and 7/10, then 2/10 and 3/10. These are
    // plain fractions, without the bend seen in the straight bar's test.
    EXPECT_NEAR(bar->Fills()[i].Get()->FillAmount(), expected[i], 1e-5f) << i;
    EXPECT_EQ(bar->Fills()[i].Get()->GetTransform().Parent(), fills);
  }
  EXPECT_FALSE(bar->beforeCorrectSpaceTemplate.Get()->GetGameObject().ActiveSelf());
  EXPECT_FALSE(bar->correctSpaceTemplate.Get()->GetGameObject().ActiveSelf());
  e->Update(5.0f);
  // The expected position uses the event's own progress value, so the check holds whatever
  // progress Update(5) leads to.
  EXPECT_FLOAT_EQ(bar->cursor.Get()->GetTransform().LocalPosition().x,
                  400.0f * e->RelativeCurvedProgress().Value() - 200.0f);

  // A second event's windows replace the first one's.
  std::vector<platform::Handle<UIProgressBar>> old = bar->Fills();
  auto next = std::make_shared<MultiReleaseInTimeEvent>();
  // The general duration of 10 carries over in d; a single window now gives two fills.
  d.events = {{4.0f, 2.0f, {}}};
  next->Initialize(d);
  bar->SetReleaseInTimeEvent(next);
  // Destroy takes effect later, so a frame has to pass before the old handles report their fills
  // as gone.
  RunFrames(1);
  EXPECT_EQ(bar->Fills().size(), 2u);
  for (const auto& fill : old) EXPECT_FALSE(fill.IsAlive());
}

// At a fill of 0.65 the thresholds 0.3 and 0.6 have been passed and 1.0 has not, hence the
// expected counts 1, 1, 0. With two stars the third threshold has no star to place and is dropped.
TEST_F(IngameBarsTest, CuttingBarPlacesAndPlaysStarsOnce) {
  struct Case {
    const char* why;
    int stars;
    std::vector<float> thresholds;
    std::vector<int> playedAfter065;
  };
  const Case cases[] = {
      {"three stars, three thresholds", 3, {0.3f, 0.6f, 1.0f}, {1, 1, 0}},
      {"more thresholds than stars", 2, {0.3f, 0.6f, 1.0f}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    platform::GameObject* o = platform::GameObject::Create("cutting");
    // Inactive while the image and the stars are attached, so the bar first becomes active with
    // its parts in place.
    o->SetActive(false);
    auto* bar = o->AddComponent<CuttingProgressBar>();
    auto* image = o->AddComponent<platform::Image>();
    o->AddComponent<platform::RectTransform>()->SetSizeDelta({500.0f, 40.0f});
    bar->progressBar = image;
    for (int i = 0; i < c.stars; ++i) {
      bar->stars.emplace_back(platform::GameObject::Create("star", &o->GetTransform())
                                  ->AddComponent<CuttingProgressBarStar>());
    }
    o->SetActive(true);
    bar->Initialize(c.thresholds);
    ASSERT_EQ(bar->StarInfos().size(), static_cast<std::size_t>(c.stars));
    // Gives -0.2 * 500 * 0.8 = -80 in both cases. Thresholds are taken relative to the last one in
    // the list, 1.0, even when there is no star for it; scaling by 0.6 would put this star at x =
    // 0.
    EXPECT_NEAR(bar->stars[0].Get()->GetTransform().LocalPosition().x, (0.3f - 0.5f) * 500 * 0.8f,
                1e-3f);
    bar->UpdateFill(0.65f, true);
    // The second call with the same amount must not play the stars again.
    bar->UpdateFill(0.65f, true);
    for (int i = 0; i < c.stars; ++i) {
      EXPECT_EQ(bar->stars[static_cast<std::size_t>(i)].Get()->TimesPlayed(),
                c.playedAfter065[static_cast<std::size_t>(i)]);
    }
  }
}

TEST_F(IngameBarsTest, CuttingBarWithoutUsableThresholdsStaysFinite) {
  platform::GameObject* o = platform::GameObject::Create("cutting");
  auto* bar = o->AddComponent<CuttingProgressBar>();
  o->AddComponent<platform::RectTransform>()->SetSizeDelta({500.0f, 40.0f});
  bar->progressBar = o->AddComponent<platform::Image>();
  for (int i = 0; i < 2; ++i) {
    bar->stars.emplace_back(platform::GameObject::Create("star", &o->GetTransform())
                                ->AddComponent<CuttingProgressBarStar>());
  }
  // Two stars but no thresholds: nothing is placed and the info list stays empty.
  bar->Initialize({});
  EXPECT_TRUE(bar->StarInfos().empty());
  // A last factor of 0 puts every star at the end instead of dividing by zero.
  bar->Initialize({0.0f, 0.0f});
  ASSERT_EQ(bar->StarInfos().size(), 2u);
  for (const auto& star : bar->stars) {
    // A division of 0 by 0 would give NaN here, which isfinite rejects.
    EXPECT_TRUE(std::isfinite(star.Get()->GetTransform().LocalPosition().x));
  }
  // Both stars count as standing at the end, so 0.65 plays neither of them and a full bar plays
  // each once.
  bar->UpdateFill(0.65f, true);
  EXPECT_EQ(bar->stars[0].Get()->TimesPlayed(), 0);
  bar->UpdateFill(1.0f, true);
  EXPECT_EQ(bar->stars[0].Get()->TimesPlayed(), 1);
  EXPECT_EQ(bar->stars[1].Get()->TimesPlayed(), 1);
}

}  // namespace
