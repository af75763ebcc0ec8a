// ShopPopup: the shop (the popup of type Shop): one tab per tab of the shop layout, the live
// preview and the back button.
//
// Every show rebuilds the tabs from the layout and, on the next frame, shows in each tab the
// page of the type's equipped item (selecting it). Selecting an open cell unselects every other
// cell of every tab and equips the item. The back button works only once the show has finished:
// it rebuilds the level so that the stages take the new equipment and hides the popup.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "shop/ui/shop_screen_tab.h"
#include "shop/ui/ui_shop_preview.h"
#include "ui/popup.h"
#include "ui/ui_animated_button_wrapper.h"

class ShopPopup : public Popup {
  PLATFORM_COMPONENT(ShopPopup)

 public:
  // Design data.
  platform::Handle<UIShopPreview> shopPreview;
  platform::Handle<UIAnimatedButtonWrapper> backButton;
  platform::Handle<ShopScreenTab> tabTemplate;
  platform::Handle<platform::Transform> tabParent;  // the popup itself when absent
  // Tab i sits i x tabSpacing from where the template puts the first.
  platform::Vector2 tabSpacing{0.0f, 0.0f};

  ShopPopup() { type = PopupType::Shop; }
  // Design data only.
  ShopPopup(const ShopPopup& other);

  const std::vector<platform::Handle<ShopScreenTab>>& Tabs() const { return _tabs; }
  std::vector<ShopScreenTab*> LiveTabs() const;

  void ShowStart() override;
  void ShowFinish() override;
  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void DestroyTabs();
  void ShowCurrentPage(ShopScreenTab& tab);
  void OnCellSelected(ShopScreenCell* cell);
  void OnBack();

  std::vector<platform::Handle<ShopScreenTab>> _tabs;
  platform::ListenerId _backListener = 0;
  platform::Subscription _nextFrame;
};
