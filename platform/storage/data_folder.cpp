/*
 * Resolves the data folder from an override or, failing that, from environment variables. The
 * override is one global string guarded by a mutex and set through SetPath, which the command-line
 * handling also uses. Path returns a copy, so a caller keeps the old folder if the override
 * changes later.
 */
#include "platform/storage/data_folder.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

#include "platform/log/log.h"
#include "platform/storage/text_file.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::string g_override;

std::string FromEnvironment() {
  if (const char* dir = std::getenv("KITCHEN_DATA_DIR"); dir != nullptr && *dir != '\0') {
    return dir;
  }
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return std::string(xdg) + "/kitchen_chop";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::string(home) + "/.local/share/kitchen_chop";
  }
  return "./kitchen_chop_data";
}

}  // namespace

std::string DataFolder::Path() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // An empty override means none; the environment is then read afresh on each call.
  return g_override.empty() ? FromEnvironment() : g_override;
}

void DataFolder::SetPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_override = path;
}

bool DataFolder::ApplyCommandLine(int argc, const char* const* argv) {
  constexpr std::string_view kFlag = "--data-dir";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
    if (arg == kFlag) {
      // A following flag is not swallowed as the folder name; the override stays as it was.
      if (i + 1 >= argc || argv[i + 1] == nullptr || *argv[i + 1] == '\0' ||
          std::string_view(argv[i + 1]).substr(0, 2) == "--") {
        LogError("--data-dir needs a folder (a value starting with \"--\" is not one)");
        return false;
      }
      SetPath(argv[i + 1]);
      return true;
    }
    if (arg.substr(0, kFlag.size() + 1) == "--data-dir=") {
      // kFlag has 10 characters, so the value starts at index 11, just past the '='.
      const std::string_view value = arg.substr(kFlag.size() + 1);
      if (value.empty() || value.substr(0, 2) == "--") {
        LogError("--data-dir needs a folder (a value starting with \"--\" is not one)");
        return false;
      }
      SetPath(std::string(value));
      return true;
    }
  }
  return false;
}

bool DataFolder::Ensure() { return EnsureFolder(Path()); }

void DataFolder::ResetForTests() { SetPath(""); }

}  // namespace platform
