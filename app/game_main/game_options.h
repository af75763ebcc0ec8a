// The main job's command line: --customers N, --seed S, --data-dir DIR, --verbose, --help.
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

  int customers = DEFAULT_CUSTOMERS;
  unsigned seed = DEFAULT_SEED;
  std::optional<std::string> dataDir;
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
