// A knife: the cutting board's knife template and the hand the stages put on.
#pragma once

#include "shop/shop_item_base.h"

class Knife;
class Hand;

class KnifeShopItem : public ConcreteShopItemBase<Knife> {
 public:
  ItemType CurrentItemType() const override { return ItemType::Knife; }
  // Name of the template whose root carries a Hand.
  const std::string& HandTemplate() const { return handTemplate; }

 protected:
  // A knife has no data of its own in text form.
  bool DeserializeInternal(std::string_view) override { return false; }
  std::string SerializeInternal() const override { return {}; }

 private:
  std::string handTemplate;

  friend class ShopAssetJson;
};
