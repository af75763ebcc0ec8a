// ShopItemButton: a button that buys one item for one price (typically a coin pack for a watched
// advert), with an Open look while the price can be paid and a Close look otherwise.
//
// The look is checked at creation, whenever an item opens and every 3 s. The periodic check of
// a rewarded-advert price asks the kit quietly: it is not an advert request (the kit's forced
// impressions do not count it) and logs only when the availability changes. A click in the
// Close look still asks the shop, which refuses.
#pragma once

#include <string>
#include <vector>

#include "platform/events/subscription.h"
#include "ui/ui_animated_button_wrapper.h"

class CostValue;
class ShopItemBase;

class ShopItemButton : public UIAnimatedButtonWrapper {
  PLATFORM_COMPONENT(ShopItemButton)

 public:
  enum class ButtonState { Open = 0, Close = 1 };
  struct ButtonStateObject {
    ButtonState state = ButtonState::Open;
    platform::Handle<platform::GameObject> stateObject;
  };

  static constexpr float CHECK_INTERVAL = 3.0f;

  // Design data. The item and the price belong to the shop manager.
  std::string labelTextFormat = "+{0}";
  int coinsReward = 0;
  ShopItemBase* coinsShopItem = nullptr;
  CostValue* costValue = nullptr;
  std::vector<ButtonStateObject> buttonStates;

  ShopItemButton() = default;
  // Design data only.
  ShopItemButton(const ShopItemButton& other);

  void CheckState();
  void SetState(ButtonState state);
  ButtonState CurrentState() const { return _state; }

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  bool CanPurchaseNow();

  ButtonState _state = ButtonState::Close;
  int _availability = -1;  // the last availability logged: -1 none yet, 0 no, 1 yes
  platform::ListenerId _clickListener = 0;
  platform::ListenerId _openedListener = 0;
  platform::Subscription _checkTimer;
};
