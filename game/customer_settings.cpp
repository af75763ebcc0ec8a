/*
 * Reads customer settings from JSON and keeps them by name in one process-wide cache. Find looks
 * in the cache, then loads the resource, lets FromJson choose the class by its "type" field, and
 * stores the result. The cache owns the objects, so callers of Find get borrowed pointers.
 */
#include "game/customer_settings.h"

#include <map>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace {

std::map<std::string, std::unique_ptr<BaseCustomerSettings>>& Cache() {
  static std::map<std::string, std::unique_ptr<BaseCustomerSettings>> cache;
  static const bool registered = [] {
    // The initialiser of the static flag runs once, so the reset is registered a single time
    // however often Cache() is called. Clearing the map destroys the settings, so pointers from
    // Find must not be kept across a reset.
    platform::RegisterTestReset([] { cache.clear(); });
    return true;
  }();
  (void)registered;
  return cache;
}

}  // namespace

void MaleCustomerSettings::ReadJson(const platform::Json& json, const std::string& context) {
  using platform::ReadField;
  ReadField(json, "hairstyleType", hairstyleType, MaleCustomerHairstyleType::None, context);
  ReadField(json, "clothesType", clothesType, MaleCustomerClothesType::None, context);
  ReadField(json, "mustacheType", mustacheType, MaleCustomerMustacheType::None, context);
}

void FemaleCustomerSettings::ReadJson(const platform::Json& json, const std::string& context) {
  using platform::ReadField;
  ReadField(json, "hairstyleType", hairstyleType, FemaleCustomerHairstyleType::None, context);
  ReadField(json, "clothesType", clothesType, FemaleCustomerClothesType::None, context);
}

void CustomerSettingsLibrary::Register(const std::string& name,
                                       std::unique_ptr<BaseCustomerSettings> settings) {
  // Replacing a name destroys its former settings, and with them the target of any pointer Find
  // gave out for that name.
  Cache()[name] = std::move(settings);
}

BaseCustomerSettings* CustomerSettingsLibrary::Find(const std::string& name) {
  auto& cache = Cache();
  const auto it = cache.find(name);
  if (it != cache.end()) return it->second.get();
  // This comes after the lookup, so an entry registered under the empty name would still be found.
  if (name.empty()) {
    platform::LogError("CustomerSettingsLibrary: the recipe names no customer settings");
    return nullptr;
  }
  const std::optional<platform::Json> json = platform::Resources::LoadJson(name);
  // A failure is not cached, so the next Find for the same name tries the resource again and logs
  // again.
  if (!json) {
    platform::LogError("CustomerSettingsLibrary: no customer settings \"", name, "\"");
    return nullptr;
  }
  std::unique_ptr<BaseCustomerSettings> settings = FromJson(*json, name);
  if (!settings) return nullptr;
  // The raw pointer is taken before the move, which leaves the unique_ptr empty.
  BaseCustomerSettings* found = settings.get();
  cache[name] = std::move(settings);
  return found;
}

std::unique_ptr<BaseCustomerSettings> CustomerSettingsLibrary::FromJson(
    const platform::Json& json, const std::string& context) {
  std::string type;
  if (!json.is_object() || !platform::ReadField(json, "type", type, std::string(), context)) {
    platform::LogError(context, ": customer settings need a \"type\"");
    return nullptr;
  }
  std::unique_ptr<BaseCustomerSettings> settings;
  if (type == MaleCustomerSettings::TYPE_NAME) {
    settings = std::make_unique<MaleCustomerSettings>();
  } else if (type == FemaleCustomerSettings::TYPE_NAME) {
    settings = std::make_unique<FemaleCustomerSettings>();
  } else {
    platform::LogError(context, ": unknown customer settings type \"", type, "\"");
    return nullptr;
  }
  settings->ReadJson(json, context);
  return settings;
}
