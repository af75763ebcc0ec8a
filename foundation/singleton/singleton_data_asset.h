// Base of every single data asset (design-time tables: game settings, recipes, levels, shop).
//
// T::Instance() loads the asset on first use from the resource store by T's unqualified
// type name (data/<Name>.json or an embedded default) and reads it with T's FromJson; when
// there is none, or it does not read as a T, a default-valued T is used with the warning
// "No instance of <Name> found, using default values". The object stays cached for the
// run; callers always get an object. T derives from SingletonDataAsset<T> and is
// default-constructible.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/scene/type_name.h"

namespace detail {
// The JSON text of the resource `name`, parsed; false (nothing logged) when there is none.
// A resource that is not valid JSON logs an error and gives false.
bool LoadDataAssetJson(const std::string& name, nlohmann::json& out);
}  // namespace detail

template <class T>
class SingletonDataAsset {
 public:
  virtual ~SingletonDataAsset() = default;

  // T's resource name.
  static std::string FileName() { return std::string(platform::TypeName<T>()); }

  static T* Instance() {
    EnsureResetHook();
    if (cachedInstance) return cachedInstance.get();
    cachedInstance = Load();
    if (!cachedInstance) {
      platform::LogWarning("No instance of ", FileName(), " found, using default values");
      cachedInstance = std::make_unique<T>();
    }
    cachedInstance->OnInstanceCreated();
    return cachedInstance.get();
  }

  // Loads the asset when not yet cached (OnInstanceCreated runs as for Instance); never
  // creates a default.
  static bool DoesInstanceExist() {
    EnsureResetHook();
    if (cachedInstance) return true;
    cachedInstance = Load();
    if (!cachedInstance) return false;
    cachedInstance->OnInstanceCreated();
    return true;
  }

  // Reads the asset's fields from its JSON; false when the JSON is not a T.
  virtual bool FromJson(const nlohmann::json& json) = 0;
  // Called once after each load or creation (by Instance or DoesInstanceExist).
  virtual void OnInstanceCreated() {}

 protected:
  SingletonDataAsset() = default;
  SingletonDataAsset(const SingletonDataAsset&) = default;
  SingletonDataAsset& operator=(const SingletonDataAsset&) = default;

 private:
  static std::unique_ptr<T> Load() {
    nlohmann::json json;
    if (!detail::LoadDataAssetJson(FileName(), json)) return nullptr;
    auto asset = std::make_unique<T>();
    bool read = false;
    try {
      read = asset->FromJson(json);
    } catch (const nlohmann::json::exception& e) {
      platform::LogError("Data asset ", FileName(), " cannot be read: ", e.what());
    }
    return read ? std::move(asset) : nullptr;
  }

  static void EnsureResetHook() {
    static const bool registered = [] {
      platform::RegisterTestReset([] { cachedInstance.reset(); });
      return true;
    }();
    (void)registered;
  }

  static inline std::unique_ptr<T> cachedInstance;
};
