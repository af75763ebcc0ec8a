// The autoplay's visit to the shop, from the customer screen, through the same touch path as a
// player: once the balance covers the roulette of a knife page with a closed knife it presses
// the shop button, watches the coins-for-advert button's advert when one is offered, spins the
// roulette (turning to the next page when the shown one has nothing it can buy) and presses
// back, which rebuilds the level with the knife the roulette equipped. One visit per run.
#pragma once

#include <string>

#include "platform/scene/handle.h"

class CustomerScreen;
class ShopPopup;

namespace game_main {

class Finger;

class ShopVisit {
 public:
  // Seconds the visit waits for an advert to be offered, and for its coins to arrive.
  static constexpr double ADVERT_WAIT_SECONDS = 8.0;
  static constexpr double COINS_WAIT_SECONDS = 6.0;
  // Seconds on a page whose roulette it cannot spin before turning the page.
  static constexpr double PAGE_WAIT_SECONDS = 2.0;

  // Plays the visit's next touch on the customer screen; false when the visit leaves the screen
  // to the rest of the autoplay (not due yet, or over).
  bool OnCustomerScreen(CustomerScreen& screen, Finger& finger, double now, std::string& doing);
  bool Done() const { return _step == Step::Done; }

 private:
  enum class Step {
    Waiting,
    Opening,
    Advert,
    AdvertCoins,
    Roulette,
    Spinning,
    Back,
    Closing,
    Done
  };

  void Enter(Step step, double now);
  bool InShop(ShopPopup& popup, Finger& finger, double now, std::string& doing);

  Step _step = Step::Waiting;
  double _since = 0.0;
  int _coinsBefore = 0;
  int _pagesTurned = 0;
  platform::Handle<ShopPopup> _popup;
};

}  // namespace game_main
