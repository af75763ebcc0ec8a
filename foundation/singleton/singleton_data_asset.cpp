/*
 * Fetches a named resource as parsed JSON, leaving out untouched when the store gives none.
 */
#include "foundation/singleton/singleton_data_asset.h"

#include "platform/resources/resources.h"

namespace detail {

bool LoadDataAssetJson(const std::string& name, nlohmann::json& out) {
  std::optional<platform::Json> json = platform::Resources::LoadJson(name);
  if (!json) return false;
  out = std::move(*json);
  return true;
}

}  // namespace detail
