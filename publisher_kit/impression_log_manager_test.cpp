/*
 * Drives the impression log through its public calls, on a real file in a temporary folder. The
 * clock, the list of wanted milestones and the event sink are hooks bound to fixture members, so a
 * test sets _now and _ping, restarts the manager, adds impressions and then looks at _sent, at the
 * generated names or at the stored file. The manager is a single instance, so each simulated run
 * has to set the hooks again.
 */
#include "publisher_kit/impression_log_manager.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "publisher_kit/kit_test_support.h"

namespace {

constexpr int64_t START = 1'700'000'000;

class ImpressionLogTest : public KitFilesFixture {
 protected:
  // The base fixture's folder has already reset the manager, so the hooks land on a fresh
  // instance.
  ImpressionLogTest() { Hook(); }

  void Hook() {
    ImpressionLogManager::Instance().SetHooks(
        {[this] { return _now; }, [this] { return _ping; },
         [this](const std::string& name) { _sent.push_back(name); }});
  }
  // A new run of the app: the manager reads its file again.
  void Restart() {
    // The reset drops the hooks too. They must be back before Init, which stamps a new log with
    // _now.
    ImpressionLogManager::ResetInstance();
    Hook();
    ImpressionLogManager::Instance().Init();
  }
  void Impression(const char* type, int cpm) {
    // A negative CPM is passed as text that does not parse, which leaves the record at -1. The
    // zeros are placeholders that SaveNewImpression overwrites.
    ImpressionLogManager::Instance().SaveNewImpression(
        {type, 0, 0}, cpm < 0 ? "not json" : "{\"cpm\": " + std::to_string(cpm) + "}");
  }

  int64_t _now = START;
  std::string _ping;
  std::vector<std::string> _sent;
};

// The first case sums to a CPM of only 300, so it has no LTV name. The second sums to 2100, which
// gives two, and its last impression at 86401 s is just into day 2.
TEST_F(ImpressionLogTest, StatesCountImpressionsByDayAndCpm) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> impressions;  // type, CPM
    int64_t lastAfter;                                     // seconds after the first start
    std::vector<std::string> states;
  } cases[] = {
      {"two interstitials and a rewarded on day 1",
       {{"i", 100}, {"i", 100}, {"r", 100}},
       3600,
       {"imp_d1_1", "imp_d1_2", "imp_d1_3", "imp_d1_4"}},
      {"cpm sum reaches two thousand",
       {{"i", 1500}, {"i", 600}},
       86401,
       {"imp_d2_1", "imp_d2_2", "ltv_d2_1", "ltv_d2_2"}},
      {"unknown cpm counts as nothing",
       {{"i", -1}, {"i", 1000}},
       10,
       {"imp_d1_1", "imp_d1_2", "ltv_d1_1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _folder.WriteFile(ImpressionLogManager::FILE_NAME, "");
    // The file must be gone so that Init stamps START anew and no impressions carry over from the
    // previous case.
    std::filesystem::remove(_folder.Path(ImpressionLogManager::FILE_NAME));
    _now = START;
    Restart();
    for (size_t i = 0; i < c.impressions.size(); ++i) {
      // Only the latest impression decides the day, so just the last one gets the case's time.
      _now = i + 1 == c.impressions.size() ? START + c.lastAfter : START + 1;
      Impression(c.impressions[i].first, c.impressions[i].second);
    }
    EXPECT_EQ(ImpressionLogManager::Instance().GenerateStates(), c.states);
  }
}

TEST_F(ImpressionLogTest, MilestonesAreSentOnceAlsoAcrossARestart) {
  // The space after the first comma checks that names are trimmed.
  _ping = "imp_d1_1, imp_d1_3,ltv_d1_1";
  Restart();
  _now = START + 60;
  Impression("i", 10);
  EXPECT_EQ(_sent, std::vector<std::string>{"imp_d1_1"});
  // The reward lifts the count from 1 to 3. That also reaches imp_d1_2, which is not in _ping and
  // so is not sent.
  Impression("r", 10);
  EXPECT_EQ(_sent, (std::vector<std::string>{"imp_d1_1", "imp_d1_3"}));
  Restart();
  // The count is now 4 and the names for 1 and 3 are generated again. The sent list read from the
  // file holds them back.
  Impression("i", 10);
  EXPECT_EQ(_sent, (std::vector<std::string>{"imp_d1_1", "imp_d1_3"}));
  ImpressionData stored;
  ASSERT_TRUE(ImpressionData::FromJson(_folder.ReadFile(ImpressionLogManager::FILE_NAME), stored));
  EXPECT_EQ(stored.FirstStartTimestamp, START);
  EXPECT_EQ(stored.Data.size(), 3u);
  EXPECT_EQ(stored.AnalyzedEvents, (std::vector<std::string>{"imp_d1_1", "imp_d1_3"}));
}

TEST_F(ImpressionLogTest, NoPingEventsSendsNothing) {
  Restart();
  platform::LogCapture capture;
  Impression("i", 10);
  EXPECT_TRUE(_sent.empty());
  EXPECT_TRUE(capture.Contains("ImpressionLogManager. Server events not found"));
}

TEST_F(ImpressionLogTest, DamagedLogStartsFromDefaultsWithAWarning) {
  // JSON cut off in the middle of an array, as a damaged file might be.
  _folder.WriteFile(ImpressionLogManager::FILE_NAME, "{\"Data\": [");
  platform::LogCapture capture;
  Restart();
  EXPECT_EQ(capture.Count(platform::LogLevel::kWarning, "ReadAllImpressions error: "), 1);
  EXPECT_TRUE(ImpressionLogManager::Instance().Data().Data.empty());
  _now = START + 10;
  Impression("i", 0);
  ImpressionData stored;
  ASSERT_TRUE(ImpressionData::FromJson(_folder.ReadFile(ImpressionLogManager::FILE_NAME), stored));
  EXPECT_EQ(stored.Data.size(), 1u);
  // Init stamped START when it replaced the damaged log, so an impression 10 s later is on day 1.
  // A CPM of 0 adds no LTV name.
  EXPECT_EQ(ImpressionLogManager::Instance().GenerateStates(),
            std::vector<std::string>{"imp_d1_1"});  // first start taken as first impression - 1
}

}  // namespace

namespace {

TEST_F(ImpressionLogTest, HugeStoredValuesGiveBoundedMilestonesWithoutOverflow) {
  // 50 impressions of the largest CPM, and timestamps at both ends of 64 bits.
  std::string data;
  for (int i = 0; i < 50; ++i) {
    // The two extremes alternate, so the span between first and last is the largest that 64 bits
    // can hold.
    const int64_t stamp = i % 2 == 0 ? INT64_MIN : INT64_MAX;
    data += std::string(i ? "," : "") + R"({"Type":"r","Timestamp":)" + std::to_string(stamp) +
            R"(,"CPM":2147483647})";
  }
  _folder.WriteFile(ImpressionLogManager::FILE_NAME,
                    R"({"FirstStartTimestamp":0,"Data":[)" + data + R"(],"AnalyzedEvents":[]})");
  Restart();
  ASSERT_EQ(ImpressionLogManager::Instance().Data().Data.size(), 50u);
  const std::vector<std::string> states = ImpressionLogManager::Instance().GenerateStates();
  // 50 rewards count 100. The CPM sum of 107374182350 would give over a hundred million LTV steps
  // and is cut to the maximum.
  EXPECT_EQ(states.size(), 100u + ImpressionLogManager::MAX_MILESTONES);
  // The span is 2^64 - 1 seconds, which is 213503982334601 full days and a remainder, rounded up
  // to ...602.
  EXPECT_EQ(states.front(), "imp_d213503982334602_1");
  EXPECT_EQ(states.back(),
            "ltv_d213503982334602_" + std::to_string(ImpressionLogManager::MAX_MILESTONES));
}

}  // namespace
