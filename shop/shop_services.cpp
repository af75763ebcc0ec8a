#include "shop/shop_services.h"

#include "foundation/storage/stored_settings.h"
#include "platform/events/test_reset.h"
#include "platform/math/saturating.h"
#include "publisher_kit/novari_manager.h"

namespace {

constexpr const char* COINS_COUNT_KEY = "coins_count";

// The stored balance itself, for runs without a statistics manager (tools, tests).
class StoredCoinsBalance final : public ICoinsBalance {
 public:
  int GetCoins() const override { return StoredSettings::GetInt(COINS_COUNT_KEY, 0); }
  void AddCoins(int delta) override {
    // Stored balances and remote coin packs may be anything: the sum stops at the ends of int.
    StoredSettings::SetInt(COINS_COUNT_KEY, platform::SaturatingAdd(GetCoins(), delta), false);
  }
};

class SilentCoinsPresenter final : public ICoinsPresenter {
 public:
  void CountCoins(int, int, float) override {}
  void CollectCoins(int, int) override {}
};

// The kit wrapper. Without one (no scene to create it in) no advert is available, and a
// show reports "not watched" at once so no purchase is left waiting.
class KitRewardedAdverts final : public IRewardedAdverts {
 public:
  bool IsRewardedAvailable(const std::string& place) override {
    NovariManager* kit = NovariManager::Instance();
    return kit != nullptr && kit->IsRewardedAvailable(place);
  }
  bool PeekRewardedAvailable(const std::string& place) override {
    NovariManager* kit = NovariManager::Instance();
    return kit != nullptr && kit->PeekRewardedAvailable(place);
  }
  void ShowRewarded(const std::string& place, std::function<void(bool)> onClose) override {
    NovariManager* kit = NovariManager::Instance();
    if (kit == nullptr) {
      if (onClose) onClose(false);
      return;
    }
    kit->ShowRewarded(place, std::move(onClose));
  }
};

StoredCoinsBalance gStoredBalance;
SilentCoinsPresenter gSilentPresenter;
KitRewardedAdverts gKitAdverts;

ICoinsBalance* gBalance = nullptr;
ICoinsPresenter* gPresenter = nullptr;
IRewardedAdverts* gAdverts = nullptr;

const bool kResetHook = [] {
  platform::RegisterTestReset([] {
    gBalance = nullptr;
    gPresenter = nullptr;
    gAdverts = nullptr;
  });
  return true;
}();

}  // namespace

ICoinsBalance& ShopServices::CoinsBalance() { return gBalance ? *gBalance : gStoredBalance; }
ICoinsPresenter& ShopServices::CoinsPresenter() {
  return gPresenter ? *gPresenter : gSilentPresenter;
}
IRewardedAdverts& ShopServices::RewardedAdverts() { return gAdverts ? *gAdverts : gKitAdverts; }

void ShopServices::SetCoinsBalance(ICoinsBalance* balance) { gBalance = balance; }
void ShopServices::ClearCoinsBalance(ICoinsBalance* balance) {
  if (gBalance == balance) gBalance = nullptr;
}
void ShopServices::SetCoinsPresenter(ICoinsPresenter* presenter) { gPresenter = presenter; }
void ShopServices::ClearCoinsPresenter(ICoinsPresenter* presenter) {
  if (gPresenter == presenter) gPresenter = nullptr;
}
void ShopServices::SetRewardedAdverts(IRewardedAdverts* adverts) { gAdverts = adverts; }
void ShopServices::ClearRewardedAdverts(IRewardedAdverts* adverts) {
  if (gAdverts == adverts) gAdverts = nullptr;
}

void ShopServices::SaveNow() { StoredSettings::Save(); }
