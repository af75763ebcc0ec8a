// Key-value store of settings: int, float and string values by key, saved on request.
//
// A key holds one kind of value; writing another kind replaces it, and reading a key as the
// wrong kind returns the caller's default (ints and floats are kept apart). Nothing reaches the
// disk until Save(), which replaces the file atomically and keeps the values in memory on
// failure. A missing file loads as an empty store. A damaged one is logged and renamed aside
// ("settings.json.damaged-<time>"); every value that still reads correctly is kept, only the bad
// ones (or all, when the text does not parse) fall back to the callers' defaults. Load also
// removes the temporary files of interrupted saves. A folder in place of the file is reported
// once at Load: the store works in memory and Save() fails for the rest of the run.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace platform {

class SettingsStore {
 public:
  static constexpr const char* FILE_NAME = "settings.json";

  // The store of `folder`/settings.json; nothing is read until Load().
  explicit SettingsStore(std::string folder);

  // Replaces the values in memory by those of the file.
  void Load();
  // Writes every value; false (logged) when the file could not be written.
  bool Save();
  // Why Save() cannot work this run (a folder in place of the file); empty when it can.
  std::string Unwritable() const;

  void SetInt(const std::string& key, int value);
  // Non-finite values cannot be stored; they are refused with a logged error.
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  const std::string& Folder() const { return _folder; }
  std::string FilePath() const;

 private:
  using Value = std::variant<int, float, std::string>;

  void KeepDamagedFile(const std::string& path, const std::string& why, bool keptValues);

  mutable std::mutex _mutex;
  std::string _folder;
  std::string _unwritable;
  std::map<std::string, Value> _values;
};

// The process-wide store, in the data folder (see DataFolder), loaded on first use.
struct Settings {
  static SettingsStore& Store();

  static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
  static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
  static void SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
  }
  static int GetInt(const std::string& key, int defaultValue = 0) {
    return Store().GetInt(key, defaultValue);
  }
  static float GetFloat(const std::string& key, float defaultValue = 0.0f) {
    return Store().GetFloat(key, defaultValue);
  }
  static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
    return Store().GetString(key, defaultValue);
  }
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static bool Save() { return Store().Save(); }

  // Points the process-wide store at `folder` and loads it (tests, tools).
  static void UseFolder(const std::string& folder);
  // Tests: forgets the process-wide store; the next use loads it from the data folder again.
  static void ResetForTests();
};

}  // namespace platform
