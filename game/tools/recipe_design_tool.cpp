/*
 * Loads one recipe manager record, runs the command words on it from left to right, and saves the
 * result at the end. Commands change the manager in memory; recipe files that need a new id are
 * queued in pendingWrites, so a failing command returns before the disk is touched. After the loop
 * the queued recipe files go out first and the manager file last.
 */
#include "game/tools/recipe_design_tool.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "game/recipe_manager.h"
#include "platform/storage/json.h"
#include "platform/storage/text_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* USAGE =
    "Usage: recipe_design MANAGER_JSON COMMAND [COMMAND...]\n"
    "Runs the commands in order on the recipe manager's design data, then writes it back.\n"
    "Commands:\n"
    "  collect           check the manager's own recipe keys, give empty keys new ids\n"
    "  collect-dir DIR   take every *.json recipe asset of DIR as the recipe table; empty\n"
    "                    keys get new ids, written back into their files\n"
    "  magic             recipeDaysSets / cycleRecipeDaysSets = copies of the designed days\n"
    "  serialize         key-form days -> serializedString\n"
    "  deserialize       serializedString -> key-form days\n"
    "  print-days        print the key-form days as the remote settings carry them\n"
    "Options:\n"
    "  --help            this text\n";

// With the replace handler, invalid UTF-8 in a string is written as U+FFFD; the default handler
// would make dump throw.
std::string Pretty(const platform::Json& json) {
  return json.dump(2, ' ', false, platform::Json::error_handler_t::replace) + "\n";
}

// Keeps the key a file held before collection, so a key assigned later can be told apart and only
// that file rewritten.
struct RecipeFile {
  fs::path path;
  std::string keyBefore;
};

// Appends to recipes and files in step, so index k means the same recipe in both; collect-dir
// relies on this. The first unreadable or non-object file ends the load with false.
bool LoadRecipeDir(const fs::path& dir, std::vector<std::unique_ptr<Recipe>>& recipes,
                   std::vector<RecipeFile>& files, std::ostream& err) {
  std::error_code error;
  if (!fs::is_directory(dir, error)) {
    err << "recipe_design: " << dir.string() << " is not a folder\n";
    return false;
  }
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(dir, error))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      paths.push_back(entry.path());
  if (error) {
    err << "recipe_design: cannot list " << dir.string() << ": " << error.message() << "\n";
    return false;
  }
  // Folder iteration has no fixed order. Sorting by path makes the recipe table come out in the
  // same order on each run.
  std::sort(paths.begin(), paths.end());
  for (const fs::path& path : paths) {
    const std::optional<std::string> text = platform::ReadTextFile(path.string());
    const std::optional<platform::Json> json =
        text ? platform::ParseJson(*text, path.string()) : std::nullopt;
    if (!json || !json->is_object()) {
      err << "recipe_design: " << path.string() << " is not a recipe record\n";
      return false;
    }
    auto recipe = std::make_unique<Recipe>();
    recipe->ReadJson(*json, path.string());
    files.push_back({path, recipe->recipeKey});
    recipes.push_back(std::move(recipe));
  }
  return true;
}

}  // namespace

int RunRecipeDesignTool(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
  // Help is looked for in every position before any file is read, so `m.json magic --help` prints
  // the usage and returns 0 without running magic.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      out << USAGE;
      return 0;
    }
  }
  if (args.size() < 2) {
    err << USAGE;
    return 2;
  }
  const std::string managerPath = args[0];
  const std::optional<std::string> text = platform::ReadTextFile(managerPath);
  if (!text) {
    err << "recipe_design: cannot read " << managerPath << "\n";
    return 1;
  }
  const std::optional<platform::Json> json = platform::ParseJson(*text, managerPath);
  if (!json || !json->is_object()) {
    err << "recipe_design: " << managerPath << " is not a recipe manager record\n";
    return 1;
  }
  RecipeManager manager;
  manager.ReadJson(*json);

  std::vector<std::pair<fs::path, std::string>> pendingWrites;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& command = args[i];
    if (command == "collect") {
      // The table is moved out and handed back as an argument, the same route collect-dir takes,
      // so the manager's own table is empty when the call begins.
      std::vector<std::unique_ptr<Recipe>> own = std::move(manager.recipes);
      manager.recipes.clear();
      if (!manager.CollectAllRecipesButton(std::move(own))) {
        err << "recipe_design: some recipe keys are not unique decimal ids\n";
        return 1;
      }
      out << "collected " << manager.recipes.size() << " recipes\n";
    } else if (command == "collect-dir") {
      if (i + 1 >= args.size()) {
        err << "recipe_design: collect-dir needs a folder\n" << USAGE;
        return 2;
      }
      // Stepping i here consumes the folder name, so the loop does not take it for the next
      // command.
      const fs::path dir = args[++i];
      std::vector<std::unique_ptr<Recipe>> loaded;
      std::vector<RecipeFile> files;
      if (!LoadRecipeDir(dir, loaded, files, err)) return 1;
      // Moving the vector of unique_ptr leaves the recipes at their addresses, so these pointers,
      // taken beforehand, still give file order afterwards. They rely on the manager keeping those
      // objects alive.
      std::vector<Recipe*> order;
      for (const auto& recipe : loaded) order.push_back(recipe.get());
      if (!manager.CollectAllRecipesButton(std::move(loaded))) {
        err << "recipe_design: some recipe keys in " << dir.string()
            << " are not unique decimal ids\n";
        return 1;
      }
      int assigned = 0;
      for (std::size_t k = 0; k < files.size(); ++k) {
        // A key "5" that is still "5" queues nothing; an empty key that became an id queues a
        // rewrite. The text is rendered now, so later commands do not alter it.
        if (files[k].keyBefore == order[k]->recipeKey) continue;
        pendingWrites.emplace_back(files[k].path, Pretty(order[k]->ToJson()));
        ++assigned;
      }
      out << "collected " << files.size() << " recipes from " << dir.string() << ", " << assigned
          << " new ids\n";
    } else if (command == "magic") {
      manager.MagicButton();
    } else if (command == "serialize") {
      manager.SerializeCostValues();
    } else if (command == "deserialize") {
      if (!manager.DeserializeCostValues()) {
        err << "recipe_design: serializedString is not a recipe-days record\n";
        return 1;
      }
    } else if (command == "print-days") {
      // Shows the days as the commands before it left them. The run still ends by rewriting the
      // manager file.
      out << manager.SerializeDays() << "\n";
    } else {
      err << "recipe_design: unknown command \"" << command << "\"\n" << USAGE;
      return 2;
    }
  }

  // A recipe file that cannot be written ends the run before the manager is saved, so the manager
  // is not stored with an id its recipe file failed to take.
  for (const auto& [path, content] : pendingWrites) {
    if (!platform::WriteTextFileAtomic(path.string(), content)) {
      err << "recipe_design: cannot write " << path.string() << "\n";
      return 1;
    }
  }
  if (!platform::WriteTextFileAtomic(managerPath, Pretty(manager.WriteJson()))) {
    err << "recipe_design: cannot write " << managerPath << "\n";
    return 1;
  }
  return 0;
}
