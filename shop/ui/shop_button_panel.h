// ShopButtonPanel: the shop button on the game's screens. It shows from level
// requiredLevelsCount on, opens the shop popup, and plays its badge while something in the shop
// can be bought; every opened item re-checks it at once.
#pragma once

#include "foundation/tween/mtween_animation.h"
#include "platform/ui/button.h"
#include "ui/base_panel.h"

class ShopButtonPanel : public BasePanel {
  PLATFORM_COMPONENT(ShopButtonPanel)

 public:
  // Design data.
  platform::Handle<platform::Button> shopButton;
  int requiredLevelsCount = 1;
  platform::Handle<MTweens::MTweenAnimation> badgeShowAnimation;

  ShopButtonPanel() = default;
  // Design data only.
  ShopButtonPanel(const ShopButtonPanel& other);

  void CheckAvailability();

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void OnClick();

  platform::ListenerId _clickListener = 0;
  platform::ListenerId _openedListener = 0;
};
