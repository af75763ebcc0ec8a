/*
 * Runs the rules against a fixed configuration with made-up times, so nothing waits on a clock.
 * Skipped asks a counted question, and the sink gathers each event as "event:place". Expected
 * times sit on the edges of the windows, where an off-by-one would show.
 */
#include "publisher_kit/ads_rules.h"

#include <gtest/gtest.h>

#include "publisher_kit/kit_test_support.h"
#include "publisher_kit/storage.h"

namespace {

// The places cover each status, an unknown one and a group that is not listed. The groups set only
// the fields their tests need.
constexpr const char* CONFIG = R"({
  "ads_places": [
    {"place": "p_off", "group": "g", "status": "off"},
    {"place": "p_always", "group": "g", "status": "always"},
    {"place": "p_odd", "group": "g", "status": "sometimes"},
    {"place": "p_lost", "group": "missing", "status": "skip"},
    {"place": "p_skip", "group": "g", "status": "skip"},
    {"place": "p_period", "group": "period", "status": "skip"},
    {"place": "p_force", "group": "force", "status": "skip"}
  ],
  "ads_groups": [
    {"group": "g", "skip_after_start": 10, "skip_after_interstitial": 30,
     "skip_after_rewarded": 20},
    {"group": "period", "skip_period_duration": 60, "skip_period_limit": 2},
    {"group": "force", "skip_after_start": 10, "skip_after_interstitial": 1000,
     "force_impression_every": 3}
  ]
})";

class AdsRulesTest : public KitFilesFixture {
 protected:
  // The sink uses _events, which is constructed after _rules, so no event may be sent while the
  // members are being built. CONFIG has to parse, as the result is dereferenced at once.
  AdsRulesTest()
      : _config(*RemoteConfig::Parse(CONFIG)),
        _rules([this](const std::string& event, const std::string& place) {
          _events.push_back(event + ":" + place);
        }) {
    _rules.SetAdsStartTime(START);
  }

  bool Skipped(const std::string& place, int64_t now) {
    return _rules.IsSkipped(&_config, place, now, Storage::instance());
  }

  static constexpr int64_t START = 1'700'000'000;
  RemoteConfig _config;
  NovariAdsRules _rules;
  std::vector<std::string> _events;
};

TEST_F(AdsRulesTest, PlaceStatusDecides) {
  struct Case {
    const char* place;
    bool skipped;
    const char* event;  // nullptr: none
  } cases[] = {
      {"p_off", true, "ads_off"},
      {"p_always", false, nullptr},
      {"p_odd", true, nullptr},
      {"p_lost", true, "ads_group_not_found"},
      {"p_unknown", true, "ads_place_not_found"},
      {"p_skip", false, nullptr},
  };
  // START + 100 is past the 10 s start window and no advert has been shown, so p_skip passes. Each
  // place is asked once, so the filter on repeated events hides nothing.
  for (const Case& c : cases) {
    _events.clear();
    EXPECT_EQ(Skipped(c.place, START + 100), c.skipped) << c.place;
    if (c.event) {
      EXPECT_EQ(_events, std::vector<std::string>{std::string(c.event) + ":" + c.place});
    } else {
      EXPECT_TRUE(_events.empty()) << c.place;
    }
  }
}

TEST_F(AdsRulesTest, NothingSkippedBeforeRemoteRequestEnds) {
  EXPECT_FALSE(_rules.IsSkipped(nullptr, "p_off", START, Storage::instance()));
  EXPECT_TRUE(_events.empty());
}

TEST_F(AdsRulesTest, SkipWindowsAfterStartInterstitialAndRewarded) {
  EXPECT_TRUE(Skipped("p_skip", START + 10));  // at most skip_after_start
  EXPECT_FALSE(Skipped("p_skip", START + 11));

  _rules.SetLastInterstitialTime(START + 100);
  EXPECT_TRUE(Skipped("p_skip", START + 130));
  EXPECT_FALSE(Skipped("p_skip", START + 131));

  _rules.SetLastRewardedTime(START + 200);
  // The interstitial is 120 s old by now, beyond its 30 s window, so only the rewarded one can
  // cause this skip.
  EXPECT_TRUE(Skipped("p_skip", START + 220));
  EXPECT_FALSE(Skipped("p_skip", START + 221));
  EXPECT_EQ(_events.front(), "ads_skip_start:p_skip");
}

TEST_F(AdsRulesTest, PeriodLimitsImpressionsUntilThePeriodEnds) {
  const int64_t t = START + 100;
  EXPECT_FALSE(Skipped("p_period", t));
  // Opens a period that ends at t + 60 with one impression; the second call below reaches the
  // limit of 2.
  _rules.OnShown(_config, "p_period", t, Storage::instance());
  EXPECT_FALSE(Skipped("p_period", t + 1));
  _rules.OnShown(_config, "p_period", t + 1, Storage::instance());
  EXPECT_TRUE(Skipped("p_period", t + 2));
  EXPECT_EQ(_events.back(), "ads_skip_period:p_period");
  EXPECT_TRUE(Skipped("p_period", t + 60));  // the period ends at t + 60
  EXPECT_FALSE(Skipped("p_period", t + 61));
  // Asking after the end does not clear the stored count; only the next OnShown would restart it
  // at 1.
  EXPECT_EQ(Storage::instance().adsGroupPeriodImpressions()["period"], 2);
}

// The group forces every third request, but a request less than 2 s after the one before is not
// counted.
TEST_F(AdsRulesTest, ForcedImpressionAtEveryThirdCountedRequest) {
  _rules.SetLastInterstitialTime(START + 50);  // would skip for 1000 s
  int64_t t = START + 100;
  EXPECT_TRUE(Skipped("p_force", t));       // count 1
  EXPECT_TRUE(Skipped("p_force", t + 1));   // less than 2 s later: not counted
  EXPECT_TRUE(Skipped("p_force", t + 3));   // count 2
  EXPECT_FALSE(Skipped("p_force", t + 5));  // count 3: forced
  EXPECT_EQ(_events.back(), "ads_force_impression:p_force");
  // Resets the count to 0, so the three requests below count 1, 2 and 3. The interstitial time is
  // left alone and would still skip them all.
  _rules.OnShown(_config, "p_force", t + 5, Storage::instance());
  EXPECT_TRUE(Skipped("p_force", t + 8));
  EXPECT_TRUE(Skipped("p_force", t + 11));
  EXPECT_FALSE(Skipped("p_force", t + 14));
  // The skip-after-start window still comes first.
  EXPECT_TRUE(Skipped("p_force", START + 5));
}

TEST_F(AdsRulesTest, AQuietQuestionCountsNoRequestAndSendsNoEvent) {
  _rules.SetLastInterstitialTime(START + 50);
  const int64_t t = START + 100;
  EXPECT_TRUE(Skipped("p_force", t));      // count 1
  EXPECT_TRUE(Skipped("p_force", t + 3));  // count 2
  _events.clear();
  // A button polling every few seconds: the answer the next request would get, no count.
  for (int64_t at = t + 5; at < t + 60; at += 3) {
    EXPECT_FALSE(_rules.IsSkipped(&_config, "p_force", at, Storage::instance(), false));
    EXPECT_TRUE(_rules.IsSkipped(&_config, "p_off", at, Storage::instance(), false));
  }
  EXPECT_TRUE(_events.empty());
  EXPECT_FALSE(Skipped("p_force", t + 60));  // still the third counted request: forced
}

TEST_F(AdsRulesTest, RepeatedPlaceEventIsRecordedOnce) {
  Skipped("p_off", START + 100);
  Skipped("p_off", START + 101);
  _rules.PlaceEvent("p_off", "interstitial_tag");
  // The tag replaced ads_off as the place's last event, so the same skip is reported again.
  Skipped("p_off", START + 102);
  EXPECT_EQ(_events,
            (std::vector<std::string>{"ads_off:p_off", "interstitial_tag:p_off", "ads_off:p_off"}));
}

}  // namespace
