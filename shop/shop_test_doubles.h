// Test doubles of the shop's game-side services: a recording coins presenter and
// a scripted rewarded advert. Registered for the life of the double.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "shop/shop_services.h"

// Records every counter move and fly-in.
class RecordingCoinsPresenter final : public ICoinsPresenter {
 public:
  struct Count {
    int from;
    int to;
    float duration;
  };
  struct Collect {
    int count;
    int value;
  };

  RecordingCoinsPresenter() { ShopServices::SetCoinsPresenter(this); }
  ~RecordingCoinsPresenter() override { ShopServices::ClearCoinsPresenter(this); }

  void CountCoins(int from, int to, float duration) override {
    counts.push_back({from, to, duration});
  }
  void CollectCoins(int count, int value) override { collects.push_back({count, value}); }

  std::vector<Count> counts;
  std::vector<Collect> collects;
};

// A rewarded advert whose outcome the test scripts.
class ScriptedRewardedAdverts final : public IRewardedAdverts {
 public:
  // NotWatched also stands for an advert the kit could not show: it calls back false at once.
  enum class Outcome { NotAvailable, Watched, NotWatched, ClosesLater };

  explicit ScriptedRewardedAdverts(Outcome outcome = Outcome::Watched) : outcome(outcome) {
    ShopServices::SetRewardedAdverts(this);
  }
  ~ScriptedRewardedAdverts() override { ShopServices::ClearRewardedAdverts(this); }

  bool IsRewardedAvailable(const std::string& place) override {
    availabilityChecks.push_back(place);
    return outcome != Outcome::NotAvailable;
  }
  void ShowRewarded(const std::string& place, std::function<void(bool)> onClose) override {
    shownPlaces.push_back(place);
    switch (outcome) {
      case Outcome::Watched:
        return onClose(true);
      case Outcome::NotAvailable:
      case Outcome::NotWatched:
        return onClose(false);
      case Outcome::ClosesLater:
        pending.push_back(std::move(onClose));
        return;
    }
  }

  Outcome outcome;
  std::vector<std::string> availabilityChecks;
  std::vector<std::string> shownPlaces;
  std::deque<std::function<void(bool)>> pending;
};
