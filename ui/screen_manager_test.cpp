/*
 * Checks the screen manager against real screens, tweens and frames built by the UI test support.
 * Screens from MakeScreenTemplate write their hooks into the shared HookLog under a tag such as
 * "a", so a test can compare the exact order across an old and a new screen. Tests clear that log
 * once the setup has run, then step frames to let timelines and next-frame callbacks finish. The
 * other tests cover the fades, the rate-us popup and the shop's coin changes.
 */
#include "ui/screen_manager.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/ui_collect_effect.h"
#include "ui/ui_shared_objects.h"
#include "ui/ui_test_support.h"
#include "ui/ui_value_counter.h"

namespace {

using CustomUI::Screen;
using CustomUI::ScreenType;
using ui_testing::HookLog;
using ui_testing::MakeScreenTemplate;
using ui_testing::MakeUiRoot;

class ScreenManagerTest : public ui_testing::UiFixture {
 protected:
  // Adds a template to the manager's list. With timelines set, showing and hiding need frames to
  // finish; without them both end inside the call.
  void Register(ScreenType type, const std::string& tag, bool timelines) {
    root.screens->screens.push_back(MakeScreenTemplate(type, tag, timelines));
  }
  std::vector<std::string> log;
  ui_testing::UiRoot root = MakeUiRoot();
};

TEST_F(ScreenManagerTest, HookOrderWithAndWithoutTimelines) {
  struct Case {
    bool timelines;
    std::vector<std::string> afterCall;
    std::vector<std::string> afterFrames;
  };
  // Without timelines everything happens in the call and the later frames must add nothing. With
  // them the call stops after ShowStart, and the caller's completion then comes before ShowFinish.
  const Case cases[] = {
      {false,
       {"onShowStart", "a.ShowStart", "a.ShowFinish", "onShowComplete"},
       {"onShowStart", "a.ShowStart", "a.ShowFinish", "onShowComplete"}},
      {true,
       {"onShowStart", "a.ShowStart"},
       {"onShowStart", "a.ShowStart", "onShowComplete", "a.ShowFinish"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timelines ? "with timelines" : "without timelines");
    HookLog().clear();
    // The manager takes the first template of a type, so the template of the first case would be
    // used again in the second if it stayed in the list.
    root.screens->screens.clear();
    platform::TemplateRegistry::Clear();
    Register(ScreenType::CustomerScreen, "a", c.timelines);
    root.screens->ShowScreen(
        ScreenType::CustomerScreen, [](Screen*) { HookLog().push_back("onShowStart"); },
        [](Screen*) { HookLog().push_back("onShowComplete"); });
    EXPECT_EQ(HookLog(), c.afterCall);
    RunFrames(3);
    EXPECT_EQ(HookLog(), c.afterFrames);
    // Leave no screen for the next case.
    platform::DestroyImmediate(&root.screens->ActualScreen()->GetGameObject());
  }
}

TEST_F(ScreenManagerTest, ChangeHidesOldAndMakesNewEvenForSameType) {
  Register(ScreenType::CustomerScreen, "a", true);
  Register(ScreenType::GameScreen, "b", true);
  int completes = 0;
  root.screens->ShowScreen(ScreenType::CustomerScreen, nullptr, [&](Screen*) { ++completes; });
  RunFrames(2);
  Screen* first = root.screens->ActualScreen();
  ASSERT_NE(first, nullptr);
  // The first show has written its own hooks by now; the log should hold the change alone.
  HookLog().clear();
  root.screens->ShowScreen(ScreenType::GameScreen, nullptr, [&](Screen*) { ++completes; });
  EXPECT_EQ(root.screens->ActualScreen(), first);  // hiding still plays
  RunFrames(3);
  Screen* second = root.screens->ActualScreen();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->CurrentScreenType(), ScreenType::GameScreen);
  // The old screen's HideFinish runs after the new one has started to show.
  const std::vector<std::string> expected = {"a.HideStart", "b.ShowStart", "a.HideFinish",
                                             "b.ShowFinish"};
  EXPECT_EQ(HookLog(), expected);
  // One completion for each of the two shows: hiding the first screen must not report its show a
  // second time.
  EXPECT_EQ(completes, 2);
  // Asking for the type already on screen must still replace it. The handle turns empty when the
  // old instance is destroyed, which tells a new instance from a kept one.
  platform::Handle<Screen> kept(second);
  root.screens->ShowScreen(ScreenType::GameScreen);
  RunFrames(3);
  EXPECT_FALSE(kept);
  ASSERT_NE(root.screens->ActualScreen(), nullptr);
  EXPECT_EQ(root.screens->ActualScreen()->CurrentScreenType(), ScreenType::GameScreen);
}

TEST_F(ScreenManagerTest, MissingTemplateClearsWrapperAndNextShowStillWorks) {
  Register(ScreenType::CustomerScreen, "a", false);
  root.screens->ShowScreen(ScreenType::CustomerScreen);
  platform::Handle<Screen> old(root.screens->ActualScreen());
  // The capture starts after the successful show, so the message it finds comes from the missing
  // template.
  platform::LogCapture capture;
  root.screens->ShowScreen(ScreenType::DayResult);
  // The template has no timelines, so the old screen is hidden and destroyed within the call and
  // these checks need no frame.
  EXPECT_FALSE(old);
  EXPECT_EQ(root.screens->ActualScreen(), nullptr);
  EXPECT_EQ(root.screens->CurrentWrapper(), nullptr);
  EXPECT_TRUE(capture.Contains("no template"));
  RunFrames(1);
  HookLog().clear();
  root.screens->ShowScreen(ScreenType::CustomerScreen);
  // No hide of the destroyed screen.
  const std::vector<std::string> expected = {"a.ShowStart", "a.ShowFinish"};
  EXPECT_EQ(HookLog(), expected);
  EXPECT_NE(root.screens->ActualScreen(), nullptr);
}

TEST_F(ScreenManagerTest, FadeCallbackRunsTheFrameAfterTheCoverEnds) {
  bool faded = false;
  root.screens->PlayFadeIn([&] { faded = true; });
  bool endedWithoutCallback = false;
  // Steps one frame at a time to catch the frame in which the tween reaches its end while the
  // callback has not yet run. The limit of 60 frames makes a callback that never comes fail the
  // test instead of hanging it.
  for (int i = 0; i < 60 && !faded; ++i) {
    const bool endedBefore = root.fadeIn->CurrentState() == MTweens::MTweenState::EndState;
    RunFrames(1);
    if (root.fadeIn->CurrentState() == MTweens::MTweenState::EndState && !endedBefore && !faded) {
      endedWithoutCallback = true;
    }
  }
  EXPECT_TRUE(faded);
  EXPECT_TRUE(endedWithoutCallback);
}

TEST_F(ScreenManagerTest, FadeCallbackNeverRunsAfterManagerIsGone) {
  bool faded = false;
  root.screens->PlayFadeOut([&] { faded = true; });
  // The manager goes right after the fade starts, before a frame has run. The 60 frames that
  // follow are as many as the fade test above allows for a callback to arrive.
  platform::Destroy(&root.screens->GetGameObject());
  RunFrames(60);
  EXPECT_FALSE(faded);
}

// Keeps the close callback instead of opening anything, so the test decides when the popup closes.
class FakeRateUs : public platform::Component, public IRateUsPopup {
  PLATFORM_COMPONENT(FakeRateUs)

 public:
  FakeRateUs() = default;
  FakeRateUs(const FakeRateUs&) = default;
  void OpenPopup(std::function<void()> onClose) override { close = std::move(onClose); }
  std::function<void()> close;
};

TEST_F(ScreenManagerTest, RateUsIsActiveOnlyWhileOpen) {
  platform::GameObject* host = platform::GameObject::Create("host");
  // The host stays inactive while it is put together, which holds back OnCreate until rateUsPopup
  // is set. Otherwise OnCreate would find no popup to switch off and the first check below would
  // fail.
  host->SetActive(false);
  auto* sm = host->AddComponent<CustomUI::ScreenManager>();
  platform::GameObject* popupObject = platform::GameObject::Create("rate", &host->GetTransform());
  auto* popup = popupObject->AddComponent<FakeRateUs>();
  sm->rateUsPopup = popup;
  host->SetActive(true);
  EXPECT_FALSE(popupObject->ActiveSelf());
  int closed = 0;
  sm->ShowRateUs([&] { ++closed; });
  EXPECT_TRUE(popupObject->ActiveSelf());
  ASSERT_TRUE(popup->close);
  popup->close();
  EXPECT_FALSE(popupObject->ActiveSelf());
  EXPECT_EQ(closed, 1);
}

TEST_F(ScreenManagerTest, RateUsWithoutPopupGoesOnAtOnce) {
  int closed = 0;
  root.screens->ShowRateUs([&] { ++closed; });
  // No frame runs in between, so the callback must have been called inside ShowRateUs.
  EXPECT_EQ(closed, 1);
}

}  // namespace

namespace {

TEST_F(ScreenManagerTest, PresentsTheShopsCoinChanges) {
  platform::GameObject* shared =
      platform::GameObject::Create("shared", &root.screens->GetTransform());
  auto* counter = shared->AddComponent<UIValueCounter>();
  counter->valueLabel = shared->AddComponent<platform::Text>();
  counter->valueImage = shared->AddComponent<platform::Image>();
  auto* holder = shared->AddComponent<UISharedObjects>();
  holder->valueCounter = counter;
  root.screens->uiSharedObjects = holder;
  auto* effect = shared->AddComponent<UICollectEffect>();
  effect->counter = counter;
  root.screens->coinsCollectEffect = effect;
  RunFrames(1);
  // The calls go through the shop's presenter, which also proves that the manager registered
  // itself in OnCreate.
  ICoinsPresenter& presenter = ShopServices::CoinsPresenter();
  presenter.CountCoins(100, 70, 0.3f);
  // Half a second is longer than the 0.3 s count, so the counter must have settled on its target.
  RunFor(0.5f);
  EXPECT_EQ(counter->ShownValue(), 70);
  presenter.CollectCoins(2, 10);
  RunFor(3.0f);
  // The value is the whole gain and not the worth of one coin: two coins with a value of 10 take
  // the counter from 70 to 80, not to 90.
  EXPECT_EQ(counter->ShownValue(), 80);
  // Destroying at once runs OnRemove before the next line, so the shop no longer points to this
  // manager. The last call has no check of its own; it just has to return.
  platform::DestroyImmediate(&root.screens->GetGameObject());
  // The shop falls back to no animation once the manager is gone.
  ShopServices::CoinsPresenter().CountCoins(1, 2, 0.1f);
}

}  // namespace
