// The publisher kit's static interface: start-up, remote game settings, adverts, analytics and
// the one-time rate-app flag.
//
// init() runs once, before the first scene; the kit then starts through Platform, RemoteConfig,
// Gdpr and Done (progress 0.25 .. 1.0), ticked by its own persistent "[Novari]" object. Nothing
// here reports errors to the game: advert failures show in the result or the callback argument,
// and some cases never call the close callback (see showInterstitial). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "publisher_kit/novari_config.h"
#include "publisher_kit/novari_game_config.h"
#include "publisher_kit/novari_native.h"
#include "publisher_kit/remote_config.h"

class Novari : public platform::Component {
  PLATFORM_COMPONENT(Novari)

 public:
  static constexpr int64_t version = 2020021200;
  static constexpr const char* OBJECT_NAME = "[Novari]";
  static constexpr const char* DEBUG_FLAG_KEY = "novariDebugFlag";
  static constexpr float STARTUP_TICK_SECONDS = 0.1f;
  static constexpr float BANNER_DELAY_SECONDS = 10.0f;
  static constexpr float ADVERTISING_ID_TIMEOUT_SECONDS = 2.0f;

  enum class InitState { None = 0, Platform = 1, RemoteConfig = 2, Gdpr = 3, Done = 4 };

  static void init(const NovariConfig& config);
  static bool isInitialized();
  static float initializedProgress();
  static InitState initState();
  // The game_settings of the configuration in force; defaults before any is loaded.
  static const NovariGameConfig& gameConfig();
  static const RemoteConfig& remoteConfig();

  static void showBanner();
  static void hideBanner();
  static bool isRewardedAvailable(const std::string& place);
  // The same answer without being a request: the advert rules count nothing and no event goes.
  static bool peekRewardedAvailable(const std::string& place);
  // True only when an interstitial is shown; onCloseCallback runs when it is dismissed. For an
  // ad-free player onCloseCallback runs at once and false is returned; in every other false
  // case it never runs.
  static bool showInterstitial(const std::string& place, std::function<void()> onCloseCallback);
  // onCloseCallback(watched) runs once the advert closes, or at once with false when none can
  // be shown.
  static void showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback);

  static void trackLevelStarted(int level);
  static void trackLevelCompleted(int level, int score);
  static void trackLevelFailed(int level, int score);
  static void trackLevelStageStarted(int number);
  static void trackLevelStageCompleted(int number, int score);
  static void trackLevelStageFailed(int number, int score);
  static void trackEvent(const std::string& eventName);
  static void trackEvent(const std::string& eventName, int value);
  static void trackEvent(const std::string& eventName, int value1, int value2);
  static void trackEvent(const std::string& eventName, const std::string& value);
  static void trackItem(const std::string& item);

  // True the first time ever (recorded in the kit storage); shows nothing.
  static bool showCustomRateAppPopup();
  // The same check; when true also shows the store's rating popup.
  static bool showRateAppPopup();
  static void enablePremium();
  static bool isPremium();
  static void revokeGdprConsent();
  static std::optional<bool> isGdprApplicable();

  static bool isInternetReachable();
  static const RuntimeInfo& runtimeInfo();

  // Set-up seams, before init(): the native side (desktop stand-ins by default) and the wall
  // clock in whole seconds since 1970 (the system clock by default).
  static void SetNative(NovariNative native);
  static void SetClock(std::function<int64_t()> now);
  static NovariNative& Native();
  // Seconds since 1970, rounded to the nearest second.
  static int64_t Now();
  // Forgets every class-wide state and destroys the "[Novari]" object (tests, app end).
  static void Shutdown();

  void Tick() override;
  void OnRemove() override;
};
