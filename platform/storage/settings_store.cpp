/*
 * Keeps typed settings in a map in memory and carries them to and from one JSON file with a
 * section for each kind of value. Load repairs the text, parses it, sorts the entries into a local
 * map and swaps that in; after damage it sets the old file aside and calls Save to put a readable
 * one in its place. Save works the other way, from map to sections to an atomic write. One mutex
 * in the store guards the map and the unwritable state, and a second, global one guards which
 * store the process-wide functions use.
 */
#include "platform/storage/settings_store.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/log/log.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/json.h"
#include "platform/storage/text_file.h"

namespace platform {
namespace {

constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

// `text` with every number outside strings that overflows a double (1e400) replaced by null, so
// one such value reads as a value of the wrong type instead of spoiling the whole file.
std::string WithoutOverflowingNumbers(const std::string& text, bool& replaced) {
  std::string out;
  out.reserve(text.size());
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    // Text inside quotes is copied as it is, so digits in a string value are not taken for a
    // number. In "\"1e400" the backslash sets `escaped`, the next quote therefore does not end the
    // string, and 1e400 stays text.
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      out += c;
      ++i;
      continue;
    }
    if (c == '"') inString = true;
    if (c != '-' && (c < '0' || c > '9')) {
      out += c;
      ++i;
      continue;
    }
    // Takes the whole run of number characters as one token: -1E+999 is judged at once, not as -1
    // and then 999. Only a digit or a minus starts a token, so the e in true is left alone.
    std::size_t end = i + 1;
    while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) != nullptr) ++end;
    const std::string token = text.substr(i, end - i);
    // strtod returns an infinity on overflow. A number too small for a double, such as 1e-400,
    // comes back finite and keeps its text.
    if (std::isinf(std::strtod(token.c_str(), nullptr))) {
      out += "null";
      replaced = true;
    } else {
      out += token;
    }
    i = end;
  }
  return out;
}

}  // namespace

SettingsStore::SettingsStore(std::string folder) : _folder(std::move(folder)) {}

// The folder "saves" and the folder "saves/" both give "saves/settings.json". An empty folder
// gives the bare file name, which is relative to the working directory.
std::string SettingsStore::FilePath() const {
  std::string path = _folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + FILE_NAME;
}

void SettingsStore::Load() {
  const std::string path = FilePath();
  std::map<std::string, Value> loaded;
  RemoveStaleTempFiles(_folder);
  std::error_code error;
  // The overload with an error code does not throw; when the check itself fails it returns false
  // and the load goes on to the next test.
  if (std::filesystem::is_directory(path, error)) {
    LogError("Settings file ", path,
             " is a folder, not a file: progress cannot be saved this run (move the folder away "
             "to save again); playing on with empty settings");
    std::lock_guard<std::mutex> lock(_mutex);
    _unwritable = path + " is a folder";
    _values.clear();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // Forgets the result of an earlier Load, so Save works again once the folder is gone and the
    // settings are loaded anew.
    _unwritable.clear();
  }
  if (!FileExists(path)) {
    std::lock_guard<std::mutex> lock(_mutex);
    _values.clear();
    return;
  }
  // The size is tested before the read, so an oversized file is not brought into memory.
  if (FileLargerThan(path, MAX_STORED_FILE_BYTES)) {
    KeepDamagedFile(path, "larger than " + std::to_string(MAX_STORED_FILE_BYTES) + " bytes", false);
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _values.clear();
    }
    // Save locks _mutex itself and std::mutex is not recursive, so the lock above must have ended
    // with its block.
    Save();
    return;
  }
  const std::optional<std::string> text = ReadTextFile(path);
  // Unlike damage, a failed read leaves the file where it is: this branch neither sets it aside
  // nor saves.
  if (!text) {
    LogError("Settings file ", path, " could not be read; starting with empty settings");
    std::lock_guard<std::mutex> lock(_mutex);
    _values.clear();
    return;
  }
  // Every fault is named; the values that read correctly are kept.
  std::vector<std::string> faults;
  bool replaced = false;
  std::string clean = ReplaceInvalidUtf8(*text, &replaced);
  if (replaced) faults.push_back("holds bytes that are not UTF-8, replaced");
  bool overflowing = false;
  clean = WithoutOverflowingNumbers(clean, overflowing);
  if (overflowing) faults.push_back("holds numbers beyond any range, read as null");
  const std::optional<Json> json = ParseJson(clean, "settings file " + path);
  if (!json) {
    faults.push_back("not valid JSON");
  } else if (!json->is_object()) {
    faults.push_back("not a JSON object");
  } else {
    // Returns a pointer into `json`, valid while that lives. A missing section is no fault and
    // gives nullptr quietly; a section that is not an object gives nullptr and a fault, and the
    // other sections are still read.
    auto section = [&](const char* name) -> const Json* {
      const auto it = json->find(name);
      if (it == json->end()) return nullptr;
      if (!it->is_object()) {
        faults.push_back(std::string("\"") + name + "\" is not an object");
        return nullptr;
      }
      return &*it;
    };
    auto wrongType = [&](const char* kind, const std::string& key) {
      faults.push_back(std::string(kind) + " \"" + TextPrefix(key, 40) +
                       "\" has a value of the wrong type");
    };
    // The sections are read in the order ints, floats, strings into one map, so a key present in
    // two of them ends with the later kind: "k" in both ints and floats becomes a float.
    if (const Json* ints = section(kInts)) {
      for (const auto& [key, value] : ints->items()) {
        int v = 0;
        if (json_detail::ReadInteger(value, v)) {
          loaded[key] = v;
        } else {
          wrongType("int", key);
        }
      }
    }
    if (const Json* floats = section(kFloats)) {
      for (const auto& [key, value] : floats->items()) {
        // Whole numbers are accepted, so 2 reads as 2.0f. The range is tested as a double before
        // narrowing: 1e39 is a valid double but exceeds the largest float, about 3.4e38, and
        // counts as a wrong type.
        if (value.is_number() &&
            std::fabs(value.get<double>()) <= std::numeric_limits<float>::max()) {
          loaded[key] = value.get<float>();
        } else {
          wrongType("float", key);
        }
      }
    }
    if (const Json* strings = section(kStrings)) {
      for (const auto& [key, value] : strings->items()) {
        if (value.is_string()) {
          loaded[key] = value.get<std::string>();
        } else {
          wrongType("string", key);
        }
      }
    }
  }
  if (!faults.empty()) {
    std::string why = faults.front();
    if (faults.size() > 1) why += " and " + std::to_string(faults.size() - 1) + " more";
    // Must run before `loaded` is moved from, since it asks whether anything was kept, and before
    // Save, which writes to the same path. With three faults the reason is the first one followed
    // by " and 2 more".
    KeepDamagedFile(path, why, !loaded.empty());
  }
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _values = std::move(loaded);
  }
  // The file in place now holds what was kept, so the next start reads it cleanly.
  if (!faults.empty()) Save();
}

std::string SettingsStore::Unwritable() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _unwritable;
}

void SettingsStore::KeepDamagedFile(const std::string& path, const std::string& why,
                                    bool keptValues) {
  const char* rest =
      keptValues ? "; the values that read correctly are kept" : "; starting with empty settings";
  if (const std::optional<std::string> aside = KeepDamagedCopy(path)) {
    LogError("Settings file ", path, " is damaged (", why, "); kept as ", *aside, rest);
  } else {
    LogError("Settings file ", path, " is damaged (", why, ") and could not be kept aside", rest);
  }
}

// Copies the values into JSON under the lock, then formats and writes without it, so getters and
// setters do not wait for the disk. A value set after the copy goes out with the next Save.
bool SettingsStore::Save() {
  // Starting from empty objects makes a kind without values come out as {}, which Load accepts as
  // a section.
  Json ints = Json::object(), floats = Json::object(), strings = Json::object();
  std::string path;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    for (const auto& [key, value] : _values) {
      if (const int* i = std::get_if<int>(&value)) {
        ints[key] = *i;
      } else if (const float* f = std::get_if<float>(&value)) {
        floats[key] = *f;
      } else {
        strings[key] = std::get<std::string>(value);
      }
    }
    path = FilePath();
  }
  const Json root{
      {kInts, std::move(ints)}, {kFloats, std::move(floats)}, {kStrings, std::move(strings)}};
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_unwritable.empty()) return false;  // reported once, at Load
  }
  if (!WriteTextFileAtomic(path, ToJsonText(root, 2))) {
    LogError("Settings were not saved; the values stay in memory");
    return false;
  }
  return true;
}

void SettingsStore::SetInt(const std::string& key, int value) {
  std::lock_guard<std::mutex> lock(_mutex);
  // Assigning to the variant changes its kind too, so a float or string held under this key is
  // gone.
  _values[key] = value;
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  // JSON has no form for NaN or infinity. The refusal comes before the map is touched, so an
  // earlier value under the key stays.
  if (!std::isfinite(value)) {
    LogError("Setting \"", key, "\" refused: ", value, " is not a finite number");
    return;
  }
  std::lock_guard<std::mutex> lock(_mutex);
  _values[key] = value;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(_mutex);
  _values[key] = value;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  std::lock_guard<std::mutex> lock(_mutex);
  const auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  // get_if gives null when the key holds another kind, and no conversion is tried.
  const int* value = std::get_if<int>(&it->second);
  return value != nullptr ? *value : defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  std::lock_guard<std::mutex> lock(_mutex);
  const auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : defaultValue;
}

std::string SettingsStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
  std::lock_guard<std::mutex> lock(_mutex);
  const auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : defaultValue;
}

// True for a value of whatever kind, so GetInt can still return its default for a key that exists.
bool SettingsStore::HasKey(const std::string& key) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _values.count(key) > 0;
}

void SettingsStore::DeleteKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(_mutex);
  _values.erase(key);
}

void SettingsStore::DeleteAll() {
  std::lock_guard<std::mutex> lock(_mutex);
  _values.clear();
}

namespace {

// Guards the pointer below, not the values behind it, which the store protects with its own mutex.
std::mutex g_storeMutex;
std::unique_ptr<SettingsStore> g_store;

}  // namespace

// The lock is held through the first Load, so threads arriving together wait for one loaded store.
// The reference is valid until UseFolder or ResetForTests destroys that store; do not keep it
// across those calls.
SettingsStore& Settings::Store() {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  if (!g_store) {
    g_store = std::make_unique<SettingsStore>(DataFolder::Path());
    g_store->Load();
  }
  return *g_store;
}

void Settings::UseFolder(const std::string& folder) {
  auto store = std::make_unique<SettingsStore>(folder);
  // Loading happens before the global lock is taken, so other threads go on with the previous
  // store until the swap. Values not saved in that store are lost with it.
  store->Load();
  std::lock_guard<std::mutex> lock(g_storeMutex);
  g_store = std::move(store);
}

void Settings::ResetForTests() {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  g_store.reset();
}

}  // namespace platform
