#include "platform/storage/settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/log/log.h"
#include "platform/storage/test_folder.h"
#include "platform/storage/text_file.h"

namespace platform {
namespace {

class SettingsStoreTest : public testing::Test {
 protected:
  void TearDown() override { Settings::ResetForTests(); }

  int FileCount() const {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(_folder.Path())) {
      ++n;
    }
    return n;
  }

  TestFolder _folder;
};

TEST_F(SettingsStoreTest, SaveLoadRoundTrip) {
  SettingsStore store(_folder.Path());
  store.Load();
  store.SetInt("coins_count", 250);
  store.SetInt("negative", -7);
  store.SetFloat("volume", 0.1f);
  store.SetString("day_progress_data", "{\"levelResultDatas\":[]}\n\"quoted\" ü");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(FileCount(), 1);  // no temporary file left

  SettingsStore reloaded(_folder.Path());
  reloaded.Load();
  EXPECT_EQ(reloaded.GetInt("coins_count"), 250);
  EXPECT_EQ(reloaded.GetInt("negative"), -7);
  EXPECT_EQ(reloaded.GetFloat("volume"), 0.1f);
  EXPECT_EQ(reloaded.GetString("day_progress_data"), "{\"levelResultDatas\":[]}\n\"quoted\" ü");
}

TEST_F(SettingsStoreTest, KindsAreKeptApart) {
  SettingsStore store(_folder.Path());
  store.SetInt("k", 3);
  EXPECT_EQ(store.GetFloat("k", 9.5f), 9.5f);
  EXPECT_EQ(store.GetString("k", "d"), "d");
  store.SetFloat("k", 2.5f);  // replaces the int
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_EQ(store.GetFloat("k"), 2.5f);
  EXPECT_EQ(store.GetInt("absent", 42), 42);
  EXPECT_TRUE(store.HasKey("k"));
  store.DeleteKey("k");
  EXPECT_FALSE(store.HasKey("k"));
  store.SetString("a", "x");
  store.SetInt("b", 1);
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("a") || store.HasKey("b"));
}

TEST_F(SettingsStoreTest, NonFiniteFloatIsRefused) {
  SettingsStore store(_folder.Path());
  store.SetFloat("f", 1.5f);
  LogCapture capture;
  store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("f", std::numeric_limits<float>::infinity());
  EXPECT_EQ(capture.Count(LogLevel::kError, "not a finite number"), 2);
  EXPECT_EQ(store.GetFloat("f"), 1.5f);
}

TEST_F(SettingsStoreTest, MissingFileIsEmptyStore) {
  LogCapture capture;
  SettingsStore store(_folder.Path() + "/not/yet");
  store.Load();
  EXPECT_FALSE(store.HasKey("anything"));
  EXPECT_EQ(capture.Count(LogLevel::kError), 0);
  store.SetInt("x", 1);
  EXPECT_TRUE(store.Save());  // folder created on demand
  EXPECT_TRUE(FileExists(store.FilePath()));
}

TEST_F(SettingsStoreTest, DamagedFileIsKeptAsideAndStoreStartsEmpty) {
  const std::string damaged[] = {
      "{not json",
      "[1, 2, 3]",
      R"({"ints": {"coins_count": "many"}})",
      R"({"ints": {"coins_count": 1.5}})",
      R"({"ints": {"coins_count": 99999999999}})",
      R"({"floats": {"volume": true}})",
      R"({"strings": {"name": 3}})",
      R"({"ints": [1]})",
      "",
  };
  for (const std::string& text : damaged) {
    TestFolder folder;
    const std::string path = folder.File(SettingsStore::FILE_NAME);
    ASSERT_TRUE(WriteTextFileAtomic(path, text));
    LogCapture capture;
    SettingsStore store(folder.Path());
    store.SetInt("stale", 1);
    store.Load();
    EXPECT_FALSE(store.HasKey("stale")) << text;
    EXPECT_FALSE(store.HasKey("coins_count")) << text;
    EXPECT_GE(capture.Count(LogLevel::kError, "damaged"), 1) << text;
    EXPECT_FALSE(FileExists(path)) << text;
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("settings.json.damaged-", 0) == 0) {
        ++aside;
        EXPECT_EQ(*ReadTextFile(entry.path().string()), text);
      }
    }
    EXPECT_EQ(aside, 1) << text;
  }
}

TEST_F(SettingsStoreTest, FailedSaveKeepsValuesInMemory) {
  // The settings file's place is taken by a folder, so the rename must fail.
  std::filesystem::create_directories(_folder.File(SettingsStore::FILE_NAME) + "/x");
  SettingsStore store(_folder.Path());
  store.SetInt("coins_count", 5);
  LogCapture capture;
  EXPECT_FALSE(store.Save());
  EXPECT_GE(capture.Count(LogLevel::kError, "not saved"), 1);
  EXPECT_EQ(store.GetInt("coins_count"), 5);
  EXPECT_EQ(FileCount(), 1);  // only the blocking folder, no temporary file
}

TEST_F(SettingsStoreTest, ProcessWideStoreFollowsChosenFolder) {
  Settings::UseFolder(_folder.Path());
  Settings::SetInt("current_level_number", 4);
  ASSERT_TRUE(Settings::Save());
  Settings::ResetForTests();
  Settings::UseFolder(_folder.Path());
  EXPECT_EQ(Settings::GetInt("current_level_number"), 4);
  EXPECT_EQ(Settings::Store().Folder(), _folder.Path());
}

}  // namespace
}  // namespace platform
