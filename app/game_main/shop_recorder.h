// Prints what happens in the shop during a run: each purchase (what, its price, the balance),
// each equipped item, and the knife of the level built after the shop closes; and, once, the
// knife the run starts with.
//
// Lines start with "shop " (the start line with "knife "). Watch() once a frame finds the
// restaurant's first level.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/events/subscription.h"

namespace game_main {

class ShopRecorder {
 public:
  explicit ShopRecorder(std::ostream& out);
  ~ShopRecorder();
  ShopRecorder(const ShopRecorder&) = delete;
  ShopRecorder& operator=(const ShopRecorder&) = delete;

  void Watch();

  // Every line printed, and the knives (content keys) bought in this run.
  const std::vector<std::string>& Lines() const { return _lines; }
  const std::vector<std::string>& KnivesBought() const { return _knivesBought; }
  // The knife of the first level of the run, and of the latest level built after the shop.
  const std::string& StartKnife() const { return _startKnife; }
  const std::string& KnifeAfterShop() const { return _knifeAfterShop; }
  // What the purchases changed the balance by, and the stored level number they were made at
  // (-1: none).
  int CoinsDelta() const { return _coinsDelta; }
  int VisitLevel() const { return _visitLevel; }

 private:
  void Print(std::string line);

  std::ostream& _out;
  platform::SubscriptionBag _subscriptions;
  std::vector<std::string> _lines;
  std::vector<std::string> _knivesBought;
  std::string _startKnife;
  std::string _knifeAfterShop;
  int _coinsDelta = 0;
  int _visitLevel = -1;
};

}  // namespace game_main
