// The main job in-process: one run of twelve customers over a fresh data folder (one run per
// process: the engine, registries and kit are process-wide), and the refusals before any start.
#include "app/game_main/game_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/storage/test_folder.h"

namespace game_main {
namespace {

nlohmann::json Stored(const std::string& folder, const char* kind) {
  std::ifstream in(folder + "/settings.json");
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  return json.is_object() && json.contains(kind) ? json[kind] : nlohmann::json::object();
}

nlohmann::json StoredInts(const std::string& folder) { return Stored(folder, "ints"); }

TEST(GameRunTest, TwelveCustomersAcrossADayStoreWhatTheyPrint) {
  platform::TestFolder folder;
  GameOptions options;
  options.customers = 12;
  options.seed = 3;
  options.dataDir = folder.Path();
  std::ostringstream out;
  std::ostringstream err;
  const GameRunResult result = RunGame(options, out, err);

  ASSERT_EQ(result.exitCode, 0) << err.str() << out.str();
  ASSERT_EQ(result.customers.size(), 12u) << out.str();
  EXPECT_EQ(result.startLevelNumber, 0);
  EXPECT_EQ(result.startCoins, 0);

  // One line per customer, in level order, with the running balance.
  std::set<int> days;
  int cuts = 0;
  int dayCoins = 0;
  for (std::size_t i = 0; i < result.customers.size(); ++i) {
    const ServedCustomer& c = result.customers[i];
    SCOPED_TRACE("customer " + std::to_string(i));
    EXPECT_EQ(c.levelNumber, static_cast<int>(i));
    EXPECT_FALSE(c.recipe.empty());
    EXPECT_GT(c.coins, 0);
    EXPECT_NE(c.reaction, CustomerReactionType::None);
    EXPECT_GE(c.levelResult, 0.0f);
    EXPECT_LE(c.levelResult, 1.0f);
    // The day's last customer brings the day's coins once more, in the same save; the shop's
    // purchases before this customer change the balance too.
    dayCoins = (i > 0 && result.customers[i - 1].day == c.day ? dayCoins : 0) + c.coins;
    const int shop = c.levelNumber == result.shopLevelNumber ? result.shopCoinsDelta : 0;
    const int extra = c.balance - c.coins - shop - (i > 0 ? result.customers[i - 1].balance : 0);
    const bool lastOfDay =
        i + 1 < result.customers.size() ? result.customers[i + 1].day != c.day : extra != 0;
    EXPECT_EQ(extra, lastOfDay ? dayCoins : 0);
    EXPECT_NE(out.str().find(FormatCustomerLine(c)), std::string::npos);
    // Every stage played is named, in order, with the penalty it applied.
    ASSERT_FALSE(c.stages.empty());
    EXPECT_EQ(c.penalties.size(), c.stages.size());
    for (float penalty : c.penalties) EXPECT_GE(penalty, 0.0f);
    EXPECT_NE(FormatCustomerLine(c).find("  stages "), std::string::npos);
    days.insert(c.day);

    cuts += c.cuts;
  }
  EXPECT_GE(days.size(), 2u) << "the run crosses a day boundary";
  EXPECT_NE(out.str().find(FormatStagesPlayed(result.customers)), std::string::npos);
  // Old levels, customers and screens go: the scene does not grow from customer to customer
  // beyond what the cut pieces of one dish add. The baseline takes in the first customer after
  // the first day result (what the first day result, delivery and shop visit set up once); the
  // day result's reaction icons stay pooled, two objects each, as many as the longest day has.
  std::size_t firstDay = 0;
  for (std::size_t i = 0; i < 4; ++i)
    firstDay = std::max(firstDay, result.customers[i].liveObjects);
  std::map<int, std::size_t> levelsOfDay;
  std::size_t longestDay = 0;
  for (const ServedCustomer& c : result.customers) {
    EXPECT_LE(c.liveObjects, firstDay + 40 + 2 * longestDay) << "level " << c.levelNumber;
    longestDay = std::max(longestDay, ++levelsOfDay[c.day]);
  }
  EXPECT_GE(result.days, 1);
  EXPECT_GT(cuts, 0) << "the autoplay's knife cuts through the touch path";

  // Once it can afford a knife the autoplay visits the shop: a coin pack for a rewarded advert,
  // a knife from the roulette, equipped; the level rebuilt on the way back has that knife.
  EXPECT_EQ(result.startKnife, "1001");
  ASSERT_EQ(result.knivesBought.size(), 1u) << out.str();
  EXPECT_EQ(result.knifeAfterShop, result.knivesBought[0]);
  EXPECT_GE(result.shopLevelNumber, 1);
  EXPECT_NE(out.str().find("shop bought knife "), std::string::npos);
  EXPECT_NE(out.str().find("shop bought 250 coins "), std::string::npos);
  EXPECT_NE(out.str().find("shop equipped knife "), std::string::npos);

  // The stored settings on disk hold exactly what was printed, and the purchase.
  EXPECT_EQ(result.finalLevelNumber, 12);
  const nlohmann::json ints = StoredInts(folder.Path());
  EXPECT_EQ(ints.value(result.knivesBought[0] + "_is_open", 0), 1);
  EXPECT_NE(Stored(folder.Path(), "strings")
                .value("shop_equipped_items_key", "")
                .find("\"itemKey\":\"" + result.knivesBought[0] + "\""),
            std::string::npos);
  EXPECT_EQ(ints.value("current_level_number", -1), result.finalLevelNumber);
  EXPECT_EQ(ints.value("coins_count", -1), result.finalCoins);
  EXPECT_NE(out.str().find("coins 0 -> " + std::to_string(result.finalCoins) +
                           ", stored level number 12"),
            std::string::npos)
      << out.str();
}

TEST(GameRunTest, CustomerLineNamesTheStagesAndTheirPenalties) {
  ServedCustomer c;
  c.recipe = "Fried Egg";
  c.stages = {LevelStageType::CuttingBoardStage, LevelStageType::FryingPanStage,
              LevelStageType::PlateStage};
  c.penalties = {0.1f, 0.25f, 0.0f};
  const std::string line = FormatCustomerLine(c);
  EXPECT_NE(line.find("  stages CuttingBoardStage>FryingPanStage>PlateStage  penalties "
                      "0.10>0.25>0.00"),
            std::string::npos)
      << line;
  ServedCustomer other;
  other.stages = {LevelStageType::PlateStage};
  EXPECT_EQ(FormatStagesPlayed({c, other}),
            "stages played: CuttingBoardStage 1, FryingPanStage 1, PlateStage 2");
  EXPECT_EQ(FormatStagesPlayed({}), "stages played: none");
}

TEST(GameRunTest, AnUnusableDataFolderFailsBeforeTheGameStarts) {
  platform::TestFolder folder;
  const std::string file = folder.Path() + "/plain_file";
  std::ofstream(file) << "x";
  GameOptions options;
  options.dataDir = file + "/data";
  std::ostringstream out;
  std::ostringstream err;
  const GameRunResult result = RunGame(options, out, err);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.customers.empty());
  EXPECT_NE(err.str().find("kitchen_chop: cannot create the data folder"), std::string::npos)
      << err.str();
}

}  // namespace
}  // namespace game_main
