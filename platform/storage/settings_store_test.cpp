/*
 * Exercises the store against real files in a temporary folder, mostly by writing a file or saving
 * values, loading them through a store object and checking values, log lines and folder contents
 * together. Captured errors are counted as well as found, because one problem should give one
 * report. Counting folder entries shows whether a temporary file or an aside copy was left behind.
 */
#include "platform/storage/settings_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "platform/log/log.h"
#include "platform/storage/test_folder.h"
#include "platform/storage/text_file.h"

namespace platform {
namespace {

// The process-wide store outlives a single test, so it is dropped after each one; otherwise the
// next test could see its values and folder.
class SettingsStoreTest : public testing::Test {
 protected:
  void TearDown() override { Settings::ResetForTests(); }

  // Counts direct entries of the folder, subfolders included but not their contents. A folder that
  // stands in place of the settings file therefore counts as one.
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
  // Quotes, a line break, braces and a non-ASCII letter in one value show that escaping on save
  // and reading on load undo each other.
  store.SetString("day_progress_data", "{\"levelResultDatas\":[]}\n\"quoted\" ü");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(FileCount(), 1);  // no temporary file left

  // A second object starts with an empty map, so what it returns after Load can only come from the
  // disk.
  SettingsStore reloaded(_folder.Path());
  reloaded.Load();
  EXPECT_EQ(reloaded.GetInt("coins_count"), 250);
  EXPECT_EQ(reloaded.GetInt("negative"), -7);
  // Exact comparison is intended: widening 0.1f to a double loses nothing, and narrowing the same
  // number gives 0.1f back.
  EXPECT_EQ(reloaded.GetFloat("volume"), 0.1f);
  EXPECT_EQ(reloaded.GetString("day_progress_data"), "{\"levelResultDatas\":[]}\n\"quoted\" ü");
}

// Runs in memory alone, without Load or Save. The defaults differ from the stored values, so a
// returned default cannot be mistaken for a conversion: 3 read as a float gives 9.5, not 3.0.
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
  // A good value goes in first, to show that a refused write leaves it in place.
  store.SetFloat("f", 1.5f);
  LogCapture capture;
  store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("f", std::numeric_limits<float>::infinity());
  EXPECT_EQ(capture.Count(LogLevel::kError, "not a finite number"), 2);
  EXPECT_EQ(store.GetFloat("f"), 1.5f);
}

TEST_F(SettingsStoreTest, MissingFileIsEmptyStore) {
  LogCapture capture;
  // Neither "not" nor "yet" exists. Load must treat that as a first start, without an error, and
  // must not need the folder.
  SettingsStore store(_folder.Path() + "/not/yet");
  store.Load();
  EXPECT_FALSE(store.HasKey("anything"));
  EXPECT_EQ(capture.Count(LogLevel::kError), 0);
  store.SetInt("x", 1);
  EXPECT_TRUE(store.Save());  // folder created on demand
  EXPECT_TRUE(FileExists(store.FilePath()));
}

TEST_F(SettingsStoreTest, DamagedFileIsKeptAsideAndOnlyTheBadValuesAreDropped) {
  // The cases marked -1 fail as a whole: text that does not parse, a root that is not an object,
  // or the only section being an array. The others spoil single values or sections beside a good
  // 12. 9223372036854775808 is one more than a signed 64-bit integer holds, so it tests the range
  // check beyond the width of int.
  struct Case {
    std::string text;
    int keptLevel;  // current_level_number after the load; -1 when nothing could be kept
  } cases[] = {
      {"{not json", -1},
      {"[1, 2, 3]", -1},
      {"", -1},
      {R"({"ints": [1]})", -1},
      {R"({"ints": {"coins_count": "x", "current_level_number": 12}})", 12},
      {R"({"ints": {"coins_count": 1.5, "current_level_number": 12}})", 12},
      {R"({"ints": {"coins_count": 99999999999, "current_level_number": 12}})", 12},
      {R"({"ints": {"coins_count": 9223372036854775808, "current_level_number": 12}})", 12},
      {R"({"ints": {"current_level_number": 12}, "floats": {"volume": true}})", 12},
      {R"({"ints": {"current_level_number": 12}, "strings": {"name": 3}})", 12},
      {R"({"ints": {"current_level_number": 12}, "floats": [], "strings": 7})", 12},
      {R"({"ints": {"current_level_number": 12, "big": 1e400}, "floats": {"v": -1E+999}})", 12},
      {R"({"ints": {"current_level_number": 12, "x": 1e400}, "strings": {"s": "\"1e400"}})", 12},
      {"{\"ints\": {\"current_level_number\": 12}, \"strings\": {\"a\": 1, \"b\xff\": 2}}", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TestFolder folder;
    const std::string path = folder.File(SettingsStore::FILE_NAME);
    ASSERT_TRUE(WriteTextFileAtomic(path, c.text));
    LogCapture capture;
    SettingsStore store(folder.Path());
    // Set before Load to prove that loading replaces the map even when the file is damaged,
    // instead of merging into it.
    store.SetInt("stale", 1);
    store.Load();
    EXPECT_FALSE(store.HasKey("stale"));
    EXPECT_FALSE(store.HasKey("coins_count"));
    EXPECT_EQ(store.GetInt("current_level_number", -1), c.keptLevel);
    // One line per file, however many faults it has: the case with 1e400 and -1E+999 collects
    // three, the overflow and two wrong types, and still logs once.
    EXPECT_EQ(capture.Count(LogLevel::kError, "damaged"), 1);
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("settings.json.damaged-", 0) == 0) {
        ++aside;
        // The copy must equal the original text, not the version with replaced bytes and nulls
        // that was parsed.
        EXPECT_EQ(*ReadTextFile(entry.path().string()), c.text);
      }
    }
    EXPECT_EQ(aside, 1);
    // What was kept is in place: the next start reads it without a complaint.
    LogCapture second;
    // Passes only because the first Load saved the kept values after setting the damaged file
    // aside.
    SettingsStore again(folder.Path());
    again.Load();
    EXPECT_EQ(again.GetInt("current_level_number", -1), c.keptLevel);
    EXPECT_EQ(second.Count(LogLevel::kError), 0);
  }
}

TEST_F(SettingsStoreTest, TooDeepNestingIsRefusedBeforeParsing) {
  // 200000 open brackets would drive a recursive parser very deep. The depth is reported in a
  // message of its own, and the store then treats the text like other text that does not parse.
  const std::string deep = "{\"strings\": {\"a\": " + std::string(200000, '[') + "}}";
  ASSERT_TRUE(WriteTextFileAtomic(_folder.File(SettingsStore::FILE_NAME), deep));
  LogCapture capture;
  SettingsStore store(_folder.Path());
  store.Load();
  EXPECT_EQ(capture.Count(LogLevel::kError, "nested deeper than 128"), 1);
  EXPECT_EQ(capture.Count(LogLevel::kError, "damaged"), 1);
}

TEST_F(SettingsStoreTest, AnOversizedFileIsKeptAsideUnread) {
  const std::string path = _folder.File(SettingsStore::FILE_NAME);
  // The padding alone is as long as the limit, so the text around it takes the file over. Its JSON
  // is valid, which shows that size decides: even coins_count is not read.
  ASSERT_TRUE(WriteTextFileAtomic(path, R"({"ints": {"coins_count": 3}, "strings": {"s": ")" +
                                            std::string(MAX_STORED_FILE_BYTES, 'x') + "\"}}"));
  LogCapture capture;
  SettingsStore store(_folder.Path());
  store.Load();
  EXPECT_EQ(capture.Count(LogLevel::kError, "larger than"), 1);
  EXPECT_FALSE(store.HasKey("coins_count"));
  EXPECT_EQ(FileCount(), 2) << "the new file and the copy";
  // The file now in place is the empty store written by Load, three empty sections and well under
  // 100 bytes.
  EXPECT_LT(std::filesystem::file_size(path), 100u);
}

TEST_F(SettingsStoreTest, AFolderInPlaceOfTheFileIsReportedOnceAndNothingIsSaved) {
  std::filesystem::create_directories(_folder.File(SettingsStore::FILE_NAME));
  LogCapture capture;
  SettingsStore store(_folder.Path());
  store.Load();
  EXPECT_EQ(capture.Count(LogLevel::kError, "is a folder"), 1);
  EXPECT_FALSE(store.Unwritable().empty());
  store.SetInt("coins_count", 5);
  // Both calls return false before they reach the write, which is why the error count below stays
  // at one.
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(capture.Count(LogLevel::kError), 1) << "said once, at the start";
  EXPECT_EQ(store.GetInt("coins_count"), 5);
  EXPECT_EQ(FileCount(), 1);
}

TEST_F(SettingsStoreTest, LoadRemovesStaleTemporaryFilesButNotLiveOnes) {
  const std::string path = _folder.File(SettingsStore::FILE_NAME);
  ASSERT_TRUE(WriteTextFileAtomic(path, R"({"ints": {"coins_count": 3}})"));
  // A pid that cannot be running (beyond the kernel's maximum), this process's own leftover and
  // a fresh one of a live process (the parent of this test).
  const std::string dead = path + ".tmp-2147483600-0";
  const std::string own = path + ".tmp-" + std::to_string(::getpid()) + "-99";
  const std::string live = path + ".tmp-" + std::to_string(::getppid()) + "-0";
  // Belongs to another file in the same folder: the cleanup covers the folder, not just the
  // settings file. The next name has x where the process number goes, so it does not match and
  // must survive.
  const std::string other = _folder.File("novari.json.tmp-2147483600-4");
  const std::string notTemp = _folder.File("notes.tmp-x-1");
  for (const std::string& file : {dead, own, live, other, notTemp}) {
    ASSERT_TRUE(WriteTextFileAtomic(file, "half"));
  }
  SettingsStore store(_folder.Path());
  store.Load();
  EXPECT_EQ(store.GetInt("coins_count"), 3);
  EXPECT_FALSE(FileExists(dead));
  EXPECT_FALSE(FileExists(own));
  EXPECT_FALSE(FileExists(other));
  EXPECT_TRUE(FileExists(live));
  EXPECT_TRUE(FileExists(notTemp));
}

TEST_F(SettingsStoreTest, WriteHookSeesTheTemporaryFileAndThenTheTarget) {
  std::vector<std::pair<WriteStep, std::string>> seen;
  // The hook runs during Save and captures `seen` by reference, so it is removed below before the
  // checks and before `seen` goes out of scope.
  SetWriteHook([&](const std::string& path, std::string_view text, WriteStep step) {
    EXPECT_EQ(path, _folder.File(SettingsStore::FILE_NAME));
    seen.emplace_back(step, std::string(text));
    // At the first point the target still holds the earlier save.
    if (step == WriteStep::TempWritten) {
      EXPECT_FALSE(FileExists(path));
    }
  });
  SettingsStore store(_folder.Path());
  store.SetInt("coins_count", 7);
  ASSERT_TRUE(store.Save());
  SetWriteHook(nullptr);
  // Two calls in this order show that the text is complete in the temporary file before the rename
  // puts it in place. This is the first save in the folder, so the target does not exist at the
  // first call.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, WriteStep::TempWritten);
  EXPECT_EQ(seen[1].first, WriteStep::Renamed);
  EXPECT_EQ(seen[1].second, *ReadTextFile(_folder.File(SettingsStore::FILE_NAME)));
}

TEST_F(SettingsStoreTest, FailedSaveKeepsValuesInMemory) {
  // The settings file's place is taken by a folder, so the rename must fail.
  std::filesystem::create_directories(_folder.File(SettingsStore::FILE_NAME) + "/x");
  // Load is not called, so the store does not know about the folder and Save goes on to the real
  // write. That covers the failure of the write itself, which is logged, unlike the early return
  // after a Load.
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
  // Dropping the store before choosing the same folder again forces a read from disk, so the 4
  // below comes from the saved file.
  Settings::ResetForTests();
  Settings::UseFolder(_folder.Path());
  EXPECT_EQ(Settings::GetInt("current_level_number"), 4);
  EXPECT_EQ(Settings::Store().Folder(), _folder.Path());
}

}  // namespace
}  // namespace platform
