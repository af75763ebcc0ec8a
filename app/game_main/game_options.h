// The main job's command line: --customers N, --seed S, --data-dir DIR, --window, --autoplay,
// --screenshot FILE, --frames N, --verbose, --help.
//
// ParseGameOptions never exits: a bad command line comes back as an error text for the caller
// to print (with a non-zero exit), --help as showHelp.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game_main {

struct GameOptions {
  static constexpr int DEFAULT_CUSTOMERS = 12;
  static constexpr int MAX_CUSTOMERS = 100000;
  static constexpr unsigned DEFAULT_SEED = 1;
  static constexpr int DEFAULT_SCREENSHOT_FRAMES = 300;
  static constexpr int MAX_FRAMES = 100000000;

  int customers = DEFAULT_CUSTOMERS;
  unsigned seed = DEFAULT_SEED;
  std::optional<std::string> dataDir;
  // A window a person plays in (with autoplay: the built-in finger plays on screen).
  bool window = false;
  bool autoplay = false;
  // Runs `frames` frames and writes the last one as a PNG (off-screen unless with --window).
  std::optional<std::string> screenshot;
  std::optional<int> frames;
  bool verbose = false;
  bool showHelp = false;
};

struct ParsedOptions {
  GameOptions options;
  std::string error;  // empty when the command line is good
  bool Ok() const { return error.empty(); }
};

ParsedOptions ParseGameOptions(const std::vector<std::string>& args);
ParsedOptions ParseGameOptions(int argc, const char* const* argv);

// The --help text.
std::string GameUsage();

}  // namespace game_main
