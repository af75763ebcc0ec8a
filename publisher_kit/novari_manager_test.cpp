/*
 * Checks that the manager logs each listed call, forwards it to the kit and keeps its two advert
 * flags right. The fixture stores a configuration, starts the kit and then finds the manager, so a
 * test body begins with start-up under way but not finished. Tests that show an advert must first
 * run frames through WaitForAds. The logging test does not wait, so its advert calls are refused,
 * and it checks only the written line and the recorded event.
 */
#include "publisher_kit/novari_manager.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "publisher_kit/kit_test_support.h"

namespace {

// Both places are "always", so the place rules let their adverts through. The places p1, p2 and p3
// used by the logging test are absent from it.
constexpr const char* ALWAYS = R"({
  "ads_places": [
    {"place": "ad_interstitial_level_complete", "group": "g", "status": "always"},
    {"place": "ad_rewarded_coins_in_shop", "group": "g", "status": "always"}
  ],
  "ads_groups": [{"group": "g"}]
})";

class NovariManagerTest : public KitEngineFixture {
 protected:
  NovariManagerTest() {
    // Must come before init, which puts the stored configuration in force at once.
    WriteCachedConfig(ALWAYS);
    Novari::init(TestConfig());
    _manager = NovariManager::Instance();
  }
  void WaitForAds() {
    ASSERT_TRUE(RunUntil(
        [this] {
          // Start-up and advert loading finish separately, so being initialized does not yet mean
          // that an advert can be shown.
          return Novari::isInitialized() && Ads().IsInterstitialLoaded() &&
                 Ads().IsRewardedLoaded();
        },
        600));
  }
  NovariManager* _manager = nullptr;
};

TEST_F(NovariManagerTest, EveryCallWritesItsLineWhileShowLogsIsSet) {
  ASSERT_NE(_manager, nullptr);
  struct Case {
    std::function<void(NovariManager&)> call;
    const char* line;
    const char* event;  // reaches the kit as this event (nullptr: not an event)
  } cases[] = {
      {[](NovariManager& m) { m.ShowBanner(); }, "-----[Novari]: ShowBanner", nullptr},
      {[](NovariManager& m) { m.HideBanner(); }, "-----[Novari]: HideBanner", nullptr},
      {[](NovariManager& m) { m.ShowInterstitial("p1"); },
       "-----[Novari]: ShowInterstitial  place:p1", nullptr},
      {[](NovariManager& m) { m.IsRewardedAvailable("p2"); },
       "-----[Novari]: IsRewardedAvailable  place:p2  result:False", nullptr},
      {[](NovariManager& m) { m.ShowRewarded("p3", nullptr); },
       "-----[Novari]: ShowRewarded  place:p3", "rewarded_error"},
      {[](NovariManager& m) { m.TrackLevelStarted(4); },
       "-----[Novari]: TrackLevelStarted  level:4", "level_started"},
      {[](NovariManager& m) { m.TrackLevelCompleted(4, 0); },
       "-----[Novari]: TrackLevelCompleted  level:4 score:0", "level_completed"},
      {[](NovariManager& m) { m.TrackLevelFailed(4, 1); },
       "-----[Novari]: TrackLevelFailed  level:4 score:1", "level_failed"},
      {[](NovariManager& m) { m.TrackStageStarted(2); },
       "-----[Novari]: TrackStageStarted  level:2", "level_stage_started"},
      {[](NovariManager& m) { m.TrackStageCompleted(2, 4); },
       "-----[Novari]: TrackStageCompleted  stage:2 level:4", "level_stage_completed"},
      {[](NovariManager& m) { m.TrackStageFailed(2, 4); },
       "-----[Novari]: TrackStageFailed  stage:2 level:4", "level_stage_failed"},
      {[](NovariManager& m) { m.TrackItem("knife"); }, "-----[Novari]: TrackItem  item:knife",
       "item"},
      {[](NovariManager& m) { m.TrackEvent("e0"); }, "-----[Novari]: TrackEvent  eventName:e0",
       "e0"},
      {[](NovariManager& m) { m.TrackEvent("e1", 7); },
       "-----[Novari]: TrackEvent  eventName:e1  eventParam:7", "e1"},
      {[](NovariManager& m) { m.TrackEvent("e2", 7, 8); },
       "-----[Novari]: TrackEvent  eventName:e2  eventParam:7  eventParam2:8", "e2"},
      {[](NovariManager& m) { m.TrackEvent("e3", std::string("x")); },
       "-----[Novari]: TrackEvent  eventName:e3  eventParam:x", "e3"},
      {[](NovariManager& m) { m.ShowRateAppPopup(); }, "-----[Novari]: ShowRateAppPopup", nullptr},
  };
  // The same calls run with logging on and then off. The event is expected in both passes:
  // TrackLevelStarted(4) gives one line and "level_started", then no line and "level_started"
  // again.
  for (bool showLogs : {true, false}) {
    _manager->showLogs = showLogs;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.line);
      // A new capture and an emptied event list for each case keep an earlier call from satisfying
      // this one.
      platform::LogCapture capture;
      Events().Clear();
      c.call(*_manager);
      EXPECT_EQ(capture.Count(platform::LogLevel::kInfo, c.line), showLogs ? 1 : 0);
      if (!showLogs) {
        // Counts the bare prefix, so a manager line with different wording would fail too.
        EXPECT_EQ(capture.Count(platform::LogLevel::kInfo, "-----[Novari]: "), 0);
      }
      if (c.event) {
        EXPECT_TRUE(Events().Has(c.event));
      }
    }
  }
}

// With no callback given, nothing clears the flag when the advert closes. Two seconds are enough
// for the advert to close, as the next test shows by its callback.
TEST_F(NovariManagerTest, InterstitialFlagStaysWithoutACallback) {
  WaitForAds();
  EXPECT_TRUE(_manager->ShowInterstitial("ad_interstitial_level_complete"));
  EXPECT_TRUE(_manager->IsInterstitialActive());
  RunFor(2.0f);
  EXPECT_TRUE(_manager->IsInterstitialActive());
}

TEST_F(NovariManagerTest, InterstitialCallbackClearsTheFlagFirst) {
  WaitForAds();
  // Starts as true, so the false expected below can come only from the reading inside the
  // callback.
  bool activeInCallback = true;
  int calls = 0;
  EXPECT_TRUE(_manager->ShowInterstitial("ad_interstitial_level_complete", [&] {
    // Fixes the order of clearing the flag before calling back. If the callback ran first, this
    // would read true.
    activeInCallback = _manager->IsInterstitialActive();
    ++calls;
  }));
  RunFor(2.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(activeInCallback);
}

TEST_F(NovariManagerTest, RewardedPassesTheWatchedFlagThrough) {
  WaitForAds();
  std::vector<bool> watched;
  _manager->ShowRewarded("ad_rewarded_coins_in_shop", [&](bool w) { watched.push_back(w); });
  EXPECT_TRUE(_manager->IsVideoActive());
  RunFor(2.0f);
  // One element means that the callback ran exactly once, with true for a watched advert.
  EXPECT_EQ(watched, std::vector<bool>{true});
  EXPECT_FALSE(_manager->IsVideoActive());
  _manager->ShowRewarded("", nullptr);  // refused at once; an empty callback is allowed
  // A refused request must not leave the video flag set, since no advert will close later to clear
  // it.
  EXPECT_FALSE(_manager->IsVideoActive());
}

}  // namespace
