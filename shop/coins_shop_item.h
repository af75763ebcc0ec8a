// A coin pack: opening it pays coinsCount coins. Its own record is {"coinsCount": n}.
//
// The coins are added to the balance at once, as a delta; the fly-in effect
// only animates the counter. A pack is consumable, so it can be opened again.
#pragma once

#include "shop/shop_item_base.h"

class CoinsShopItem : public ShopItemBase {
 public:
  ItemType CurrentItemType() const override { return ItemType::Coins; }
  int CoinsCount() const { return coinsCount; }

 protected:
  void OpenInternal() override;
  bool DeserializeInternal(std::string_view jsonData) override;
  std::string SerializeInternal() const override;

 private:
  int coinsCount = 0;

  friend class ShopAssetJson;
};
