/*
 * Checks the file helpers against real temporary folders, and the choice of data folder against
 * command lines and environment variables. LogCapture counts the errors logged while it is in
 * scope, so the tests can require a refusal to be reported as well as returned. The DataFolder
 * test changes process-wide state, so it resets that state and unsets its variables as it goes.
 */
#include "platform/storage/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/log.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/test_folder.h"

namespace platform {
namespace {

TEST(JoinPathTest, RefusesHostileNames) {
  struct Case {
    std::string name;
    bool allowed;
  };
  // The NUL case passes its length explicitly, since a string built from the bare literal would
  // stop at the NUL and become the allowed name "a".
  const Case cases[] = {
      {"settings.json", true},
      {"kits/a.json", true},
      {"a..b.json", true},  // dots inside a name are fine
      {".hidden", true},
      {"", false},
      {"..", false},
      {"../etc/passwd", false},
      {"a/../../b", false},
      {"a\\..\\b", false},
      {"/etc/passwd", false},
      {"\\server\\share", false},
      {std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    const auto path = JoinPath("/data", c.name);
    EXPECT_EQ(path.has_value(), c.allowed) << c.name;
    // Each refusal must log exactly one error, and an accepted name none.
    EXPECT_EQ(capture.Count(LogLevel::kError), c.allowed ? 0 : 1) << c.name;
    if (path) {
      EXPECT_EQ(*path, "/data/" + c.name);
    }
  }
  // A folder that already ends in a slash must not get a second one.
  EXPECT_EQ(*JoinPath("/data/", "x"), "/data/x");
}

TEST(PlainNameTest, OnlySingleFileNames) {
  EXPECT_TRUE(IsPlainName("recipes"));
  EXPECT_FALSE(IsPlainName("a/b"));
  EXPECT_FALSE(IsPlainName("..x"));
  EXPECT_FALSE(IsPlainName(""));
  EXPECT_FALSE(IsPlainName(std::string("a\0", 2)));
}

TEST(TextFileTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
  TestFolder folder;
  const std::string path = folder.File("sub/dir/file.txt");
  ASSERT_TRUE(WriteTextFileAtomic(path, "first"));
  // The length is 6 + 1 + 4 = 11 bytes; the NUL in the middle shows that neither writing nor
  // reading treats the text as a C string.
  ASSERT_TRUE(WriteTextFileAtomic(path, std::string("second\0line", 11)));
  EXPECT_EQ(*ReadTextFile(path), std::string("second\0line", 11));
  // A leftover temporary file would show up here as a second entry.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path() + "/sub/dir")) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "file.txt");
  }
  EXPECT_EQ(files, 1);
}

TEST(TextFileTest, FailedWriteKeepsOldFileAndReports) {
  TestFolder folder;
  const std::string path = folder.File("file.txt");
  ASSERT_TRUE(WriteTextFileAtomic(path, "kept"));
  LogCapture capture;
  // A folder where the file's parent should be makes the write fail.
  std::filesystem::create_directories(folder.File("blocker"));
  // The target itself is a folder, so the temporary file is written in full and only the rename
  // fails, which exercises the late error path.
  EXPECT_FALSE(WriteTextFileAtomic(folder.File("blocker"), "x"));
  EXPECT_GE(capture.Count(LogLevel::kError), 1);
  EXPECT_EQ(*ReadTextFile(path), "kept");
  EXPECT_FALSE(ReadTextFile(folder.File("missing.txt")).has_value());
}

TEST(DataFolderTest, CommandLineOverridesEnvironment) {
  DataFolder::ResetForTests();
  const char* args[] = {"game", "--data-dir", "/tmp/kc-dir"};
  EXPECT_TRUE(DataFolder::ApplyCommandLine(3, args));
  EXPECT_EQ(DataFolder::Path(), "/tmp/kc-dir");
  const char* eq[] = {"game", "--data-dir=/tmp/kc-eq"};
  EXPECT_TRUE(DataFolder::ApplyCommandLine(2, eq));
  EXPECT_EQ(DataFolder::Path(), "/tmp/kc-eq");
  {
    LogCapture capture;
    const char* missing[] = {"game", "--data-dir"};
    EXPECT_FALSE(DataFolder::ApplyCommandLine(2, missing));
    const char* option[] = {"game", "--data-dir", "--customers", "1"};
    // "--customers" must be taken as the next option, not as the value of --data-dir.
    EXPECT_FALSE(DataFolder::ApplyCommandLine(4, option));
    const char* optionEq[] = {"game", "--data-dir=--customers"};
    EXPECT_FALSE(DataFolder::ApplyCommandLine(2, optionEq));
    EXPECT_EQ(capture.Count(LogLevel::kError), 3);
    // The three refused command lines must leave the last accepted folder in force.
    EXPECT_EQ(DataFolder::Path(), "/tmp/kc-eq");
  }
  DataFolder::ResetForTests();
  ::setenv("KITCHEN_DATA_DIR", "/tmp/kc-env", 1);
  // No reset comes between this reading and the next two, so Path() has to follow the environment
  // each time instead of keeping its first answer.
  EXPECT_EQ(DataFolder::Path(), "/tmp/kc-env");
  ::unsetenv("KITCHEN_DATA_DIR");
  ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(DataFolder::Path(), "/tmp/xdg/kitchen_chop");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_NE(DataFolder::Path().find("/.local/share/kitchen_chop"), std::string::npos);
}

}  // namespace
}  // namespace platform
