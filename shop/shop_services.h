// The game-side services the shop model calls, reached through one registry.
//
// Owners register their service (the statistics manager the coin balance, the
// screen manager the coins counter and fly-in effect, the kit wrapper the
// rewarded adverts) and clear it when removed; Clear... only clears the service
// it is given. While none is registered the shop falls back to: the stored
// "coins_count" setting, no animation, and the kit wrapper NovariManager.
#pragma once

#include <functional>
#include <string>

// The player's coin balance. AddCoins takes a delta so that concurrent changes
// (a purchase during a coin flight) add up instead of overwriting each other.
class ICoinsBalance {
 public:
  virtual ~ICoinsBalance() = default;
  virtual int GetCoins() const = 0;
  virtual void AddCoins(int delta) = 0;
};

// Presentation of balance changes; the balance itself is already changed.
class ICoinsPresenter {
 public:
  virtual ~ICoinsPresenter() = default;
  // The shared coins counter counts from `from` to `to` over `duration` seconds.
  virtual void CountCoins(int from, int to, float duration) = 0;
  // The coins fly-in effect: `count` coins that together add `value` to the counter.
  virtual void CollectCoins(int count, int value) = 0;
};

// Rewarded adverts at a named place.
class IRewardedAdverts {
 public:
  virtual ~IRewardedAdverts() = default;
  virtual bool IsRewardedAvailable(const std::string& place) = 0;
  // The same answer for a check that polls: not an advert request, no log line.
  virtual bool PeekRewardedAvailable(const std::string& place) {
    return IsRewardedAvailable(place);
  }
  // Calls onClose(watched) once the advert closes, or at once with false when
  // none can be shown.
  virtual void ShowRewarded(const std::string& place, std::function<void(bool)> onClose) = 0;
};

class ShopServices {
 public:
  static ICoinsBalance& CoinsBalance();
  static ICoinsPresenter& CoinsPresenter();
  static IRewardedAdverts& RewardedAdverts();

  static void SetCoinsBalance(ICoinsBalance* balance);
  static void ClearCoinsBalance(ICoinsBalance* balance);
  static void SetCoinsPresenter(ICoinsPresenter* presenter);
  static void ClearCoinsPresenter(ICoinsPresenter* presenter);
  static void SetRewardedAdverts(IRewardedAdverts* adverts);
  static void ClearRewardedAdverts(IRewardedAdverts* adverts);

  // Saves the stored settings to disk now: purchases must survive a crash.
  static void SaveNow();
};
