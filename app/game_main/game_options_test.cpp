/*
 * Checks the command-line parser and the usage text without starting the game. The accepting cases
 * read the parsed fields back, while the refusing ones run through a table and look for a fragment
 * in the error text, so the wording may change as long as the fragment stays. Several limits
 * appear as literal numbers, so moving a limit in the parser or its header means changing the rows
 * here too.
 */
#include "app/game_main/game_options.h"

#include <gtest/gtest.h>

namespace game_main {
namespace {

TEST(GameOptionsTest, DefaultsWithoutArguments) {
  const ParsedOptions parsed = ParseGameOptions(std::vector<std::string>{});
  ASSERT_TRUE(parsed.Ok());
  EXPECT_EQ(parsed.options.customers, GameOptions::DEFAULT_CUSTOMERS);
  EXPECT_EQ(parsed.options.seed, GameOptions::DEFAULT_SEED);
  EXPECT_FALSE(parsed.options.dataDir.has_value());
  EXPECT_FALSE(parsed.options.verbose);
  EXPECT_FALSE(parsed.options.showHelp);
}

TEST(GameOptionsTest, EveryOptionInBothSpellings) {
  const ParsedOptions a = ParseGameOptions(std::vector<std::string>{
      "--customers", "30", "--seed", "4294967295", "--data-dir", "/tmp/x", "--verbose"});
  ASSERT_TRUE(a.Ok()) << a.error;
  EXPECT_EQ(a.options.customers, 30);
  // This is the largest seed the parser takes; one more is in the table of refused lines below.
  EXPECT_EQ(a.options.seed, 4294967295u);
  EXPECT_EQ(a.options.dataDir, "/tmp/x");
  EXPECT_TRUE(a.options.verbose);

  const ParsedOptions b =
      ParseGameOptions(std::vector<std::string>{"--customers=2", "--seed=0", "--data-dir=d", "-h"});
  ASSERT_TRUE(b.Ok()) << b.error;
  EXPECT_EQ(b.options.customers, 2);
  EXPECT_EQ(b.options.seed, 0u);
  EXPECT_EQ(b.options.dataDir, "d");
  EXPECT_TRUE(b.options.showHelp);

  const ParsedOptions w = ParseGameOptions(std::vector<std::string>{"--window", "--autoplay"});
  ASSERT_TRUE(w.Ok()) << w.error;
  EXPECT_TRUE(w.options.window);
  EXPECT_TRUE(w.options.autoplay);
  EXPECT_FALSE(w.options.screenshot);

  const ParsedOptions shot =
      ParseGameOptions(std::vector<std::string>{"--screenshot", "out.png", "--frames=240"});
  ASSERT_TRUE(shot.Ok()) << shot.error;
  EXPECT_EQ(shot.options.screenshot, "out.png");
  EXPECT_EQ(shot.options.frames, 240);
  EXPECT_FALSE(shot.options.window);
}

TEST(GameOptionsTest, BadCommandLinesAreRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Some rows reach the number check from different sides: 100001 is one above the customer limit,
  // the long run of nines is refused on its length, and "+3" fails on its first character. Rows
  // where an option follows directly make sure that it is not swallowed as the value.
  const Case cases[] = {
      {{"--customers"}, "--customers"},
      {{"--customers", "0"}, "--customers"},
      {{"--customers", "-1"}, "--customers"},
      {{"--customers", "12x"}, "--customers"},
      {{"--customers", "100001"}, "--customers"},
      {{"--customers", "99999999999999999999"}, "--customers"},
      {{"--seed", ""}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--seed", "+3"}, "--seed"},
      {{"--data-dir"}, "--data-dir"},
      {{"--data-dir="}, "--data-dir"},
      {{"--data-dir", "--customers", "1"}, "--data-dir"},
      {{"--data-dir=--customers"}, "--data-dir"},
      {{"--customers", "--seed", "3"}, "--customers"},
      {{"--verbose=1"}, "unknown option"},
      {{"--frames", "10"}, "--frames goes with"},
      {{"--window", "--frames", "0"}, "--frames"},
      {{"--screenshot"}, "--screenshot"},
      {{"--screenshot="}, "--screenshot"},
      {{"--autoplay"}, "--autoplay goes with --window"},
      {{"--window=1"}, "unknown option"},
      {{"customers"}, "unknown option"},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = ParseGameOptions(c.args);
    EXPECT_FALSE(parsed.Ok()) << c.args[0];
    // The fragment ties the refusal to the right cause; checking Ok() alone would also pass if
    // another rule had refused the line.
    EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
  }
}

TEST(GameOptionsTest, UsageNamesEveryOption) {
  const std::string usage = GameUsage();
  // The list is kept by hand, so a new option is checked only once it is added here.
  for (const char* option : {"--customers", "--seed", "--data-dir", "--window", "--autoplay",
                             "--screenshot", "--frames", "--verbose", "--help"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace game_main
