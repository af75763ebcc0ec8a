/*
 * Drives the design tool in-process, with command words passed as a vector, and checks the exit
 * status, the captured log and the JSON files left on disk. The fixture builds a temporary
 * directory holding a small manager file and empty asset folders; a test adds its assets, calls
 * Run and reads the files back. Judging by the files shows both that a good run was written and
 * that a failed one left the manager alone.
 */
#include "shop/tools/shop_design_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log/log.h"
#include "shop/shop_json.h"

namespace {

namespace fs = std::filesystem;
using shop_json::Json;

class ShopDesignToolTest : public ::testing::Test {
 protected:
  // The directory carries the running test's name, so tests of this fixture do not share files.
  // Removing it first clears what an aborted earlier run left behind.
  ShopDesignToolTest() {
    root = fs::temp_directory_path() /
           ("shop_design_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root / "items");
    fs::create_directories(root / "costs");
    Write("manager.json", R"({"shopInfo":{"data":[{"type":0,"costsGroups":[
        {"groupKey":"Steel","buttonsGroupType":0,"costsKeys":["5"],"itemsKeys":["12"]}]}]}})");
  }
  ~ShopDesignToolTest() override { fs::remove_all(root); }

  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // tool opens the file.
    std::ofstream(root / name) << text;
  }
  Json Read(const std::string& name) {
    std::ifstream in(root / name);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a missing or malformed file yields a discarded value instead of
    // throwing.
    return Json::parse(text.str(), nullptr, false);
  }
  // Clears the two streams so that each run's output is judged alone. The log capture is not
  // cleared, so several runs in one test need distinct messages to look for.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunShopDesignTool(args, out, err);
  }
  std::string Path(const std::string& name) { return (root / name).string(); }

  fs::path root;
  std::ostringstream out;
  std::ostringstream err;
  platform::LogCapture log;
};

TEST_F(ShopDesignToolTest, CollectGivesNewIdsAndSerializesTheRemoteForms) {
  Write("items/a.json", R"({"kind":"KnifeShopItem","contentKey":"12","isDefault":true})");
  Write("items/b.json", R"({"kind":"KnifeShopItem","contentKey":"","shopItemName":"New"})");
  Write("costs/c.json", R"({"kind":"CoinsCostValue","costKey":"5","coinsValue":100})");
  ASSERT_EQ(Run({"--seed", "7", Path("manager.json"), "collect-items", Path("items"),
                 "collect-costs", Path("costs"), "serialize-shop-info", "serialize-cost-values"}),
            0)
      << err.str();
  // A blank key is logged as an error, yet the run still succeeds: it is answered with a new id,
  // unlike the "abc" below, which fails the run.
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "Cannot parse ID []"), 1);
  const Json manager = Read("manager.json");
  ASSERT_EQ(manager["shopItems"].size(), 2u);
  const std::string newKey = manager["shopItems"][1]["contentKey"];
  EXPECT_FALSE(newKey.empty());
  EXPECT_NE(newKey, "12");
  EXPECT_EQ(std::stoi(newKey) >= 0 && std::stoi(newKey) < 10000000, true);
  // The new id goes back into the item's own asset file; untouched assets stay as they are.
  EXPECT_EQ(Read("items/b.json")["contentKey"], newKey);
  EXPECT_EQ(Read("items/b.json")["shopItemName"], "New");
  EXPECT_EQ(
      manager["shopInfoSerializedString"],
      R"({"data":[{"type":0,"costsGroups":[{"groupKey":"Steel","buttonsGroupType":0,"costsKeys":["5"],"itemsKeys":["12"]}]}]})");
  // The price is nested as strings twice: the coinsValue object is a string inside the object with
  // costKey, which is itself a string inside the data entry. Each level escapes the quotes again,
  // hence the triple backslashes.
  EXPECT_EQ(
      manager["costValuesSerializedString"],
      R"({"data":[{"costId":"5","serializedData":"{\"costKey\":\"5\",\"serializedData\":\"{\\\"coinsValue\\\":100}\"}"}]})");
}

TEST_F(ShopDesignToolTest, DeserializeAppliesTheStrings) {
  // The strings disagree with the lists on purpose: the price is 100 in costValues and 40 in its
  // string, so reading 40 back proves the string was applied. The nested form omits costKey, which
  // leaves costId "5" to name the price.
  Write("manager.json", R"({
    "shopItems":[{"kind":"KnifeShopItem","contentKey":"12","isDefault":true}],
    "costValues":[{"kind":"CoinsCostValue","costKey":"5","coinsValue":100}],
    "shopInfoSerializedString":"{\"data\":[{\"type\":0,\"costsGroups\":[{\"groupKey\":\"X\",\"costsKeys\":[\"5\"],\"itemsKeys\":[\"12\"]}]}]}",
    "costValuesSerializedString":"{\"data\":[{\"costId\":\"5\",\"serializedData\":\"{\\\"serializedData\\\":\\\"{\\\\\\\"coinsValue\\\\\\\":40}\\\"}\"}]}"})");
  ASSERT_EQ(Run({Path("manager.json"), "deserialize-shop-info", "deserialize-cost-values"}), 0)
      << err.str();
  const Json manager = Read("manager.json");
  EXPECT_EQ(manager["shopInfo"]["data"][0]["costsGroups"][0]["groupKey"], "X");
  EXPECT_EQ(manager["costValues"][0]["coinsValue"], 40);
}

TEST_F(ShopDesignToolTest, BadKeysFailAndWriteNothing) {
  Write("items/a.json", R"({"kind":"KnifeShopItem","contentKey":"abc"})");
  // The blank key would earn a new id on its own. The bad key beside it fails the whole run, so
  // this asset must stay blank too.
  Write("items/b.json", R"({"kind":"KnifeShopItem","contentKey":""})");
  const std::string before = Read("manager.json").dump();
  EXPECT_EQ(Run({Path("manager.json"), "collect-items", Path("items")}), 1);
  EXPECT_TRUE(log.Contains("Cannot parse ID [abc]"));
  EXPECT_EQ(Read("manager.json").dump(), before);
  EXPECT_EQ(Read("items/b.json")["contentKey"], "");

  Write("items/b.json", R"({"kind":"KnifeShopItem","contentKey":"12"})");
  // Both item keys now parse and "12" exists, but the group still asks for price "5". An item with
  // that key does not stand in for a price.
  Write("items/a.json", R"({"kind":"KnifeShopItem","contentKey":"5"})");
  EXPECT_EQ(Run({Path("manager.json"), "collect-items", Path("items")}), 1);  // no price "5"
  EXPECT_TRUE(log.Contains("names no price [5]"));
  EXPECT_EQ(Read("manager.json").dump(), before);

  Write("items/a.json", R"({"kind":"KnifeShopItem","contentKey":"3"})");
  // A duplicate key is reported with the same message as an unreadable one.
  Write("items/c.json", R"({"kind":"KnifeShopItem","contentKey":"3"})");
  EXPECT_EQ(Run({Path("manager.json"), "collect-items", Path("items")}), 1);
  EXPECT_TRUE(log.Contains("Cannot parse ID [3]"));
}

TEST_F(ShopDesignToolTest, UsageAndFileErrors) {
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({Path("manager.json")}), 2);
  EXPECT_EQ(Run({Path("manager.json"), "frobnicate"}), 2);
  // A command without its folder argument is a usage error (2), whereas a folder that does not
  // exist, further down, is a file error (1).
  EXPECT_EQ(Run({Path("manager.json"), "collect-items"}), 2);
  EXPECT_EQ(Run({"--seed", "x", Path("manager.json"), "serialize-shop-info"}), 2);
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.str().find("Usage"), std::string::npos);
  EXPECT_EQ(Run({Path("missing.json"), "serialize-shop-info"}), 1);
  Write("broken.json", "{");
  EXPECT_EQ(Run({Path("broken.json"), "serialize-shop-info"}), 1);
  EXPECT_EQ(Run({Path("manager.json"), "collect-items", Path("nowhere")}), 1);
  // This is valid JSON but an array, so it fails as an asset rather than as a parse.
  Write("items/bad.json", "[1]");
  EXPECT_EQ(Run({Path("manager.json"), "collect-items", Path("items")}), 1);
}

}  // namespace
