/*
 * Loads lists of allowed strings from JSON and shares one object per name among its callers.
 * TryGetMutableEnum fills a process-wide cache through Load, and MutableEnumAttribute adds a cache
 * of its own on top, so it keeps its result even after the shared one is cleared.
 */
#include "foundation/util/mutable_enum.h"

#include <map>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace {
std::map<std::string, std::shared_ptr<MutableEnum>>& Assets() {
  static std::map<std::string, std::shared_ptr<MutableEnum>> assets;
  static const bool hooked = [] {
    platform::RegisterTestReset([] { Assets().clear(); });
    return true;
  }();
  (void)hooked;
  return assets;
}

std::shared_ptr<MutableEnum> Load(const std::string& name) {
  const auto json = platform::Resources::LoadJson(name);
  if (!json) return nullptr;
  auto asset = std::make_shared<MutableEnum>();
  auto it = json->find("elements");
  // The end check must come before the iterator is dereferenced.
  if (!json->is_object() || it == json->end() || !it->is_array()) {
    platform::LogError("MutableEnum \"", name, "\" has no \"elements\" list");
    return nullptr;
  }
  for (const auto& element : *it) {
    // Entries that are not strings are dropped, so ["a", 3, "b"] yields two elements. An empty
    // list still makes a valid asset.
    if (element.is_string()) asset->elements.push_back(element.get<std::string>());
  }
  return asset;
}
}  // namespace

bool MutableEnum::TryGetMutableEnum(const std::string& name, std::shared_ptr<MutableEnum>& asset) {
  auto& assets = Assets();
  auto it = assets.find(name);
  if (it == assets.end()) it = assets.emplace(name, Load(name)).first;  // misses are cached too
  // On a miss this overwrites the caller's pointer with null.
  asset = it->second;
  return asset != nullptr;
}

const std::shared_ptr<MutableEnum>& MutableEnumAttribute::Load() {
  // A separate flag is needed because a null asset may also mean that the lookup already failed.
  if (!_loaded) {
    _loaded = true;
    MutableEnum::TryGetMutableEnum(_resourceName, _asset);
  }
  return _asset;
}
