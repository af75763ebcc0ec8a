/*
 * Passes typed reads and writes to the platform settings store, turning bools into ints and dates
 * into decimal text on the way. Setters change the store first and save afterwards only when
 * asked, while both delete methods save at once.
 */
#include "foundation/storage/stored_settings.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "platform/log/log.h"
#include "platform/storage/settings_store.h"

using platform::Settings;

void StoredSettings::SetInt(const std::string& key, int value, bool saveImmediately) {
  Settings::SetInt(key, value);
  if (saveImmediately) Save();
}

void StoredSettings::SetFloat(const std::string& key, float value, bool saveImmediately) {
  Settings::SetFloat(key, value);
  if (saveImmediately) Save();
}

void StoredSettings::SetString(const std::string& key, const std::string& value,
                               bool saveImmediately) {
  Settings::SetString(key, value);
  if (saveImmediately) Save();
}

void StoredSettings::SetBool(const std::string& key, bool value, bool saveImmediately) {
  SetInt(key, value ? TRUE_INT_VALUE : FALSE_INT_VALUE, saveImmediately);
}

void StoredSettings::SetDate(const std::string& key, const DateTime& value, bool saveImmediately) {
  // Text carries the full 64-bit packed value, sign included, which an int entry could not hold.
  SetString(key, std::to_string(value.ToBinary()), saveImmediately);
}

int StoredSettings::GetInt(const std::string& key, int defaultValue) {
  return Settings::GetInt(key, defaultValue);
}

float StoredSettings::GetFloat(const std::string& key, float defaultValue) {
  return Settings::GetFloat(key, defaultValue);
}

std::string StoredSettings::GetString(const std::string& key, const std::string& defaultValue) {
  return Settings::GetString(key, defaultValue);
}

bool StoredSettings::GetBool(const std::string& key, bool defaultValue) {
  // Using 1010 as the default makes an absent key and a stored 1010 look alike. A stored 7 is
  // neither 1010 nor 1, so it reads as false whatever the caller's default.
  const int stored = GetInt(key, BOOL_UNDEF_INT_VALUE);
  if (stored == BOOL_UNDEF_INT_VALUE) return defaultValue;
  return stored == BOOL_TRUE_INT_VALUE;
}

DateTime StoredSettings::GetDate(const std::string& key, const DateTime& defaultValue) {
  const std::string text = GetString(key);
  // Absent and empty entries end here without a warning.
  if (text.empty()) return defaultValue;
  int64_t packed = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, packed);
  // Both checks are needed: "12x" parses as 12 without error but stops before the x, while a
  // number beyond 64 bits sets the error.
  if (error != std::errc() || stop != end) {
    platform::LogWarning("Stored date ", key, " is not a number (\"", text,
                         "\"); using the default");
    return defaultValue;
  }
  return DateTime::FromBinary(packed);
}

bool StoredSettings::HasKey(const std::string& key) { return Settings::HasKey(key); }

void StoredSettings::DeleteKey(const std::string& key) {
  Settings::DeleteKey(key);
  Save();
}

void StoredSettings::DeleteAll() {
  Settings::DeleteAll();
  Save();
}

void StoredSettings::Save() { Settings::Save(); }
