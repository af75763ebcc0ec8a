/*
 * Carries out purchases, either by taking coins at once or by showing a rewarded advert and
 * finishing in its close handler. Both shops check in the same order: item present, cost payable,
 * item not yet open. Each outcome leaves through Finish, which stamps the state on the result and
 * calls back.
 */
#include "shop/shop.h"

#include <memory>

#include "platform/log/log.h"
#include "shop/coins_cost_value.h"
#include "shop/rewarded_video_cost_value.h"
#include "shop/shop_services.h"

namespace {

using State = PurchaseResult::PurchaseResultState;

// The result is taken by value, so the advert handler can pass its captured copy, which is const
// inside the lambda.
void Finish(const Shop::PurchaseCallback& callback, PurchaseResult result, State state) {
  result.purchaseResultState = state;
  if (callback) callback(result);
}

}  // namespace

bool CoinsShop::CanPurchase(const CostValue* cost) const {
  // The cast gives null for a null cost as well as for another kind of price, so both end as false
  // here and as InsufficientFunds in Buy.
  const auto* coins = dynamic_cast<const CoinsCostValue*>(cost);
  return coins != nullptr && ShopServices::CoinsBalance().GetCoins() >= coins->CoinsValue();
}

void CoinsShop::Buy(ShopItemBase* item, CostValue* cost,
                    PurchaseCallback onFinishPurchaseCallback) {
  PurchaseResult result{State::None, cost, item};
  if (item == nullptr) {
    platform::LogError("CoinsShop: purchase without an item");
    return Finish(onFinishPurchaseCallback, result, State::Error);
  }
  if (!CanPurchase(cost)) return Finish(onFinishPurchaseCallback, result, State::InsufficientFunds);
  // Checked after the funds, so an open item the player cannot pay for reports InsufficientFunds,
  // not AlreadyPurchased.
  if (item->IsOpen()) return Finish(onFinishPurchaseCallback, result, State::AlreadyPurchased);

  ICoinsBalance& balance = ShopServices::CoinsBalance();
  // The static_cast relies on CanPurchase above having proved that cost is a non-null coins price.
  const int price = static_cast<const CoinsCostValue*>(cost)->CoinsValue();
  // Read before the deduction because the counter needs both ends: with 100 coins and a price of
  // 30 it runs from 100 to 70.
  const int old = balance.GetCoins();
  balance.AddCoins(-price);
  ShopServices::CoinsPresenter().CountCoins(old, old - price, COUNTER_DURATION);
  item->Open();  // saves the balance and the flag together
  Finish(onFinishPurchaseCallback, result, State::OK);
}

bool RewardedVideoShop::CanPurchase(const CostValue* cost) const {
  const auto* rewarded = dynamic_cast<const RewardedVideoCostValue*>(cost);
  return rewarded != nullptr &&
         ShopServices::RewardedAdverts().IsRewardedAvailable(rewarded->AdRewardedPlace());
}

void RewardedVideoShop::Buy(ShopItemBase* item, CostValue* cost,
                            PurchaseCallback onFinishPurchaseCallback) {
  PurchaseResult result{State::None, cost, item};
  if (item == nullptr) {
    platform::LogError("RewardedVideoShop: purchase without an item");
    return Finish(onFinishPurchaseCallback, result, State::Error);
  }
  if (!CanPurchase(cost)) return Finish(onFinishPurchaseCallback, result, State::InsufficientFunds);
  if (item->IsOpen()) return Finish(onFinishPurchaseCallback, result, State::AlreadyPurchased);

  const std::string place = static_cast<const RewardedVideoCostValue*>(cost)->AdRewardedPlace();
  // The kit may report a close more than once; the purchase completes once.
  auto done = std::make_shared<bool>(false);
  // The handler holds item and cost as raw pointers, so both must outlive the advert. The flag is
  // shared, so copies of the handler see the same value.
  ShopServices::RewardedAdverts().ShowRewarded(
      place, [done, item, result, callback = std::move(onFinishPurchaseCallback)](bool watched) {
        if (*done) return;
        *done = true;
        if (watched) {
          item->Open();
          return Finish(callback, result, State::OK);
        }
        Finish(callback, result, State::Error);
      });
}
