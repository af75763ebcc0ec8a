/*
 * Runs the tool in process on files in the fixture's test folder, then reads those files back to
 * see what was saved. Each test writes its own manager record, calls Run with a command list, and
 * checks the exit status. Together they cover successful commands, the rewriting of recipe files,
 * and failures that must leave the manager text unchanged.
 */
#include "game/tools/recipe_design_tool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/storage/json.h"
#include "platform/storage/test_folder.h"
#include "platform/storage/text_file.h"

namespace {

// Soup has a key and Pie has none, so collect meets both a key to check and an id to hand out. The
// cycle day names 5 twice, so a dropped duplicate would show in the serialized string.
constexpr const char* MANAGER = R"({
  "recipes": [{"recipeKey": "5", "recipeName": "Soup"}, {"recipeKey": "", "recipeName": "Pie"}],
  "recipeSets": [{"recipes": ["5"]}],
  "cycleRecipeSets": [{"recipes": ["5", "5"]}]
})";

class RecipeDesignToolTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return _folder.Path() + "/" + name; }
  std::string WriteManager(const std::string& text) {
    const std::string path = Path("RecipeManager.json");
    EXPECT_TRUE(platform::WriteTextFileAtomic(path, text));
    return path;
  }
  // A file that cannot be read is parsed as JSON null, which avoids dereferencing an empty
  // optional.
  platform::Json Read(const std::string& path) const {
    return platform::Json::parse(platform::ReadTextFile(path).value_or("null"));
  }
  int Run(const std::vector<std::string>& args) {
    // The streams belong to the fixture and outlive one run; clearing them keeps the output checks
    // to the latest run.
    _out.str("");
    _err.str("");
    return RunRecipeDesignTool(args, _out, _err);
  }

  platform::TestFolder _folder;
  std::ostringstream _out;
  std::ostringstream _err;
};

}  // namespace

TEST_F(RecipeDesignToolTest, CollectMagicAndSerializeWriteTheManagerBack) {
  const std::string path = WriteManager(MANAGER);
  ASSERT_EQ(Run({path, "collect", "magic", "serialize"}), 0) << _err.str();
  const platform::Json written = Read(path);
  // The new id cannot be known beforehand, so the test asks only that Pie received one.
  const std::string pieKey = written["recipes"][1]["recipeKey"];
  EXPECT_FALSE(pieKey.empty());
  EXPECT_EQ(written["recipeDaysSets"][0]["recipes"], platform::Json::parse(R"(["5"])"));
  EXPECT_EQ(
      written["serializedString"],
      R"({"recipeDaysSets":[{"recipeKeys":["5"]}],"cycleRecipeDaysSets":[{"recipeKeys":["5","5"]}]})");
  // This second run loads the file saved by the first, so it also shows that the days survive the
  // trip through disk.
  ASSERT_EQ(Run({path, "print-days"}), 0);
  EXPECT_NE(_out.str().find("cycleRecipeDaysSets"), std::string::npos);
}

TEST_F(RecipeDesignToolTest, DeserializeReadsTheKeyFormDays) {
  platform::Json manager = platform::Json::parse(MANAGER);
  // "nope" matches no recipe in the table, and the saved day is expected to hold 5 alone.
  manager["serializedString"] = R"({"recipeDaysSets":[{"recipeKeys":["5","nope"]}]})";
  const std::string path = WriteManager(manager.dump());
  ASSERT_EQ(Run({path, "deserialize"}), 0) << _err.str();
  EXPECT_EQ(Read(path)["recipeDaysSets"], platform::Json::parse(R"([{"recipes":["5"]}])"));
}

TEST_F(RecipeDesignToolTest, CollectDirGivesNewIdsAndWritesThemIntoTheirFiles) {
  const std::string path = WriteManager(MANAGER);
  ASSERT_TRUE(platform::EnsureFolder(Path("recipes")));
  ASSERT_TRUE(platform::WriteTextFileAtomic(Path("recipes/a.json"),
                                            R"({"recipeKey":"5","recipeName":"Soup v2"})"));
  // This record has no recipeKey at all, and must be given an id as an empty key would be.
  ASSERT_TRUE(platform::WriteTextFileAtomic(Path("recipes/b.json"), R"({"recipeName":"Tart"})"));
  ASSERT_EQ(Run({path, "collect-dir", Path("recipes")}), 0) << _err.str();
  const std::string tartKey = Read(Path("recipes/b.json"))["recipeKey"];
  EXPECT_FALSE(tartKey.empty());
  const platform::Json written = Read(path);
  ASSERT_EQ(written["recipes"].size(), 2u);
  EXPECT_EQ(written["recipes"][0]["recipeName"], "Soup v2");
  // The manager and b.json are written separately, so the test checks that both carry the same id.
  EXPECT_EQ(written["recipes"][1]["recipeKey"], tartKey);
  // The days still name recipe 5, now the loaded one.
  EXPECT_EQ(written["recipeSets"][0]["recipes"], platform::Json::parse(R"(["5"])"));
}

TEST_F(RecipeDesignToolTest, FailuresWriteNothing) {
  platform::Json manager = platform::Json::parse(MANAGER);
  manager["recipes"][1]["recipeKey"] = "5";  // taken twice
  manager["serializedString"] = "{broken";
  const std::string text = manager.dump();
  const std::string path = WriteManager(text);
  // In these three runs magic comes first and changes the manager in memory, so the unchanged file
  // below shows that no partial result is saved.
  EXPECT_EQ(Run({path, "magic", "collect"}), 1);
  EXPECT_EQ(Run({path, "magic", "deserialize"}), 1);
  EXPECT_EQ(Run({path, "magic", "explode"}), 2);
  EXPECT_EQ(Run({path, "collect-dir"}), 2);
  EXPECT_EQ(Run({path}), 2);
  EXPECT_EQ(platform::ReadTextFile(path), text);
  EXPECT_EQ(Run({Path("missing.json"), "magic"}), 1);
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(_out.str().find("Usage"), std::string::npos);
}
