// PoolTest: an exercise of both pool kinds. At its first frame it pops ten items from a
// template pool and ten from an asset-store pool, scatters them and gives each back after a
// random 3 to 10 s of game time.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class PoolTest : public platform::Component {
  PLATFORM_COMPONENT(PoolTest)

 public:
  static constexpr const char* TEMPLATE_POOL_ID = "PoolTestTemplates";
  static constexpr const char* ASSET_POOL_ID = "PoolTestAssets";
  static constexpr int ITEM_COUNT = 10;

  std::vector<platform::Handle<platform::GameObject>> templates;
  std::vector<std::string> assetKeys;
  platform::Handle<platform::Transform> templateParent;
  platform::Handle<platform::Transform> assetParent;

  void OnFirstFrame() override;
};
