/*
 * Tests the layering rules on a small fixed table, on a throwaway folder tree, and on the
 * repository with its own layers.txt. Table parses the fixed text, and Check runs one file's text
 * through CheckFile and returns the faults as formatted strings, so most tests need no files on
 * disk. The last test needs KITCHEN_SOURCE_DIR to be defined by the build.
 */
#include "layering/include_layers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace layering {
namespace {

// The nested rows game/model and cutting/slicing stand above their parents, so a parent can name
// its sub-row. It also lets ui use game/model without reaching the rest of game.
constexpr std::string_view kTable = R"(# comment
platform:
foundation: platform   # trailing comment
game/model: platform
ui: platform foundation game/model
game: platform foundation game/model ui
cutting/slicing: platform
cutting: platform game game/model cutting/slicing
)";

// ASSERT cannot be used in a function that returns a value, so a failed parse is recorded with
// EXPECT and an empty table is returned in place of dereferencing an empty optional.
IncludeLayers Table() {
  std::string error;
  auto layers = IncludeLayers::Parse(kTable, error);
  EXPECT_TRUE(layers) << error;
  return layers ? *layers : IncludeLayers();
}

// The path need not exist, since CheckFile works only on the path's text and the content passed
// in.
std::vector<std::string> Check(std::string_view path, std::string_view text) {
  std::vector<IncludeFault> faults;
  Table().CheckFile(path, text, faults);
  std::vector<std::string> out;
  for (const IncludeFault& f : faults) out.push_back(FormatFault(f));
  return out;
}

TEST(IncludeLayersTest, FilesAndIncludesBelongToTheLongestRow) {
  const IncludeLayers layers = Table();
  EXPECT_EQ(layers.RowOf("game/level.h"), "game");
  EXPECT_EQ(layers.RowOf("game/model/recipe.h"), "game/model");
  // The name shares the letters of game/model but has 'l' where the slash would be, so it falls
  // back to the shorter row game.
  EXPECT_EQ(layers.RowOf("game/modelling.h"), "game");
  EXPECT_EQ(layers.RowOf("cutting/slicing/fuzz/slice_fuzz.cpp"), "cutting/slicing");
  // This path and the bare folder name below both lack a slash right after "game", so no row holds
  // them.
  EXPECT_EQ(layers.RowOf("gameplay/x.h"), "");
  EXPECT_EQ(layers.RowOf("game"), "");
}

TEST(IncludeLayersTest, IncludesFollowTheTable) {
  struct Case {
    const char* file;
    const char* include;
    bool allowed;
  };
  const Case cases[] = {
      {"ui/screen.h", "ui/popup.h", true},                   // own folder
      {"ui/screen.h", "platform/log/log.h", true},           // named row
      {"ui/recipe_emoji.h", "game/model/recipe.h", true},    // the shared types
      {"ui/recipe_emoji.h", "game/level.h", false},          // the rest of game
      {"game/model/recipe.h", "game/level.h", false},        // a sub-row is not its parent
      {"game/level.h", "game/model/game_types.h", true},     // a parent names its sub-row
      {"cutting/slicing/hull.h", "cutting/knife.h", false},  // nor is it its parent
      {"cutting/knife.h", "cutting/slicing/hull.h", true},
      {"foundation/pool/pool.h", "ui/screen.h", false},           // upwards
      {"platform/scene/engine_test.cpp", "game/level.h", false},  // tests follow their row
      {"game/level_test.cpp", "ui/ui_test_support.h", true},
  };
  for (const Case& c : cases) {
    // The cases share one expectation, so the trace is what tells which pair of paths failed.
    SCOPED_TRACE(std::string(c.file) + " -> " + c.include);
    const auto faults = Check(c.file, std::string("#include \"") + c.include + "\"\n");
    EXPECT_EQ(faults.empty(), c.allowed);
  }
}

TEST(IncludeLayersTest, FaultNamesFileLineAndWhatTheRowMayInclude) {
  const auto faults = Check("ui/screen.h",
                            "// header\n#pragma once\n\n#include <vector>\n"
                            "  #  include \"game/level.h\"  // indented\n"
                            "#include \"ui/popup.h\"\n");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0],
            "ui/screen.h:5: #include \"game/level.h\": ui may not include game (it may include: "
            "platform foundation game/model)");
}

TEST(IncludeLayersTest, IncludesOutsideEveryRowAndFilesInNoRowAreFaults) {
  // Two faults are expected: screen.h names no folder, although the including file sits in ui, and
  // extern has no row.
  EXPECT_EQ(Check("ui/screen.cpp", "#include \"screen.h\"\n#include \"extern/lib.h\"\n").size(),
            2u);
  const auto faults = Check("tools/x.cpp", "#include \"platform/log/log.h\"\n");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0], "tools/x.cpp:0: no row of the layering table holds this file");
  // Angle-bracket includes are the system's and libraries'.
  EXPECT_TRUE(
      Check("platform/log/log.cpp", "#include <gtest/gtest.h>\n#include <game/x.h>\n").empty());
}

TEST(IncludeLayersTest, BadTablesAreRefusedWithTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"platform:\nfoundation platform\n", "line 2: expected \"folder: folders it may include\""},
      {"platform:\nplatform:\n", "line 2: a second row for platform"},
      {"platform:\nui: game\ngame: ui\n", "line 2: ui names game, which is not a row above it"},
      {"/platform:\n", "line 1: \"/platform\" is not a folder path"},
      {"game/:\n", "line 1: \"game/\" is not a folder path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(IncludeLayers::Parse(c.text, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(IncludeLayersTest, TreeWalkSkipsBuildTreesAndHiddenFolders) {
  // The process id keeps runs at the same time apart, and remove_all clears what an earlier
  // process with the same id may have left.
  const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                     ("include_layers_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  // Parent folders are made first because ofstream does not create them. The temporary stream
  // closes at the end of its statement, so each file is complete before the walk.
  const auto write = [&](const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  };
  write("ui/b.h", "#include \"game/level.h\"\n");
  write("ui/a.cpp", "#include \"ui/b.h\"\n#include \"cutting/knife.h\"\n");
  // This file is passed over for its extension, build/release for its CMakeCache.txt and .git for
  // its leading dot. Each holds an include that would show up as a fault if it were read.
  write("ui/notes.txt", "#include \"game/level.h\"\n");
  write("build/release/CMakeCache.txt", "");
  write("build/release/gen.cpp", "#include \"game/level.h\"\n");
  write(".git/hook.h", "#include \"game/level.h\"\n");
  // Even an empty source is reported when no row holds its folder, hence tools/t.cpp:0 in the
  // expected list.
  write("tools/t.cpp", "");
  std::vector<std::string> faults;
  for (const IncludeFault& f : Table().CheckTree(root))
    faults.push_back(f.file + ":" + std::to_string(f.line));
  std::filesystem::remove_all(root);
  EXPECT_EQ(faults, (std::vector<std::string>{"tools/t.cpp:0", "ui/a.cpp:2", "ui/b.h:1"}));
}

// The repository itself: every source follows layers.txt.
TEST(IncludeLayersTest, TreeFollowsTheTable) {
  const std::filesystem::path root = KITCHEN_SOURCE_DIR;
  std::ifstream in(root / "layers.txt");
  ASSERT_TRUE(in) << "no layers.txt in " << root;
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  const auto layers = IncludeLayers::Parse(text.str(), error);
  ASSERT_TRUE(layers) << "layers.txt: " << error;
  // x.h need not exist, as RowOf only compares text. The loop makes sure the table still has a row
  // for each of these folders.
  for (const char* top : {"platform", "foundation", "game", "ui", "app", "layering"}) {
    EXPECT_FALSE(layers->RowOf(std::string(top) + "/x.h").empty()) << top;
  }
  // Each fault becomes its own test failure, so one run lists every fault CheckTree returns.
  for (const IncludeFault& fault : layers->CheckTree(root)) ADD_FAILURE() << FormatFault(fault);
}

}  // namespace
}  // namespace layering
