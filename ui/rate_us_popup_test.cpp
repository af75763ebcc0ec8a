/*
 * Checks the popup's timing, star order, store page and close callback by raising button clicks
 * and advancing time. The fixture builds a RateUsPopupNew with five stars and runs one frame
 * before a test starts. Tests then read timeline states to see what has begun, and closed counts
 * the callbacks over the openings of one test.
 */
#include "ui/rate_us_popup.h"

#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "ui/ui_test_support.h"

namespace {

using MTweens::MTweenState;
using ui_testing::MakeTimeline;

class RateUsPopupTest : public ui_testing::UiFixture {
 protected:
  // buttonsDelay keeps its default of 4.0, so with the 0.5 s popup delay the buttons are due 4.5 s
  // after an opening.
  RateUsPopupTest() {
    platform::GameObject* o = platform::GameObject::Create("RateUs");
    popup = o->AddComponent<RateUsPopupNew>();
    popup->customPopupDelay = 0.5f;
    popup->starsDelay = 0.2f;
    popup->showAnimation = MakeTimeline(*o, "show", 0.1f);
    popup->buttonsShowAnimation = MakeTimeline(*o, "buttons", 0.1f);
    for (int i = 0; i < 5; ++i) {
      popup->starButtons.emplace_back(platform::GameObject::Create("star", &o->GetTransform())
                                          ->AddComponent<platform::Button>());
      popup->starOnAnimations.emplace_back(MakeTimeline(*o, "on", 0.05f));
    }
    popup->rateButton =
        platform::GameObject::Create("rate", &o->GetTransform())->AddComponent<platform::Button>();
    popup->closeButton =
        platform::GameObject::Create("close", &o->GetTransform())->AddComponent<platform::Button>();
    platform::Device::Get().SetApplicationIdentifier("com.example.kitchen");
    // This frame lets OnFirstFrame bind the buttons; without it the raised clicks would reach no
    // listener.
    RunFrames(1);
  }
  // A finished timeline counts as well, because the short ones are often over by the time they are
  // checked.
  bool Started(MTweens::MTweenAnimation* a) {
    return a->CurrentState() == MTweenState::PlayedForward ||
           a->CurrentState() == MTweenState::EndState;
  }
  bool ShowStarted() { return Started(popup->showAnimation.Get()); }
  bool ButtonsStarted() { return Started(popup->buttonsShowAnimation.Get()); }
  int LitStars() {
    int n = 0;
    for (auto& s : popup->starOnAnimations) n += Started(s.Get()) ? 1 : 0;
    return n;
  }

  RateUsPopupNew* popup = nullptr;
  int closed = 0;
};

// The checks fall at 0.45 and 0.55 s around the show at 0.5, then at 4.4 and 4.5 s around the
// buttons. The second pass proves that closing and reopening put the timelines back.
TEST_F(RateUsPopupTest, ShowsAfterItsDelayAndItsButtonsFourSecondsLaterOnEveryOpening) {
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    popup->OpenPopup([this] { ++closed; });
    RunFor(0.45f);
    EXPECT_FALSE(ShowStarted());
    RunFor(0.1f);
    EXPECT_TRUE(ShowStarted());
    RunFor(3.85f);
    EXPECT_FALSE(ButtonsStarted());
    EXPECT_FALSE(popup->IsButtonsShown());
    RunFor(0.1f);
    EXPECT_TRUE(popup->IsButtonsShown());
    popup->closeButton->OnClick.Raise();
  }
  EXPECT_EQ(closed, 2);
}

// The press comes at 1.0 s, long before the buttons' own 4.5 s. Stars start 0, 0.2 and 0.4 s after
// it, so the checks at 0, 0.22 and 0.42 s find one, two and three.
TEST_F(RateUsPopupTest, AThirdStarLightsThreeStarsInTurnAndBringsTheButtonsAtOnce) {
  popup->OpenPopup([this] { ++closed; });
  RunFor(1.0f);
  popup->starButtons[2]->OnClick.Raise();
  EXPECT_TRUE(popup->IsButtonsShown());
  EXPECT_TRUE(ButtonsStarted());
  EXPECT_EQ(LitStars(), 1);
  RunFor(0.22f);
  EXPECT_EQ(LitStars(), 2);
  RunFor(0.2f);
  EXPECT_EQ(LitStars(), 3);
  popup->starButtons[4]->OnClick.Raise();  // a second choice does nothing
  RunFor(1.0f);
  EXPECT_EQ(LitStars(), 3);
}

// The first press uses up the callback, so the next two do nothing until the popup is opened
// again.
TEST_F(RateUsPopupTest, RateOpensTheStorePageOnceAndCloseDoesNot) {
  popup->OpenPopup([this] { ++closed; });
  RunFor(1.0f);
  popup->rateButton->OnClick.Raise();
  popup->rateButton->OnClick.Raise();
  popup->closeButton->OnClick.Raise();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(platform::Device::Get().OpenedUrls(),
            std::vector<std::string>{"market://details?id=com.example.kitchen"});
  popup->OpenPopup([this] { ++closed; });
  popup->closeButton->OnClick.Raise();
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(platform::Device::Get().OpenedUrls().size(), 1u);
}

TEST_F(RateUsPopupTest, ClosingOrOpeningAgainCancelsTheLastOpeningsTimers) {
  popup->OpenPopup([this] { ++closed; });
  RunFor(0.2f);
  popup->OpenPopup([this] { ++closed; });  // the first opening's buttons timer must not fire
  // The first opening's timer would fire 4.3 s after the second opening and the right one at 4.5
  // s, so a check at 4.4 s tells them apart.
  RunFor(4.4f);
  EXPECT_FALSE(popup->IsButtonsShown()) << "4.5 s count from the second opening";
  popup->closeButton->OnClick.Raise();
  // Rewound so that a start by a leftover timer would show in the state.
  popup->buttonsShowAnimation->SetBeginState();
  RunFor(5.0f);
  EXPECT_FALSE(ButtonsStarted()) << "closed: no timer left";
}

}  // namespace
