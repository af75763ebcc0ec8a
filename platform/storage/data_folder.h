// The game's writable data folder (stored settings, the kit's files).
//
// Chosen in this order: the folder the program set (from `--data-dir DIR`), $KITCHEN_DATA_DIR,
// $XDG_DATA_HOME/kitchen_chop, ~/.local/share/kitchen_chop. It is created on demand by writers,
// not by asking for the path.
#pragma once

#include <string>

namespace platform {

struct DataFolder {
  static std::string Path();
  // Overrides the folder for the rest of the run (an empty path clears the override).
  static void SetPath(const std::string& path);
  // Applies "--data-dir DIR" or "--data-dir=DIR" from the command line; true when found.
  static bool ApplyCommandLine(int argc, const char* const* argv);
  // Creates the folder; true when it exists afterwards.
  static bool Ensure();
  // Tests: drops the override.
  static void ResetForTests();
};

}  // namespace platform
