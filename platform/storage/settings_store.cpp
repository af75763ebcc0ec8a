#include "platform/storage/settings_store.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>

#include "platform/log/log.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/json.h"
#include "platform/storage/text_file.h"

namespace platform {
namespace {

constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

std::string TimestampText() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

}  // namespace

SettingsStore::SettingsStore(std::string folder) : _folder(std::move(folder)) {}

std::string SettingsStore::FilePath() const {
  std::string path = _folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + FILE_NAME;
}

void SettingsStore::Load() {
  const std::string path = FilePath();
  std::map<std::string, Value> loaded;
  if (!FileExists(path)) {
    std::lock_guard<std::mutex> lock(_mutex);
    _values.clear();
    return;
  }
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    LogError("Settings file ", path, " could not be read; starting with empty settings");
    std::lock_guard<std::mutex> lock(_mutex);
    _values.clear();
    return;
  }
  std::string fault;
  const std::optional<Json> json = ParseJson(*text, "settings file " + path);
  if (!json) {
    fault = "not valid JSON";
  } else if (!json->is_object()) {
    fault = "not a JSON object";
  } else {
    auto section = [&](const char* name) -> const Json* {
      const auto it = json->find(name);
      if (it == json->end()) return nullptr;
      if (!it->is_object()) {
        fault = std::string("\"") + name + "\" is not an object";
        return nullptr;
      }
      return &*it;
    };
    if (const Json* ints = section(kInts)) {
      for (const auto& [key, value] : ints->items()) {
        int v = 0;
        if (!json_detail::ReadInteger(value, v)) {
          fault = "int \"" + key + "\" has a value of the wrong type";
          break;
        }
        loaded[key] = v;
      }
    }
    if (const Json* floats = fault.empty() ? section(kFloats) : nullptr) {
      for (const auto& [key, value] : floats->items()) {
        if (!value.is_number() ||
            std::fabs(value.get<double>()) > std::numeric_limits<float>::max()) {
          fault = "float \"" + key + "\" has a value of the wrong type";
          break;
        }
        loaded[key] = value.get<float>();
      }
    }
    if (const Json* strings = fault.empty() ? section(kStrings) : nullptr) {
      for (const auto& [key, value] : strings->items()) {
        if (!value.is_string()) {
          fault = "string \"" + key + "\" has a value of the wrong type";
          break;
        }
        loaded[key] = value.get<std::string>();
      }
    }
  }
  if (!fault.empty()) {
    KeepDamagedFile(path, fault);
    loaded.clear();
  }
  std::lock_guard<std::mutex> lock(_mutex);
  _values = std::move(loaded);
}

void SettingsStore::KeepDamagedFile(const std::string& path, const std::string& why) {
  std::string aside = path + ".damaged-" + TimestampText();
  std::error_code error;
  for (int n = 1; std::filesystem::exists(aside, error); ++n) {
    aside = path + ".damaged-" + TimestampText() + "-" + std::to_string(n);
  }
  std::filesystem::rename(path, aside, error);
  if (error) {
    std::filesystem::copy_file(path, aside, error);
  }
  if (error) {
    LogError("Settings file ", path, " is damaged (", why,
             ") and could not be kept aside: ", error.message(), "; starting with empty settings");
    return;
  }
  LogError("Settings file ", path, " is damaged (", why, "); kept as ", aside,
           "; starting with empty settings");
}

bool SettingsStore::Save() {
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
  if (!WriteTextFileAtomic(path, ToJsonText(root, 2))) {
    LogError("Settings were not saved; the values stay in memory");
    return false;
  }
  return true;
}

void SettingsStore::SetInt(const std::string& key, int value) {
  std::lock_guard<std::mutex> lock(_mutex);
  _values[key] = value;
}

void SettingsStore::SetFloat(const std::string& key, float value) {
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

std::mutex g_storeMutex;
std::unique_ptr<SettingsStore> g_store;

}  // namespace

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
  store->Load();
  std::lock_guard<std::mutex> lock(g_storeMutex);
  g_store = std::move(store);
}

void Settings::ResetForTests() {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  g_store.reset();
}

}  // namespace platform
