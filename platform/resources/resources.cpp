/*
 * Looks up text by plain name, first as a file in the assets folder and then among the embedded
 * texts. The folder is worked out afresh on each call, so a changed override or environment
 * variable takes effect at once. One mutex guards the override and the embedded map.
 */
#include "platform/resources/resources.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/log/log.h"
#include "platform/storage/text_file.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::string g_folderOverride;
// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, std::string, std::less<>> g_embedded;

bool CheckName(std::string_view name) {
  if (IsPlainName(name)) return true;
  // The logged name stops at the first NUL byte; without one, find gives npos and the name is
  // logged whole.
  LogError("Resource name \"", std::string(name.substr(0, name.find('\0'))),
           "\" refused: names are plain (no path separators, no \"..\")");
  return false;
}

}  // namespace

std::string Resources::AssetsFolder() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_folderOverride.empty()) return g_folderOverride;
  }
  // A variable set to an empty string counts as unset.
  if (const char* env = std::getenv("KITCHEN_ASSETS_DIR"); env != nullptr && *env != '\0') {
    return env;
  }
#ifdef KITCHEN_SOURCE_DIR
  return std::string(KITCHEN_SOURCE_DIR) + "/data";
#else
  return "./data";
#endif
}

void Resources::SetAssetsFolder(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_folderOverride = path;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  if (!CheckName(name)) return std::nullopt;
  // AssetsFolder locks g_mutex itself, so it must be called before this function takes the lock.
  const std::string folder = AssetsFolder();
  for (const char* extension : {".json", ".txt"}) {
    const std::string path = folder + "/" + std::string(name) + extension;
    if (FileExists(path)) {
      // A file that exists but cannot be read does not end the search: the next extension and then
      // the embedded text are tried.
      if (std::optional<std::string> text = ReadTextFile(path)) return text;
    }
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  const auto it = g_embedded.find(name);
  if (it != g_embedded.end()) return it->second;
  return std::nullopt;
}

std::optional<Json> Resources::LoadJson(std::string_view name) {
  const std::optional<std::string> text = LoadText(name);
  if (!text) return std::nullopt;
  return ParseJson(*text, "resource \"" + std::string(name) + "\"");
}

bool Resources::Exists(std::string_view name) {
  if (!IsPlainName(name)) return false;
  const std::string folder = AssetsFolder();
  for (const char* extension : {".json", ".txt"}) {
    if (FileExists(folder + "/" + std::string(name) + extension)) return true;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_embedded.find(name) != g_embedded.end();
}

bool Resources::RegisterEmbedded(std::string_view name, std::string text) {
  if (!CheckName(name)) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_embedded.insert_or_assign(std::string(name), std::move(text));
  return true;
}

void Resources::ResetForTests() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_folderOverride.clear();
  g_embedded.clear();
}

}  // namespace platform
