/*
 * Drives the static kit interface through start-up, remote configuration, adverts, the banner, the
 * rating flag and events, with test bridges in place of the native side. The advert tests store a
 * configuration, start the kit, wait until adverts are loaded, and then compare the return value,
 * the callbacks and the recorded events. The configuration has to be stored before init, which is
 * when it takes effect. Results are checked both before any frame has run and after RunFor has
 * moved the time on, which separates immediate callbacks from later ones.
 */
#include "publisher_kit/novari.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "publisher_kit/kit_test_support.h"
#include "publisher_kit/remote_config_manager.h"
#include "publisher_kit/storage.h"

namespace {

// Gives one place that is switched off and two that are let through, while "nowhere" in the tests
// is absent altogether. The level 8 differs from the default 5, so a test can tell which
// configuration is in force.
constexpr const char* RULES_CONFIG = R"({
  "ads_places": [
    {"place": "ad_interstitial_level_complete", "group": "g", "status": "always"},
    {"place": "ad_rewarded_coins_in_shop", "group": "g", "status": "always"},
    {"place": "off_place", "group": "g", "status": "off"}
  ],
  "ads_groups": [{"group": "g"}],
  "game_settings": {"rateUsPopupLevel": 8}
})";

class NovariTest : public KitEngineFixture {
 protected:
  // Starts the kit and runs until it is done and its advert layer has loaded.
  void StartAndLoadAds() {
    Novari::init(TestConfig());
    ASSERT_TRUE(RunUntil([] { return Novari::isInitialized(); }, 600));
    // Adverts may still be loading when start-up is done, hence the second wait.
    ASSERT_TRUE(
        RunUntil([this] { return Ads().IsInterstitialLoaded() && Ads().IsRewardedLoaded(); }, 600));
  }
};

TEST_F(NovariTest, StartUpProgressStepsEveryTenthOfASecond) {
  EXPECT_EQ(Novari::initializedProgress(), 0.0f);
  Novari::init(TestConfig());
  // Holds the progress right after init, then one entry for each change. The matching time of 0 is
  // only a filler that keeps both lists in step.
  std::vector<float> seen{Novari::initializedProgress()};
  std::vector<double> at{0};
  for (int frame = 0; frame < 120 && !Novari::isInitialized(); ++frame) {
    RunFrames(1);
    // Checked after the frame and before the loop condition, so the final step to 1.0 is still
    // recorded.
    if (Novari::initializedProgress() != seen.back()) {
      seen.push_back(Novari::initializedProgress());
      at.push_back(platform::Time::TimeSinceStart());
    }
  }
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  // Guards the indexing below. The times compared are those of 0.5 and 1.0, two steps of a tenth
  // of a second apart. The first step is left out.
  ASSERT_EQ(at.size(), 4u);
  EXPECT_NEAR(at[3] - at[1], 0.2, 0.02);  // two ticks after the (absent) remote request ended
  EXPECT_NE(platform::GameObject::Find(Novari::OBJECT_NAME), nullptr);
}

TEST_F(NovariTest, MissingAdvertisingIdentifierHoldsTheStartUpForTwoSecondsOnly) {
  // The identifier request is never answered, so only the time limit can move start-up on. It
  // still waits at 1.9 seconds, then finishes within the next 60 frames with an empty idfa.
  Core().deliverAdvertisingId = false;
  Novari::init(TestConfig());
  RunFor(1.9f);
  EXPECT_EQ(Novari::initState(), Novari::InitState::Platform);
  ASSERT_TRUE(RunUntil([] { return Novari::isInitialized(); }, 60));
  EXPECT_EQ(Novari::runtimeInfo().idfa, "");
}

TEST_F(NovariTest, SecondInitLogsAndChangesNothing) {
  Novari::init(TestConfig());
  RunFrames(10);
  // No frame runs between the two readings of the state, so a difference could come only from the
  // second init.
  const Novari::InitState state = Novari::initState();
  platform::LogCapture capture;
  Novari::init(TestConfig());
  EXPECT_TRUE(capture.Contains("Novari init was started earlier."));
  EXPECT_EQ(Novari::initState(), state);
}

TEST_F(NovariTest, RemoteRequestGivesUpAfterFiveSeconds) {
  // The held answer carries 9 while the default is 5, so the last check shows whether it was
  // applied.
  TestHttpServer server(200, R"({"game_settings": {"rateUsPopupLevel": 9}})");
  server.Hold();
  UseConfigService(server.BaseAddress());
  // The time-out counts wall time; here the wall clock follows the game's frames.
  RemoteConfigManager::SetClockForTests([] { return platform::Time::UnscaledTimeSinceStart(); });
  // A guard object, because a failed ASSERT leaves the test early and the replaced clock must not
  // reach later tests.
  struct ClockReset {
    ~ClockReset() { RemoteConfigManager::SetClockForTests(nullptr); }
  } clockReset;
  Novari::init(TestConfig());
  // Timing begins at the remote request, so the earlier start-up steps do not count.
  ASSERT_TRUE(RunUntil([] { return Novari::initState() == Novari::InitState::RemoteConfig; }));
  const double requestStart = platform::Time::TimeSinceStart();
  ASSERT_TRUE(RunUntil([] { return Novari::isInitialized(); }, 1200));
  const double done = platform::Time::TimeSinceStart() - requestStart;
  EXPECT_GT(done, 5.0);
  // Five seconds of waiting and two steps of 0.1 make 5.2, which leaves 0.15 for frame rounding.
  EXPECT_LT(done, 5.35);
  server.Release();
  RunFor(0.5f);
  EXPECT_EQ(Novari::gameConfig().rateUsPopupLevel, 5);  // the late answer is ignored
}

TEST_F(NovariTest, ShowInterstitialCases) {
  WriteCachedConfig(RULES_CONFIG);
  struct Case {
    const char* name;
    std::function<void(NovariTest&)> setUp;
    std::string place;
    bool result;
    int callbacksAtOnce;
    // The total by the end, not an addition to callbacksAtOnce. The ad-free case has 1 and 1,
    // which is a single call.
    int callbacksLater;
    const char* event;
  };
  // Among the refusals only the ad-free one runs the callback, so a caller that gets false cannot
  // rely on it to continue. That case stands last, so premium cannot affect the others.
  const Case cases[] = {
      {"shown", nullptr, "ad_interstitial_level_complete", true, 0, 1, "interstitial_tag"},
      {"empty place", nullptr, "", false, 0, 0, "interstitial_error"},
      {"skipped", nullptr, "off_place", false, 0, 0, "ads_off"},
      {"unknown place", nullptr, "nowhere", false, 0, 0, "ads_place_not_found"},
      {"nothing loaded", [](NovariTest& t) { t.Ads().SetNoFill(true); },
       "ad_interstitial_level_complete", false, 0, 0, "interstitial_not_loaded"},
      {"ad-free player", [](NovariTest&) { Novari::enablePremium(); },
       "ad_interstitial_level_complete", false, 1, 1, nullptr},
  };
  StartAndLoadAds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartAds();
    if (c.setUp) c.setUp(*this);
    int calls = 0;
    // Cleared after the set-up, so only events of the call under test and its advert count.
    Events().Clear();
    EXPECT_EQ(Novari::showInterstitial(c.place, [&calls] { ++calls; }), c.result);
    // No frame has run yet, so this counts only callbacks made inside the call.
    EXPECT_EQ(calls, c.callbacksAtOnce);
    RunFor(3.0f);
    EXPECT_EQ(calls, c.callbacksLater);
    // A null event means that the case checks none, not that none was recorded.
    if (c.event) {
      EXPECT_TRUE(Events().Has(c.event));
    }
    if (c.result) {
      EXPECT_TRUE(Events().Has("interstitial_close"));
    }
  }
}

TEST_F(NovariTest, SecondInterstitialWhileOneIsOnScreenIsRefusedAndRecordsNothing) {
  WriteCachedConfig(RULES_CONFIG);
  StartAndLoadAds();
  int first = 0;
  int second = 0;
  ASSERT_TRUE(Novari::showInterstitial("ad_interstitial_level_complete", [&first] { ++first; }));
  // The layer loads another while the first is on screen; it still shows one at a time.
  Ads().LoadInterstitial();
  // The second advert has to be loaded. Otherwise the refusal below could be put down to having
  // nothing to show.
  ASSERT_TRUE(RunUntil([this] { return Ads().IsInterstitialLoaded(); }, 60));
  ASSERT_EQ(Ads().Showing(), "i");
  // Removes the first advert's "interstitial_tag", which would otherwise be mistaken for one from
  // the refused call.
  Events().Clear();
  EXPECT_FALSE(Novari::showInterstitial("ad_interstitial_level_complete", [&second] { ++second; }));
  EXPECT_FALSE(Events().Has("interstitial_tag"));
  RunFor(3.0f);
  EXPECT_EQ(first, 1);  // the first advert's callback is kept
  EXPECT_EQ(second, 0);
  EXPECT_EQ(Events().Count("interstitial_close"), 1);
}

TEST_F(NovariTest, InterstitialRefusedWhileTheAdvertLayerStarts) {
  Novari::init(TestConfig());
  int calls = 0;
  // No frame has run since init, so the advert layer is not ready. The count stays 0 three seconds
  // later, which shows that a refused request is not queued.
  EXPECT_FALSE(Novari::showInterstitial("ad_interstitial_level_complete", [&calls] { ++calls; }));
  RunFor(3.0f);
  EXPECT_EQ(calls, 0);
}

TEST_F(NovariTest, ShowRewardedCases) {
  WriteCachedConfig(RULES_CONFIG);
  // Unlike an interstitial, each refused rewarded advert here answers at once with false. As the
  // second list is the total, {false} in both means one call, while "watched" goes from {} to
  // {true}.
  struct Case {
    const char* name;
    std::function<void(NovariTest&)> setUp;
    std::string place;
    std::vector<bool> atOnce;  // callback arguments before showRewarded returns
    std::vector<bool> later;   // all arguments after the advert had time to close
    const char* event;
  };
  const Case cases[] = {
      {"watched", nullptr, "ad_rewarded_coins_in_shop", {}, {true}, "rewarded_close"},
      {"closed before the reward",
       [](NovariTest& t) { t.Ads().Settings().grantReward = false; },
       "ad_rewarded_coins_in_shop",
       {},
       {false},
       "rewarded_close"},
      {"empty place", nullptr, "", {false}, {false}, "rewarded_error"},
      {"skipped", nullptr, "off_place", {false}, {false}, "ads_off"},
      {"nothing loaded",
       [](NovariTest& t) { t.Ads().SetNoFill(true); },
       "ad_rewarded_coins_in_shop",
       {false},
       {false},
       "rewarded_error"},
  };
  StartAndLoadAds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartAds();
    if (c.setUp) c.setUp(*this);
    std::vector<bool> args;
    Events().Clear();
    Novari::showRewarded(c.place, [&args](bool watched) { args.push_back(watched); });
    EXPECT_EQ(args, c.atOnce);
    RunFor(3.0f);
    EXPECT_EQ(args, c.later);
    EXPECT_TRUE(Events().Has(c.event));
  }
}

TEST_F(NovariTest, RewardedAvailability) {
  WriteCachedConfig(RULES_CONFIG);
  // Asking before init is allowed and gives false.
  EXPECT_FALSE(Novari::isRewardedAvailable("ad_rewarded_coins_in_shop"));
  StartAndLoadAds();
  EXPECT_TRUE(Novari::isRewardedAvailable("ad_rewarded_coins_in_shop"));
  EXPECT_FALSE(Novari::isRewardedAvailable("off_place"));
  // Works without a frame: the advert that was loaded a moment ago no longer counts as available.
  Ads().SetNoFill(true);
  Events().Clear();
  EXPECT_FALSE(Novari::isRewardedAvailable("ad_rewarded_coins_in_shop"));
  // The availability question itself records this event, so asking is not free of side effects.
  EXPECT_TRUE(Events().Has("rewarded_not_loaded"));
}

TEST_F(NovariTest, BannerWaitsForTenSecondsAndTheAdvertLayer) {
  Novari::init(TestConfig());
  // Stops just short of ten seconds of engine time. The advert layer has started by now, so only
  // the time holds the banner back, and the next 0.2 seconds pass the mark.
  RunUntil([] { return platform::Time::TimeSinceStart() >= 9.9; }, 1000);
  EXPECT_TRUE(Ads().IsStarted());
  EXPECT_FALSE(Ads().IsBannerShowing());
  RunFor(0.2f);
  EXPECT_TRUE(Ads().IsBannerShowing());
  Novari::hideBanner();
  EXPECT_FALSE(Ads().IsBannerShowing());
  Novari::showBanner();
  EXPECT_TRUE(Ads().IsBannerShowing());
}

TEST_F(NovariTest, BannerWaitsForAnAdvertLayerThatStartsLate) {
  // Set before init, and later than the ten-second mark. At 11 seconds the time has passed but the
  // layer has not started; at 12.5 both conditions hold and the banner appears without another
  // call.
  Ads().Settings().startSeconds = 12.0f;
  Novari::init(TestConfig());
  RunFor(11.0f);
  EXPECT_FALSE(Ads().IsStarted());
  EXPECT_FALSE(Ads().IsBannerShowing());
  RunFor(1.5f);
  EXPECT_TRUE(Ads().IsBannerShowing());
}

TEST_F(NovariTest, ShownAdvertsReachTheImpressionLog) {
  WriteCachedConfig(R"({
    "ads_places": [{"place": "ad_interstitial_level_complete", "group": "g", "status": "always"},
                   {"place": "ad_rewarded_coins_in_shop", "group": "g", "status": "always"}],
    "ads_groups": [{"group": "g"}],
    "ads_settings": {"ping_events": "imp_d1_1,imp_d1_3"}})");
  StartAndLoadAds();
  // Each advert shown adds one entry to the impression log, two by the end. The first records
  // "imp_d1_1" before any frame runs, and the second does not repeat it.
  ASSERT_TRUE(Novari::showInterstitial("ad_interstitial_level_complete", nullptr));
  EXPECT_EQ(Events().Count("imp_d1_1"), 1);
  RunFor(2.0f);
  Novari::showRewarded("ad_rewarded_coins_in_shop", nullptr);
  RunFor(2.0f);
  EXPECT_EQ(Events().Count("imp_d1_1"), 1);
  EXPECT_EQ(Events().Count("imp_d1_3"), 1);
  EXPECT_EQ(ImpressionLogManager::Instance().Data().Data.size(), 2u);
}

TEST_F(NovariTest, RemoteSettingKeepsTheBannerOff) {
  WriteCachedConfig(R"({"ads_settings": {"banner_disabled": 1}})");
  Novari::init(TestConfig());
  RunFor(11.0f);
  // By 11 seconds the banner would have appeared by itself. The setting also overrules this direct
  // request.
  Novari::showBanner();
  EXPECT_FALSE(Ads().IsBannerShowing());
}

TEST_F(NovariTest, RateAppFlagIsGrantedOncePerInstallation) {
  // Needs no init. The first call uses up the stored flag, and showRateAppPopup at the end is
  // refused by it too, so the two calls share one grant.
  EXPECT_TRUE(Novari::showCustomRateAppPopup());
  EXPECT_FALSE(Novari::showCustomRateAppPopup());
  Storage::ResetInstance();  // a new run reads the stored flag
  EXPECT_FALSE(Novari::showCustomRateAppPopup());
  EXPECT_FALSE(Novari::showRateAppPopup());
}

TEST_F(NovariTest, CachedConfigurationIsInForceFromInit) {
  WriteCachedConfig(RULES_CONFIG);
  EXPECT_EQ(Novari::gameConfig().rateUsPopupLevel, 5);  // defaults before init
  Novari::init(TestConfig());
  // Already 8 with no frame run, so init itself applies the stored configuration.
  EXPECT_EQ(Novari::gameConfig().rateUsPopupLevel, 8);
}

TEST_F(NovariTest, EventsLeaveOutIdentifiers) {
  Novari::init(TestConfig());
  RunUntil([] { return Novari::isInitialized(); }, 600);
  Novari::trackLevelStarted(3);
  // Level time is measured between the started and completed events, so these two seconds become
  // "seconds": 2.
  RunFor(2.0f);
  Novari::trackLevelCompleted(3, 0);
  const std::string idfv = Novari::runtimeInfo().idfv;
  // A search for an empty string matches any text, so the loop below would fail without a real
  // idfv.
  ASSERT_FALSE(idfv.empty());
  EXPECT_TRUE(Events().Has("app_start"));
  const RecordingEvents::Entry* completed = Events().Last("level_completed");
  ASSERT_NE(completed, nullptr);
  EXPECT_EQ(completed->params.value("level", 0), 3);
  // The fallback of -1 makes a missing field fail instead of passing for a real duration.
  EXPECT_EQ(completed->params.value("seconds", -1), 2);
  // Searches the whole parameter text of each recorded event, so an idfv nested at any depth is
  // found.
  for (const RecordingEvents::Entry& entry : Events().entries)
    EXPECT_EQ(entry.params.dump().find(idfv), std::string::npos) << entry.name;
}

}  // namespace
