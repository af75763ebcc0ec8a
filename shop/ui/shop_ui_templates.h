// The shop screens' templates, built in code and registered with the TemplateRegistry: the shop
// popup (with its tab, group, page and cell templates, the coins-for-advert button and the live
// preview with one preview scene per item type) and the shop button panel.
//
// RegisterAll() once at start-up, after the screens' own templates (UiTemplates::RegisterAll);
// then Install() puts the shop popup into the UI root template's popup manager and the shop
// button panel onto the customer screen template. The templates read the shop manager's items
// and prices when they are first built.
#pragma once

class ShopPopup;
class ShopButtonPanel;

struct ShopUiTemplates {
  static constexpr const char* SHOP_POPUP = "ShopPopup";
  static constexpr const char* SHOP_SCREEN_TAB = "ShopScreenTab";
  static constexpr const char* SHOP_SCREEN_GROUP = "ShopScreenGroup";
  static constexpr const char* SHOP_SCREEN_PAGE = "ShopScreenPage";
  static constexpr const char* SHOP_SCREEN_CELL = "ShopScreenCell";
  static constexpr const char* SHOP_PREVIEW_SCENE_KNIFE = "ShopPreviewSceneKnife";
  static constexpr const char* SHOP_BUTTON_PANEL = "ShopButtonPanel";
  // Object names the main job's player looks for.
  static constexpr const char* COINS_FOR_ADVERT_BUTTON = "CoinsForAdvertButton";
  static constexpr const char* ACTIVE_ROULETTE_BUTTON = "RouletteButton";
  static constexpr const char* BACK_BUTTON = "BackButton";

  static void RegisterAll();
  // False (logged) when the UI root or the customer screen template is missing.
  static bool Install();
};
