/*
 * Checks the rating look-up, its fall-backs, the coins a recipe pays for a rating, and the loading
 * of the table. Tests that need a full table share one unsorted set of rows, so they also depend
 * on the look-up doing its own sorting. The log is captured where the presence or absence of an
 * error is part of the result.
 */
#include "game/level_result_settings.h"

#include <gtest/gtest.h>

#include "game/model/recipe.h"
#include "platform/log/log.h"

namespace {

using Reaction = CustomerReactionType;

LevelResultSettings Table() {
  // Deliberately out of order: the look-up sorts by threshold, ties keep list order.
  LevelResultSettings settings;
  // Two rows share the threshold 0.6. The later one, with no reaction and x9, must never be
  // picked; an unstable order would show up as None instead of Sad.
  settings.resultInfos = {{1.0f, Reaction::VeryHappy, 1.0f},
                          {0.3f, Reaction::VerySad, 0.1f},
                          {0.8f, Reaction::Happy, 0.5f},
                          {0.6f, Reaction::Sad, 0.333f},
                          {0.6f, Reaction::None, 9.0f}};
  return settings;
}

TEST(LevelResultSettingsTest, ResultInfoTable) {
  const LevelResultSettings settings = Table();
  platform::LogCapture log;
  const struct {
    float result;
    Reaction reaction;
  } cases[] = {
      {0.0f, Reaction::VerySad},   {0.3f, Reaction::VerySad},   {0.31f, Reaction::Sad},
      {0.6f, Reaction::Sad},       {0.7f, Reaction::Happy},     {0.8f, Reaction::Happy},
      {1.0f, Reaction::VeryHappy}, {1.5f, Reaction::VeryHappy},
  };
  // The cases sit on and just past the thresholds: 0.3 still belongs to the first row, 0.31 moves
  // on to the 0.6 rows, and 1.5 lies beyond the table.
  for (const auto& c : cases) {
    EXPECT_EQ(settings.GetResultInfo(c.result).customerReactionType, c.reaction) << c.result;
  }
  // Even the result above every threshold counts as ordinary input and logs nothing.
  EXPECT_EQ(log.Count(platform::LogLevel::kError), 0);
}

TEST(LevelResultSettingsTest, AboveEveryThresholdUsesTheHighestRow) {
  LevelResultSettings settings;
  // The highest row is listed first, so falling back to the last row in list order would wrongly
  // give Sad.
  settings.resultInfos = {{0.9f, Reaction::Happy, 0.5f}, {0.2f, Reaction::Sad, 0.1f}};
  const LevelResultSettings::ResultInfo info = settings.GetResultInfo(1.0f);
  EXPECT_EQ(info.customerReactionType, Reaction::Happy);
  EXPECT_FLOAT_EQ(info.coinsRewardMultiplier, 0.5f);
}

TEST(LevelResultSettingsTest, AnEmptyTableGivesNoReactionAndFullCoinsWithAnError) {
  LevelResultSettings settings;
  platform::LogCapture log;
  const LevelResultSettings::ResultInfo info = settings.GetResultInfo(0.5f);
  EXPECT_EQ(info.customerReactionType, Reaction::None);
  EXPECT_FLOAT_EQ(info.coinsRewardMultiplier, 1.0f);
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "rating table is empty"), 1);
}

TEST(LevelResultSettingsTest, CoinsAreTheCeilingOfMultiplierTimesReward) {
  const LevelResultSettings settings = Table();
  Recipe recipe;
  recipe.defaultCoinsReward = 300;
  const struct {
    float result;
    // A result of 0.5 falls in the 0.6 row: 0.333 * 300 = 99.9, rounded up to 100.
    int coins;
  } cases[] = {{0.8f, 150}, {0.5f, 100}, {0.1f, 30}, {0.95f, 300}};
  for (const auto& c : cases) {
    const LevelResultSettings::ResultInfo info = settings.GetResultInfo(c.result);
    Reaction reaction = Reaction::None;
    // Starts at a value no case expects, so a GetResult that left it unwritten would fail.
    int coins = -1;
    recipe.GetResult(info.customerReactionType, info.coinsRewardMultiplier, reaction, coins);
    EXPECT_EQ(coins, c.coins) << c.result;
    EXPECT_EQ(reaction, info.customerReactionType);
  }
}

TEST(LevelResultSettingsTest, ReadsItsDesignData) {
  LevelResultSettings settings;
  platform::LogCapture log;
  EXPECT_TRUE(settings.FromJson(nlohmann::json::parse(
      R"({"resultInfos":[{"maxLevelResult":0.5,"customerReactionType":3},7,
                         {"maxLevelResult":1,"customerReactionType":1,"coinsRewardMultiplier":2}],
          "levelResultFault":{"min":-0.1,"max":0.05}})")));
  // The bare 7 between the two objects is dropped, which makes the third entry row 1.
  ASSERT_EQ(settings.resultInfos.size(), 2u);
  EXPECT_EQ(settings.resultInfos[0].customerReactionType, Reaction::Sad);
  // The first row gives no multiplier and so gets the default.
  EXPECT_FLOAT_EQ(settings.resultInfos[0].coinsRewardMultiplier, 1.0f);
  EXPECT_FLOAT_EQ(settings.resultInfos[1].coinsRewardMultiplier, 2.0f);
  EXPECT_FLOAT_EQ(settings.levelResultFault.min, -0.1f);
  EXPECT_FLOAT_EQ(settings.levelResultFault.max, 0.05f);
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "row skipped"), 1);
  EXPECT_FALSE(settings.FromJson(nlohmann::json::parse("[]")));
}

}  // namespace
