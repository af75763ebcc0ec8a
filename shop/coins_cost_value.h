// A price in coins: {"coinsValue": n} as its own record.
//
// A coins value below 1 is refused when read from text, so tuning data can
// neither make an item free nor pay the player for buying it.
#pragma once

#include "shop/cost_value.h"

class CoinsCostValue : public CostValue {
 public:
  ::CostType CostType() const override { return CostType::Coins; }
  int CoinsValue() const { return coinsValue; }

 protected:
  bool DeserializeInternal(std::string_view jsonData) override;
  std::string SerializeInternal() const override;

 private:
  int coinsValue = 0;

  friend class ShopAssetJson;
};
