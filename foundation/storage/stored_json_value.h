// A record stored as JSON text under one key.
//
// T is a default-constructible record with the platform JSON hooks (from_json with ReadField,
// to_json): fields absent from the text keep their defaults. Equality is by serialised text,
// so a record changed in place and assigned back is written. Text that does not read as a T
// gives the default with a warning; nothing throws.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "foundation/storage/stored_value.h"
#include "platform/log/log.h"
#include "platform/storage/json.h"

template <class T>
class StoredJsonValue : public StoredValue<T> {
 public:
  StoredJsonValue(std::string prefsKey, T defaultValue)
      : StoredValue<T>(prefsKey, Deserialize(prefsKey, std::move(defaultValue))) {}

  // JSON text of the current value.
  std::string Serialize() const { return platform::SerializeRecord(this->Value()); }

  // The record under prefsKey; a copy of defaultValue when the entry is empty or damaged.
  static T Deserialize(const std::string& prefsKey, T defaultValue) {
    const std::string text = StoredSettings::GetString(prefsKey);
    if (text.empty()) return defaultValue;
    std::optional<T> record = platform::ParseRecord<T>(text, prefsKey);
    if (!record) {
      platform::LogWarning("Stored value ", prefsKey, " cannot be read; using the default");
      return defaultValue;
    }
    return std::move(*record);
  }

 protected:
  void StoreValue(const T& value) override {
    StoredSettings::SetString(this->currentPrefsKey, platform::SerializeRecord(value), false);
  }
  bool IsCurrent(const T& value) const override {
    return platform::SerializeRecord(value) == Serialize();
  }
};
