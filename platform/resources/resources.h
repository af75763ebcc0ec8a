// Text resources by name: data assets of the project's data folder, with embedded defaults.
//
// LoadText("recipes") reads "<assets folder>/recipes.json", else "recipes.txt", else the text
// registered with RegisterEmbedded("recipes", ...), else gives nullopt (quietly: the caller
// decides whether a missing resource matters). Names are plain: no path separators, no "..".
// The assets folder is, in order: SetAssetsFolder, $KITCHEN_ASSETS_DIR, the source tree's
// data/ folder, ./data.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/json.h"

namespace platform {

struct Resources {
  static std::optional<std::string> LoadText(std::string_view name);
  // Parsed JSON of LoadText(name); nullopt when missing or not valid JSON (logged).
  static std::optional<Json> LoadJson(std::string_view name);
  // Whether LoadText(name) would find anything.
  static bool Exists(std::string_view name);

  // Text used when no file of that name exists. A later registration replaces an earlier one.
  // Returns false (logged) for a name that is not plain.
  static bool RegisterEmbedded(std::string_view name, std::string text);

  static std::string AssetsFolder();
  // An empty path goes back to the default search.
  static void SetAssetsFolder(const std::string& path);

  // Tests: forgets the folder override and every embedded text.
  static void ResetForTests();
};

}  // namespace platform
