/*
 * Turns the argument list into option values or a one-line error text. The parser walks the
 * arguments once from left to right, splits `--name=value` at the first equals sign and returns at
 * the first bad option, with the options before it already filled in. Rules that join two options
 * are checked after the walk, so the two may come in either order. The usage text is a fixed
 * string that the parser does not read, so a new option or a changed default has to be entered
 * there as well.
 */
#include "app/game_main/game_options.h"

#include <cerrno>
#include <cstdlib>

namespace game_main {

namespace {

// A whole decimal number in [min, max]; nothing else (no sign games, no trailing text).
bool ParseWhole(const std::string& text, long long min, long long max, long long& out) {
  // A 64-bit long long has at most 19 digits, as in 9223372036854775807; a larger number of the
  // same length gets past this line and is caught through errno below.
  if (text.empty() || text.size() > 19) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  // strtoll tells an overflow from a genuine maximum only through errno and does not clear it on
  // success, so an older error would make a good number fail.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

ParsedOptions ParseGameOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  GameOptions& o = parsed.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasValue = false;
    if (arg.rfind("--", 0) == 0) {
      if (const auto eq = arg.find('='); eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        hasValue = true;
      }
    }
    // A value that starts with "--" is the next option, forgotten value before it.
    auto takeValue = [&]() -> bool {
      // An attached value gets the same test, so `--data-dir=--customers` is refused. An empty
      // one, as in `--data-dir=`, passes here and is left for the option's own check.
      if (hasValue) return value.rfind("--", 0) != 0;
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
      // Moving i on consumes the value, so the outer loop does not read it as an option.
      value = args[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      o.showHelp = true;
    } else if (arg == "--verbose" && !hasValue) {
      o.verbose = true;
    } else if (arg == "--customers") {
      long long n = 0;
      if (!takeValue() || !ParseWhole(value, 1, GameOptions::MAX_CUSTOMERS, n)) {
        parsed.error = "--customers needs a whole number from 1 to " +
                       std::to_string(GameOptions::MAX_CUSTOMERS);
        return parsed;
      }
      o.customers = static_cast<int>(n);
    } else if (arg == "--seed") {
      long long n = 0;
      if (!takeValue() || !ParseWhole(value, 0, 4294967295LL, n)) {
        parsed.error = "--seed needs a whole number from 0 to 4294967295";
        return parsed;
      }
      o.seed = static_cast<unsigned>(n);
    } else if (arg == "--window" && !hasValue) {
      o.window = true;
    } else if (arg == "--autoplay" && !hasValue) {
      o.autoplay = true;
    } else if (arg == "--screenshot") {
      if (!takeValue() || value.empty()) {
        parsed.error = "--screenshot needs a file name";
        return parsed;
      }
      o.screenshot = value;
    } else if (arg == "--frames") {
      long long n = 0;
      if (!takeValue() || !ParseWhole(value, 1, GameOptions::MAX_FRAMES, n)) {
        parsed.error =
            "--frames needs a whole number from 1 to " + std::to_string(GameOptions::MAX_FRAMES);
        return parsed;
      }
      o.frames = static_cast<int>(n);
    } else if (arg == "--data-dir") {
      if (!takeValue() || value.empty()) {
        parsed.error = "--data-dir needs a folder (a value starting with \"--\" is not one)";
        return parsed;
      }
      o.dataDir = value;
    } else {
      // Quotes args[i] and not arg, which has lost its value part by now: `--verbose=1` is
      // reported in full.
      parsed.error = "unknown option " + args[i] + " (see --help)";
      return parsed;
    }
  }
  // `--autoplay --window` and `--window --autoplay` both pass, because neither flag is judged
  // until the whole line has been read.
  if (o.autoplay && !o.window) {
    parsed.error = "--autoplay goes with --window (the headless run always plays by itself)";
  } else if (o.frames && !o.window && !o.screenshot) {
    parsed.error = "--frames goes with --window or --screenshot";
  }
  return parsed;
}

ParsedOptions ParseGameOptions(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseGameOptions(args);
}

std::string GameUsage() {
  return "usage: kitchen_chop [--customers N] [--seed S] [--data-dir DIR] [--window [--autoplay]]\n"
         "                    [--screenshot FILE [--frames N]] [--verbose] [--help]\n"
         "Plays the restaurant headless on the built-in content with an autoplay finger and\n"
         "prints one line per customer and a summary. Progress (level number, coins) is kept in\n"
         "the data folder, so the next run goes on from there.\n"
         "  --customers N     customers to serve (default 12; headless runs)\n"
         "  --seed S          random seed (default 1)\n"
         "  --data-dir DIR    folder of the stored settings and the kit's files\n"
         "  --window          open a 540x960 window and play with the mouse as a finger;\n"
         "                    Escape pauses and resumes, closing the window quits\n"
         "  --autoplay        with --window: the built-in finger plays on screen at real speed\n"
         "  --screenshot FILE run N frames of the autoplay (off-screen without --window) and\n"
         "                    write the last one as a PNG\n"
         "  --frames N        frames to run with --screenshot (default 300) or --window\n"
         "  --verbose         show the game's log\n"
         "  --help            this text\n";
}

}  // namespace game_main
