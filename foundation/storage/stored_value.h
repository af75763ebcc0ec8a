// Observable values bound to one key of the stored settings.
//
// A stored value reads its key once, at construction (writing nothing), and writes it back
// on every change; SetValue with the current value neither writes nor notifies. A new
// subscriber receives the current value at once. Writes reach the disk at the next
// StoredSettings::Save(). Two stored values on one key share the entry, not subscribers.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "foundation/storage/date_time.h"
#include "foundation/storage/stored_settings.h"
#include "platform/events/reactive_property.h"

template <class V>
class StoredValue {
 public:
  using Observer = std::function<void(const V&)>;

  virtual ~StoredValue() = default;

  const V& Value() const { return _property.Value(); }
  // Writes through and notifies when `value` differs from the current one.
  void SetValue(V value) {
    if (IsCurrent(value)) return;
    StoreValue(value);
    _property.SetValueAndForceNotify(std::move(value));
  }
  const std::string& CurrentPrefsKey() const { return currentPrefsKey; }

  platform::Subscription Subscribe(Observer observer) const {
    return _property.Subscribe(std::move(observer));
  }
  template <class Owner>
  void Subscribe(Owner& owner, Observer observer) const {
    _property.Subscribe(owner, std::move(observer));
  }
  platform::Observable<V> AsObservable() const { return _property.AsObservable(); }
  int ObserverCount() const { return _property.ObserverCount(); }
  void RemoveAllObservers() { _property.RemoveAllObservers(); }

 protected:
  StoredValue(std::string prefsKey, V initial)
      : currentPrefsKey(std::move(prefsKey)), _property(std::move(initial)) {}
  StoredValue(const StoredValue&) = default;
  StoredValue& operator=(const StoredValue&) = default;

  // The storage step: writes `value` under the key (not saved to disk).
  virtual void StoreValue(const V& value) = 0;
  virtual bool IsCurrent(const V& value) const {
    if constexpr (std::equality_comparable<V>) {
      return _property.Value() == value;
    } else {
      return false;
    }
  }

  std::string currentPrefsKey;

 private:
  platform::ReactiveProperty<V> _property;
};

class StoredIntValue : public StoredValue<int> {
 public:
  StoredIntValue(std::string prefsKey, int defaultValue)
      : StoredValue(prefsKey, StoredSettings::GetInt(prefsKey, defaultValue)) {}

 protected:
  void StoreValue(const int& value) override {
    StoredSettings::SetInt(currentPrefsKey, value, false);
  }
};

class StoredBoolValue : public StoredValue<bool> {
 public:
  StoredBoolValue(std::string prefsKey, bool defaultValue)
      : StoredValue(prefsKey, StoredSettings::GetBool(prefsKey, defaultValue)) {}

 protected:
  void StoreValue(const bool& value) override {
    StoredSettings::SetBool(currentPrefsKey, value, false);
  }
};

class StoredFloatValue : public StoredValue<float> {
 public:
  StoredFloatValue(std::string prefsKey, float defaultValue)
      : StoredValue(prefsKey, StoredSettings::GetFloat(prefsKey, defaultValue)) {}

 protected:
  void StoreValue(const float& value) override {
    StoredSettings::SetFloat(currentPrefsKey, value, false);
  }
};

class StoredStringValue : public StoredValue<std::string> {
 public:
  StoredStringValue(std::string prefsKey, const std::string& defaultValue)
      : StoredValue(prefsKey, StoredSettings::GetString(prefsKey, defaultValue)) {}

 protected:
  void StoreValue(const std::string& value) override {
    StoredSettings::SetString(currentPrefsKey, value, false);
  }
};

class StoredDateTimeValue : public StoredValue<DateTime> {
 public:
  StoredDateTimeValue(std::string prefsKey, const DateTime& defaultValue)
      : StoredValue(prefsKey, StoredSettings::GetDate(prefsKey, defaultValue)) {}

 protected:
  void StoreValue(const DateTime& value) override {
    StoredSettings::SetDate(currentPrefsKey, value, false);
  }
};

// An enum stored as its int.
template <class E>
class StoredEnumValue : public StoredValue<E> {
  static_assert(std::is_enum_v<E>);

 public:
  StoredEnumValue(std::string prefsKey, E defaultValue)
      : StoredValue<E>(prefsKey, StoredSettings::GetEnumValue(prefsKey, defaultValue)) {}

 protected:
  void StoreValue(const E& value) override {
    StoredSettings::SetEnumValue(this->currentPrefsKey, value, false);
  }
};
