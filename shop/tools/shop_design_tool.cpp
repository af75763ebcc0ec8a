/*
 * Edits a shop manager's JSON file from the command line: it takes in item and price assets from
 * folders and converts the layout and prices to and from their serialized strings.
 * RunShopDesignTool parses the arguments, loads the manager and runs the commands in order on that
 * one object. Collect commands go through CollectCommand, which loads a folder with LoadAssetFiles
 * and queues the asset files that got new ids. Files are written only after the last command has
 * succeeded and the layout resolves, so an earlier failure leaves them as they were.
 */
#include "shop/tools/shop_design_tool.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <random>

#include "platform/log/log.h"
#include "platform/storage/text_file.h"
#include "shop/shop_asset_json.h"
#include "shop/shop_manager.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* USAGE =
    "Usage: shop_design [--seed N] MANAGER_JSON COMMAND [COMMAND...]\n"
    "Runs the commands in order on the shop manager's design data, then writes it back.\n"
    "Commands:\n"
    "  collect-items DIR        take every *.json item asset of DIR as the shop items;\n"
    "                           empty keys get new ids, written back into their files\n"
    "  collect-costs DIR        the same for the prices\n"
    "  serialize-shop-info      layout -> shopInfoSerializedString\n"
    "  serialize-cost-values    prices -> costValuesSerializedString\n"
    "  deserialize-shop-info    shopInfoSerializedString -> layout\n"
    "  deserialize-cost-values  costValuesSerializedString -> prices\n"
    "Options:\n"
    "  --seed N   seed of the id draws (default: random)\n"
    "  --help     this text\n";

std::optional<std::string> ReadFile(const fs::path& path) {
  return platform::ReadTextFile(path.string());
}

// Indents by two spaces. The replace handler substitutes invalid UTF-8, where the default handler
// would throw.
std::string Pretty(const shop_json::OrderedJson& record) {
  return record.dump(2, ' ', false, shop_json::Json::error_handler_t::replace) + "\n";
}

// One asset file of a collect command.
struct AssetFile {
  fs::path path;
  shop_json::Json record;
};

// Every *.json record of `dir`, by file name. False (with a message) on any unreadable file.
bool LoadAssetFiles(const fs::path& dir, std::vector<AssetFile>& files, std::ostream& err) {
  std::error_code error;
  if (!fs::is_directory(dir, error)) {
    err << "shop_design: " << dir.string() << " is not a folder\n";
    return false;
  }
  std::vector<fs::path> paths;
  // If the folder cannot be opened the loop runs zero times, so the error check after it is what
  // tells a failure from an empty folder.
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      paths.push_back(entry.path());
  }
  if (error) {
    err << "shop_design: cannot list " << dir.string() << ": " << error.message() << "\n";
    return false;
  }
  // Directory order is unspecified. Sorting hands the assets over in the same order on each run,
  // which a repeatable --seed result needs. The order is textual: "10.json" comes before "2.json".
  std::sort(paths.begin(), paths.end());
  for (const auto& path : paths) {
    auto text = ReadFile(path);
    // An unreadable file and text that does not parse to an object both end as an empty record and
    // share one message.
    auto record = text ? shop_json::ParseObject(*text) : std::nullopt;
    if (!record) {
      err << "shop_design: " << path.string() << " is not a JSON record\n";
      return false;
    }
    files.push_back({path, std::move(*record)});
  }
  return true;
}

// Shared by items and prices; the callables supply what differs between them. New ids are found by
// comparing each asset's key before and after collect, and the changed files are only queued in
// pendingWrites. Returns false once a message has been written to err.
template <class Asset, class Read, class Write, class Collect, class KeyOf>
bool CollectCommand(const fs::path& dir, std::mt19937& random, std::ostream& out, std::ostream& err,
                    Read read, Write write, Collect collect, KeyOf keyOf,
                    std::vector<std::pair<fs::path, std::string>>& pendingWrites) {
  std::vector<AssetFile> files;
  if (!LoadAssetFiles(dir, files, err)) return false;
  std::vector<std::unique_ptr<Asset>> assets;
  std::vector<std::string> keysBefore;
  for (const auto& file : files) {
    auto asset = read(file.record);
    if (!asset) {
      err << "shop_design: " << file.path.string() << " is not a valid asset\n";
      return false;
    }
    // Copied now, because collect may fill in empty keys on the same objects.
    keysBefore.push_back(keyOf(*asset));
    assets.push_back(std::move(asset));
  }
  // Taken before the vector is moved away, and kept in file order so that index i matches files
  // and keysBefore. The loop below reads through these pointers, so collect must keep the assets
  // alive when it succeeds.
  std::vector<Asset*> order;
  for (const auto& asset : assets) order.push_back(asset.get());
  if (!collect(std::move(assets), random)) {
    err << "shop_design: some keys in " << dir.string() << " are not unique decimal ids\n";
    return false;
  }
  int assigned = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // An asset that kept its key is not rewritten, so its file keeps its own formatting. Three
    // files of which one had an empty key give "collected 3" and "1 new ids".
    if (keysBefore[i] == keyOf(*order[i])) continue;
    pendingWrites.emplace_back(files[i].path, Pretty(write(*order[i])));
    ++assigned;
  }
  out << "collected " << files.size() << " from " << dir.string() << ", " << assigned
      << " new ids\n";
  return true;
}

}  // namespace

// Returns 0 on success or for --help, 1 when data or files fail, and 2 when the arguments are
// wrong.
int RunShopDesignTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<unsigned> seed;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      out << USAGE;
      return 0;
    }
    if (args[i] == "--seed") {
      unsigned value = 0;
      const std::string* text = i + 1 < args.size() ? &args[i + 1] : nullptr;
      // The parse must reach the end of the text, which rejects "12x" and "-5". Empty text would
      // pass that test, as its start is its end, so it is checked separately.
      if (!text ||
          std::from_chars(text->data(), text->data() + text->size(), value).ptr !=
              text->data() + text->size() ||
          text->empty()) {
        err << "shop_design: --seed needs a number\n" << USAGE;
        return 2;
      }
      seed = value;
      // Steps over the number so it is not taken for the manager path or a command.
      ++i;
      continue;
    }
    rest.push_back(args[i]);
  }
  if (rest.size() < 2) {
    err << USAGE;
    return 2;
  }

  const fs::path managerPath = rest[0];
  auto managerText = ReadFile(managerPath);
  if (!managerText) {
    err << "shop_design: cannot read " << managerPath.string() << "\n";
    return 1;
  }
  auto managerRecord = shop_json::ParseObject(*managerText);
  if (!managerRecord) {
    err << "shop_design: " << managerPath.string() << " is not a JSON record\n";
    return 1;
  }
  // The layout as the file names it: collected assets may bring keys it names, so it is
  // resolved again after every collect and checked once all commands ran.
  ShopInfosSerializable layout;
  if (auto it = managerRecord->find("shopInfo"); it != managerRecord->end()) {
    layout = ShopInfosSerializable::FromJson(it->dump()).value_or(ShopInfosSerializable{});
    // With the entry removed, ReadJson sees only the rest of the record, and the layout goes in
    // through SetShopInfo, where unknown keys can be tolerated for now.
    managerRecord->erase(it);
  }
  ShopManager manager;
  manager.ReadJson(*managerRecord);
  manager.SetShopInfo(layout, /*reportUnknownKeys=*/false);

  // One generator serves all the commands, so a second collect continues the draws of the first.
  // Repeating a run's ids takes the same seed and the same command order.
  std::mt19937 random(seed ? *seed : std::random_device{}());
  std::vector<std::pair<fs::path, std::string>> pendingWrites;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    const std::string& command = rest[i];
    const bool needsDir = command == "collect-items" || command == "collect-costs";
    if (needsDir && i + 1 >= rest.size()) {
      err << "shop_design: " << command << " needs a folder\n";
      return 2;
    }
    bool ok = true;
    if (command == "collect-items") {
      // The increment consumes the folder argument, so the loop goes on with the next command; the
      // check above made sure it exists.
      ok = CollectCommand<ShopItemBase>(
          rest[++i], random, out, err, &ShopAssetJson::ReadShopItem, &ShopAssetJson::WriteShopItem,
          [&](auto assets, std::mt19937& r) {
            return manager.CollectAllShopItems(std::move(assets), r);
          },
          [](const ShopItemBase& item) { return item.ContentKey(); }, pendingWrites);
      manager.SetShopInfo(layout, /*reportUnknownKeys=*/false);
    } else if (command == "collect-costs") {
      ok = CollectCommand<CostValue>(
          rest[++i], random, out, err, &ShopAssetJson::ReadCostValue,
          &ShopAssetJson::WriteCostValue,
          [&](auto assets, std::mt19937& r) {
            return manager.CollectAllCostValues(std::move(assets), r);
          },
          [](const CostValue& cost) { return cost.CostKey(); }, pendingWrites);
      manager.SetShopInfo(layout, /*reportUnknownKeys=*/false);
    } else if (command == "serialize-shop-info") {
      manager.SerializeShopInfo();
    } else if (command == "serialize-cost-values") {
      manager.SerializeCostValues();
    } else if (command == "deserialize-shop-info") {
      manager.DeserializeShopInfo();
      // The copy has to follow the manager here, or the final SetShopInfo would put the file's
      // earlier layout back over the deserialized one.
      layout = manager.ShopInfoToSerializable();
    } else if (command == "deserialize-cost-values") {
      // The layout is resolved against the new prices by a later SetShopInfo, at the latest the
      // one after the loop.
      manager.DeserializeCostValues();
    } else {
      err << "shop_design: unknown command \"" << command << "\"\n" << USAGE;
      return 2;
    }
    // Leaving here drops the queued writes, including those of earlier collects that succeeded.
    if (!ok) return 1;
  }

  if (!manager.SetShopInfo(layout)) {
    err << "shop_design: the layout names prices or items that do not exist\n";
    return 1;
  }
  manager.ValidateDesignData();
  // Queued last, so asset files with new ids are on disk before the manager that was built from
  // them.
  pendingWrites.emplace_back(managerPath, Pretty(manager.WriteJson()));
  for (const auto& [path, text] : pendingWrites) {
    if (!platform::WriteTextFileAtomic(path.string(), text)) {
      err << "shop_design: cannot write " << path.string() << "\n";
      return 1;
    }
  }
  out << "wrote " << managerPath.string() << "\n";
  return 0;
}
