// A price paid by watching a rewarded advert at a design-time advert place.
#pragma once

#include "shop/cost_value.h"

class RewardedVideoCostValue : public CostValue {
 public:
  ::CostType CostType() const override { return CostType::RewardedVideo; }
  const std::string& AdRewardedPlace() const { return adRewardedPlace; }

 protected:
  // The place is design data: remote text never changes it.
  bool DeserializeInternal(std::string_view) override { return false; }
  std::string SerializeInternal() const override { return {}; }

 private:
  std::string adRewardedPlace;

  friend class ShopAssetJson;
};
