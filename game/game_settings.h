// The game's single tuning asset: the 0-based level from which the rate-us popup may appear.
//
// The loading screen replaces rateUsPopupLevel once with the remote value minus 1. Design data
// (the resource "GameSettings"): {"rateUsPopupLevel":5}.
#pragma once

#include "foundation/singleton/singleton_data_asset.h"

class GameSettings : public SingletonDataAsset<GameSettings> {
 public:
  int rateUsPopupLevel = 5;

  bool FromJson(const nlohmann::json& json) override;
};
