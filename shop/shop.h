// A shop takes one kind of payment (its CostType) and performs purchases with it.
//
// Buy always calls back exactly once with a PurchaseResult: at once for coins,
// after the advert closes for a rewarded advert. A missing callback is allowed.
#pragma once

#include <functional>

#include "shop/cost_value.h"
#include "shop/purchase_result.h"
#include "shop/shop_item_base.h"

class Shop {
 public:
  using PurchaseCallback = std::function<void(const PurchaseResult&)>;

  virtual ~Shop() = default;
  virtual ::CostType CostType() const = 0;
  virtual bool CanPurchase(const CostValue* cost) const = 0;
  virtual void Buy(ShopItemBase* item, CostValue* cost,
                   PurchaseCallback onFinishPurchaseCallback) = 0;
};

// Pays with coins from the balance; the counter counts down over 0.3 s.
class CoinsShop : public Shop {
 public:
  static constexpr float COUNTER_DURATION = 0.3f;

  ::CostType CostType() const override { return CostType::Coins; }
  // The cost is a coins price and the balance covers it.
  bool CanPurchase(const CostValue* cost) const override;
  void Buy(ShopItemBase* item, CostValue* cost, PurchaseCallback onFinishPurchaseCallback) override;
};

// Pays with a watched rewarded advert at the price's advert place.
class RewardedVideoShop : public Shop {
 public:
  ::CostType CostType() const override { return CostType::RewardedVideo; }
  // The cost is a rewarded-advert price and an advert is available for its place.
  bool CanPurchase(const CostValue* cost) const override;
  // Watched: the item opens, OK. Not watched or not shown: Error, item stays closed.
  void Buy(ShopItemBase* item, CostValue* cost, PurchaseCallback onFinishPurchaseCallback) override;
};
