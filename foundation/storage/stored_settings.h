// The one static gateway to the platform's key-value store of settings.
//
// Every read takes a default for an absent key. Writes reach the disk only at Save() (or
// with saveImmediately, DeleteKey and DeleteAll). Encodings: bool as the int 1 / 0 with 1010
// meaning "unset"; a date as the decimal text of DateTime::ToBinary; an enum as its int.
// Damaged entries read as the caller's default with a warning; nothing here throws.
#pragma once

#include <string>
#include <type_traits>

#include "foundation/storage/date_time.h"

class StoredSettings {
 public:
  static inline const std::string DefaultStringValue;
  static constexpr bool DEFAULT_BOOL = false;
  static constexpr int BOOL_TRUE_INT_VALUE = 1;
  static constexpr int BOOL_UNDEF_INT_VALUE = 1010;
  static constexpr int DEFAULT_INT_VALUE = 0;
  static constexpr float DEFAULT_FLOAT_VALUE = 0.0f;
  static constexpr int TRUE_INT_VALUE = 1;
  static constexpr int FALSE_INT_VALUE = 0;

  static void SetInt(const std::string& key, int value, bool saveImmediately = false);
  static void SetFloat(const std::string& key, float value, bool saveImmediately = false);
  static void SetString(const std::string& key, const std::string& value,
                        bool saveImmediately = false);
  static void SetBool(const std::string& key, bool value, bool saveImmediately = false);
  static void SetDate(const std::string& key, const DateTime& value, bool saveImmediately = false);

  static int GetInt(const std::string& key, int defaultValue = DEFAULT_INT_VALUE);
  static float GetFloat(const std::string& key, float defaultValue = DEFAULT_FLOAT_VALUE);
  static std::string GetString(const std::string& key,
                               const std::string& defaultValue = DefaultStringValue);
  // The default when the key is absent or holds 1010; otherwise whether it holds 1.
  static bool GetBool(const std::string& key, bool defaultValue = DEFAULT_BOOL);
  // The default when the key is absent, empty or not a decimal 64-bit number (with a warning).
  static DateTime GetDate(const std::string& key, const DateTime& defaultValue);

  template <class E>
  static void SetEnumValue(const std::string& key, E value, bool saveImmediately = false) {
    static_assert(std::is_enum_v<E>);
    SetInt(key, static_cast<int>(value), saveImmediately);
  }
  template <class E>
  static E GetEnumValue(const std::string& key, E defaultValue) {
    static_assert(std::is_enum_v<E>);
    return static_cast<E>(GetInt(key, static_cast<int>(defaultValue)));
  }

  static bool HasKey(const std::string& key);
  // Removes the key and saves at once.
  static void DeleteKey(const std::string& key);
  // Removes every key and saves at once.
  static void DeleteAll();
  static void Save();
};
