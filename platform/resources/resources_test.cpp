/*
 * Checks resource lookup against real files in a test folder, and the asset store's type checks.
 * Both keep global state, so the fixture resets it around the tests.
 */
#include "platform/resources/resources.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/resources/asset_store.h"
#include "platform/storage/test_folder.h"
#include "platform/storage/text_file.h"

namespace platform {
namespace {

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    Resources::ResetForTests();
    // The override outranks the environment variable and the default folder, so lookups see just
    // the files a test writes.
    Resources::SetAssetsFolder(_folder.Path());
  }
  void TearDown() override {
    Resources::ResetForTests();
    AssetStore::ResetForTests();
  }
  TestFolder _folder;
};

TEST_F(ResourcesTest, FilesComeFirstThenEmbeddedDefaults) {
  ASSERT_TRUE(WriteTextFileAtomic(_folder.File("recipes.json"), "{\"from\":\"file\"}"));
  ASSERT_TRUE(WriteTextFileAtomic(_folder.File("notes.txt"), "plain text"));
  // "recipes" exists both as a file and embedded, so the result shows which source wins; "shop" is
  // embedded only.
  ASSERT_TRUE(Resources::RegisterEmbedded("recipes", "{\"from\":\"embedded\"}"));
  ASSERT_TRUE(Resources::RegisterEmbedded("shop", "{\"from\":\"embedded\"}"));
  struct Case {
    const char* name;
    std::optional<std::string> text;
  };
  const Case cases[] = {{"recipes", "{\"from\":\"file\"}"},
                        {"notes", "plain text"},
                        {"shop", "{\"from\":\"embedded\"}"},
                        {"missing", std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(Resources::LoadText(c.name), c.text) << c.name;
    // Exists must agree with LoadText for each source and for the missing name.
    EXPECT_EQ(Resources::Exists(c.name), c.text.has_value()) << c.name;
  }
  EXPECT_EQ((*Resources::LoadJson("shop"))["from"], "embedded");
}

TEST_F(ResourcesTest, HostileNamesAndBadJsonAreRefused) {
  ASSERT_TRUE(WriteTextFileAtomic(_folder.File("broken.json"), "{oops"));
  LogCapture capture;
  for (const char* name : {"../settings", "a/b", "", "..", "/etc/passwd"}) {
    EXPECT_FALSE(Resources::LoadText(name).has_value()) << name;
  }
  EXPECT_FALSE(Resources::RegisterEmbedded("x/y", "text"));
  // Five refused lookups and one refused registration make 6 errors.
  EXPECT_EQ(capture.Count(LogLevel::kError, "refused"), 6);
  EXPECT_FALSE(Resources::LoadJson("broken").has_value());
  EXPECT_TRUE(capture.Contains("resource \"broken\": invalid JSON"));
}

TEST_F(ResourcesTest, AssetsFolderSearchOrder) {
  // Clears the override from SetUp; otherwise the variable would never be consulted.
  Resources::SetAssetsFolder("");
  ::setenv("KITCHEN_ASSETS_DIR", "/tmp/kc-assets", 1);
  EXPECT_EQ(Resources::AssetsFolder(), "/tmp/kc-assets");
  ::unsetenv("KITCHEN_ASSETS_DIR");
  const std::string folder = Resources::AssetsFolder();
  // Both possible defaults, the source tree's folder and "./data", end in these five characters.
  EXPECT_EQ(folder.substr(folder.size() - 5), "/data");
}

struct Table {
  int rows = 0;
};
struct Other {};

TEST_F(ResourcesTest, AssetStoreChecksTypes) {
  AssetStore::Register("table", std::make_shared<Table>(Table{3}));
  ASSERT_NE(AssetStore::Find<Table>("table"), nullptr);
  EXPECT_EQ(AssetStore::Find<Table>("table")->rows, 3);
  LogCapture capture;
  // The key exists but under another type, which gives null and the single logged error.
  EXPECT_EQ(AssetStore::Find<Other>("table"), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::kError), 1);
  EXPECT_EQ(AssetStore::Find<Table>("absent"), nullptr);
  // The type is spelled out because it cannot be deduced from nullptr; registering null removes
  // the key.
  AssetStore::Register<Table>("table", nullptr);
  EXPECT_FALSE(AssetStore::Contains("table"));
}

}  // namespace
}  // namespace platform
