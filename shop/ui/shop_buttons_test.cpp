/*
 * Exercises the shop's two buttons on the shared UI fixture, with game level, coin balance and
 * advert availability set by hand. The panel tests read the badge through its timeline's state;
 * the item button tests read which state object is active and count calls on a fake advert kit.
 * Time moves only through RunFrames and RunFor, so a check made without them proves that the
 * change happened at once.
 */
#include <gtest/gtest.h>

#include "shop/ui/shop_button_panel.h"
#include "shop/ui/shop_item_button.h"
#include "shop/ui/shop_popup.h"
#include "shop/ui/shop_ui_test_support.h"
#include "ui/gui_manager.h"

namespace {

using MTweens::MTweenState;
using shop_ui_testing::ShopUiFixture;

class ShopButtonPanelTest : public ShopUiFixture {
 protected:
  ShopButtonPanel* MakePanel() {
    platform::GameObject* o = platform::GameObject::Create("ShopButtonPanel");
    o->SetActive(false);  // its creation step runs once it is complete
    auto* panel = o->AddComponent<ShopButtonPanel>();
    panel->showAnimation = shop_ui_testing::Timeline(*o, "Show");
    panel->hideAnimation = shop_ui_testing::Timeline(*o, "Hide");
    panel->badgeShowAnimation = shop_ui_testing::Timeline(*o, "Badge");
    panel->shopButton = o->AddComponent<platform::Button>();
    o->SetActive(true);
    return panel;
  }
};

TEST_F(ShopButtonPanelTest, ShowsFromTheRequiredLevelWithABadgeWhileSomethingIsAffordable) {
  struct Case {
    int level;
    int coins;
    bool shown;
    bool badge;
    const char* why;
  };
  const Case cases[] = {
      {0, 1000, false, false, "the first level has no shop"},
      {1, 0, true, false, "from the second level on; nothing affordable"},
      {1, 100, true, true, "a 100-coin knife is affordable"},
      {7, 99, true, false, "one coin short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Level and coins are set before the panel exists, because its check runs at creation and
    // neither value triggers one later.
    game.levelNumber = c.level;
    game.coins.SetValue(c.coins);
    ShopButtonPanel* panel = MakePanel();
    // Twenty frames give the badge timeline time to reach its end, which is what counts as a
    // visible badge here.
    RunFrames(20);
    EXPECT_EQ(panel->IsShown(), c.shown);
    EXPECT_EQ(panel->badgeShowAnimation->CurrentState() == MTweenState::EndState, c.badge);
    platform::Destroy(&panel->GetGameObject());
  }
}

TEST_F(ShopButtonPanelTest, AnOpenedItemReChecksTheBadgeAndAClickOpensTheShop) {
  game.levelNumber = 3;
  game.coins.SetValue(100);
  ShopButtonPanel* panel = MakePanel();
  RunFrames(20);
  ASSERT_EQ(panel->badgeShowAnimation->CurrentState(), MTweenState::EndState);
  // Knives 2 and 3 opened elsewhere (a gift): nothing at 100 coins is left.
  game.coins.SetValue(100);
  // Opened directly rather than bought, so the balance stays at 100 and only the choice of items
  // shrinks.
  Item("2")->Open();
  Item("3")->Open();
  // No frame has run since the items opened: the listener resets the badge immediately.
  EXPECT_EQ(panel->badgeShowAnimation->CurrentState(), MTweenState::BeginState);

  auto templ = platform::GameObject::CreateTemplate("Shop");
  auto* popup = templ->AddComponent<ShopPopup>();
  // The popup manager gets its template before the click, so that the click has a shop to open.
  root.popups->popupTemplates = {popup};
  platform::TemplateRegistry::Add("Shop", std::move(templ));
  panel->shopButton->OnClick.Raise();
  EXPECT_EQ(root.popups->ActivePopups().size(), 1u);
}

// A rewarded advert whose availability the test sets; it counts loud and quiet checks.
class CountingAdverts final : public IRewardedAdverts {
 public:
  // Registers itself as the advert kit for its lifetime; as a fixture member it is in place before
  // a test body creates a button.
  CountingAdverts() { ShopServices::SetRewardedAdverts(this); }
  ~CountingAdverts() override { ShopServices::ClearRewardedAdverts(this); }
  bool IsRewardedAvailable(const std::string&) override {
    ++requests;
    return available;
  }
  bool PeekRewardedAvailable(const std::string&) override {
    ++peeks;
    return available;
  }
  void ShowRewarded(const std::string&, std::function<void(bool)> onClose) override {
    ++shown;
    // Reports success straight away, so a purchase by advert completes within the click.
    if (onClose) onClose(true);
  }
  bool available = false;
  int requests = 0;
  int peeks = 0;
  int shown = 0;
};

class ShopItemButtonTest : public ShopUiFixture {
 protected:
  // Builds the button while its object is inactive and activates it last, because OnCreate reads
  // the label, reward, price and state objects. A cost key that matches no price leaves costValue
  // null.
  ShopItemButton* MakeButton(const std::string& itemKey, const std::string& costKey) {
    platform::GameObject* o = platform::GameObject::Create("ItemButton");
    o->SetActive(false);
    auto* button = o->AddComponent<ShopItemButton>();
    button->button = o->AddComponent<platform::Button>();
    button->label =
        platform::GameObject::Create("Label", &o->GetTransform())->AddComponent<platform::Text>();
    button->coinsReward = 50;
    button->coinsShopItem = Item(itemKey);
    for (const auto& cost : Shop().CostValues()) {
      if (cost->CostKey() == costKey) button->costValue = cost.get();
    }
    open = platform::GameObject::Create("Open", &o->GetTransform());
    close = platform::GameObject::Create("Close", &o->GetTransform());
    button->buttonStates = {{ShopItemButton::ButtonState::Open, open},
                            {ShopItemButton::ButtonState::Close, close}};
    o->SetActive(true);
    return button;
  }
  platform::GameObject* open = nullptr;
  platform::GameObject* close = nullptr;
  CountingAdverts adverts;
};

TEST_F(ShopItemButtonTest, AnAdvertThatBecomesAvailableOpensTheButtonWithinThreeSeconds) {
  ShopItemButton* button = MakeButton("10", "200");
  EXPECT_EQ(button->label->GetText(), "+50");
  EXPECT_EQ(button->CurrentState(), ShopItemButton::ButtonState::Close);
  EXPECT_TRUE(close->ActiveSelf());
  EXPECT_FALSE(open->ActiveSelf());
  adverts.available = true;
  // Just past one 3 s check interval, so exactly the periodic check can have noticed the advert;
  // nothing was opened or clicked.
  RunFor(3.1f);
  EXPECT_EQ(button->CurrentState(), ShopItemButton::ButtonState::Open);
  EXPECT_TRUE(open->ActiveSelf());
  EXPECT_FALSE(close->ActiveSelf());
  RunFor(30.0f);
  // The polling never counted as an advert request, and logged each change once.
  EXPECT_EQ(adverts.requests, 0);
  // Thirty seconds at one check every 3 s makes about ten quiet checks, on top of the earlier
  // ones.
  EXPECT_GE(adverts.peeks, 10);
  // One line for the first answer, not available, at creation, and one for the change to
  // available. The repeated equal answers add none.
  EXPECT_EQ(log.Count(platform::LogLevel::kInfo, "ShopItemButton"), 2);

  // A click buys through the shop: the advert is asked for and shown.
  button->button->OnClick.Raise();
  EXPECT_EQ(adverts.shown, 1);
  EXPECT_EQ(adverts.requests, 1);
  platform::Destroy(&button->GetGameObject());
  // The frame lets the destruction take effect before the count is taken as the baseline.
  RunFrames(1);
  const int peeks = adverts.peeks;
  RunFor(10.0f);
  EXPECT_EQ(adverts.peeks, peeks);  // the check ends with the button
}

TEST_F(ShopItemButtonTest, ACoinsPriceFollowsTheBalanceOnEveryOpenedItem) {
  ShopItemButton* button = MakeButton("2", "100");
  EXPECT_EQ(button->CurrentState(), ShopItemButton::ButtonState::Close);
  game.coins.SetValue(100);
  // The new balance alone changes nothing until the next check; opening an unrelated item brings
  // that check forward.
  Item("3")->Open();  // any opened item re-checks at once
  EXPECT_EQ(button->CurrentState(), ShopItemButton::ButtonState::Open);
  button->button->OnClick.Raise();
  EXPECT_TRUE(Item("2")->IsOpen());
  EXPECT_EQ(game.coins.Value(), 0);
  // Again no time passes after the click, so the Close look comes from the re-check raised by the
  // purchased item opening, not from the timer.
  EXPECT_EQ(button->CurrentState(), ShopItemButton::ButtonState::Close);
}

}  // namespace
