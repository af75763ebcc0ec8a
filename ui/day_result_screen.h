// DayResultScreen: after the last recipe of a day, the day number, one reaction icon per level
// of the day and the day's coins, which fly to the shared counter. Its continue button reads
// "DELIVERY" when appliances are due (the delivery room follows) and "CONTINUE" otherwise; both
// end with the level-complete interstitial under the cover and the next level.
//
// The day's coins are credited to the balance a second time with the day's last rating, in the
// same save as the rating (a crash cannot lose or repeat them); this screen shows and flies
// them. The continuation after the delivery room holds only handles, because this screen is
// destroyed while the room's screen shows.
#pragma once

#include <functional>
#include <vector>

#include "foundation/tween/mtween_animation.h"
#include "game/model/game_types.h"
#include "platform/events/event.h"
#include "platform/scene/handle.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/result_screen.h"

class UIAnimatedButtonWrapper;

class CustomerReactionIcon : public platform::Component {
  PLATFORM_COMPONENT(CustomerReactionIcon)

 public:
  struct IconData {
    CustomerReactionType customerReactionType = CustomerReactionType::None;
    std::shared_ptr<platform::Sprite> iconSprite;
  };

  std::vector<IconData> iconDatas;
  platform::Handle<platform::Image> iconImage;
  platform::Handle<MTweens::MTweenAnimation> showAnimation;  // may be absent

  CustomerReactionIcon() = default;
  CustomerReactionIcon(const CustomerReactionIcon& other) = default;

  CustomerReactionType ReactionType() const { return _reaction; }
  void Initialize(CustomerReactionType customerReactionType);
  void Show();

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  CustomerReactionType _reaction = CustomerReactionType::None;
};

class DayResultPanel : public platform::Component {
  PLATFORM_COMPONENT(DayResultPanel)

 public:
  platform::Handle<platform::GameObject> iconTemplate;  // a CustomerReactionIcon template
  platform::Handle<platform::Transform> iconsRoot;
  platform::Handle<MTweens::MTweenAnimation> showAnimation;  // may be absent
  float iconsShowStartDelay = 0.0f;
  float delayBetweenIconsShow = 0.2f;

  DayResultPanel() = default;
  DayResultPanel(const DayResultPanel& other);

  const std::vector<platform::Handle<CustomerReactionIcon>>& Icons() const { return icons; }
  // One icon per stored level result of the day, in order.
  void Initialize();
  void Show();

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  std::vector<platform::Handle<CustomerReactionIcon>> icons;
};

class DayResultScreen : public ResultScreen {
  PLATFORM_COMPONENT(DayResultScreen)

 public:
  static constexpr const char* DELIVERY_LABEL = "DELIVERY";
  static constexpr const char* CONTINUE_LABEL = "CONTINUE";

  struct ShownInfo {
    int dayNumber = 0;  // 1-based
    int earnedCash = 0;
    bool delivery = false;
    std::vector<CustomerReactionType> reactions;
  };
  // Class-wide: raised at creation with what the screen shows.
  static platform::Event<const ShownInfo&>& OnDayResultCreated();

  float announcerShowDelay = 0.0f;
  platform::Handle<MTweens::MTweenAnimation> announcerShowAnimation;
  platform::Handle<platform::Text> dayNumberLabel;
  float dayResultPanelShowDelay = 0.3f;
  platform::Handle<DayResultPanel> dayResultPanel;
  float earnedCashPanelShowDelay = 0.5f;
  platform::Handle<MTweens::MTweenAnimation> earnedCashPanelShowAnimation;
  platform::Handle<platform::Text> earnedCashCountLabel;
  platform::Handle<platform::Image> cashImage;
  float collectCashDelay = 0.8f;
  float continueButtonShowDelay = 1.0f;
  platform::Handle<UIAnimatedButtonWrapper> continueButton;

  DayResultScreen() { currentScreenType = CustomUI::ScreenType::DayResult; }
  DayResultScreen(const DayResultScreen& other);

  int EarnedCashCount() const { return earnedCashCount; }
  bool IsDeliveryAvailable() const { return isDeliveryAvailable; }

  void ShowStart() override;
  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void After(float seconds, std::function<void()> step);
  void OnContinue();
  // Fade-in; under the cover: the interstitial, `finish`, the fade-out and the next level.
  static void NextLevel(std::function<void()> finish);

  int earnedCashCount = 0;
  bool isDeliveryAvailable = false;
  bool _pressed = false;
};
