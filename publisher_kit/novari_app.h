// The game's start-up hook of the publisher kit.
//
// Call NovariApp::init() once when the application loads, before the first scene. The keys and
// secrets are configuration, read from the kit's settings resource; the game never reads the
// secrets.
#pragma once

#include <string>

class NovariApp {
 public:
  static constexpr bool purchasesEnabled = false;
  static constexpr bool notificationsEnabled = true;

  static const std::string& APP_KEY_IOS();
  static const std::string& APP_KEY_ANDROID();
  static const std::string& APP_SECRET_IOS();
  static const std::string& APP_SECRET_ANDROID();
  static constexpr const char* PROMO_KEY_IOS = "";

  static constexpr const char* AD_INTERSTITIAL = "ad_interstitial";
  static constexpr const char* AD_REWARDED = "ad_rewarded";
  static constexpr const char* AD_INTERSTITIAL_LEVEL_COMPLETE = "ad_interstitial_level_complete";
  static constexpr const char* AD_INTERSTITIAL_STAGE_COMPLETE = "ad_interstitial_stage_complete";
  static constexpr const char* AD_REWARDED_COINS_IN_SHOP = "ad_rewarded_coins_in_shop";

  // Builds the start-up record with the Android application key and starts the kit.
  static void init();
};
