// The game's headless main job; see app/game_main/game_run.h.
#include <iostream>

#include "app/game_main/game_options.h"
#include "app/game_main/game_run.h"

// A bad command line returns 2 with the usage on stderr, even if help was requested too. Help
// returns 0; otherwise the run's exit code is passed on.
int main(int argc, char** argv) {
  const game_main::ParsedOptions parsed = game_main::ParseGameOptions(argc, argv);
  if (!parsed.Ok()) {
    std::cerr << "kitchen_chop: " << parsed.error << "\n" << game_main::GameUsage();
    return 2;
  }
  if (parsed.options.showHelp) {
    std::cout << game_main::GameUsage();
    return 0;
  }
  return game_main::RunGame(parsed.options, std::cout, std::cerr).exitCode;
}
