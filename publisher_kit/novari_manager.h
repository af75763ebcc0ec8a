// The game's single wrapper of the publisher kit.
//
// Game code reaches adverts and analytics only through this manager, found with
// NovariManager::Instance(). Every call forwards to the static kit interface (Novari); while
// showLogs is set it first writes an info line that begins "-----[Novari]: ". Advert close
// callbacks are not guaranteed: callers of ShowInterstitial go on without waiting.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "foundation/singleton/singleton_component.h"
#include "platform/events/event.h"

class NovariManager : public SingletonComponent<NovariManager> {
  PLATFORM_COMPONENT(NovariManager)

 public:
  NovariManager() = default;
  // Copies the design fields only.
  NovariManager(const NovariManager& other)
      : SingletonComponent<NovariManager>(other),
        showLogs(other.showLogs),
        showDebugAds(other.showDebugAds),
        stageInterstitialDelay(other.stageInterstitialDelay) {}

  // Design-time fields, in declaration order.
  bool showLogs = true;
  bool showDebugAds = false;  // not read
  float stageInterstitialDelay = 0.5f;
  bool isBannerActive = false;

  bool IsInitialized() const;

  void ShowBanner();
  void HideBanner();

  // True only when an interstitial is shown. The flag IsInterstitialActive is set and stays set.
  bool ShowInterstitial(const std::string& place);
  // As above; when the advert is dismissed the flag is cleared and onCloseCallback (may be
  // empty) runs. When false is returned the callback runs only for an ad-free player.
  bool ShowInterstitial(const std::string& place, std::function<void()> onCloseCallback);

  bool IsRewardedAvailable(const std::string& place);
  // A quiet check for buttons that poll: no log line and no advert request counted.
  bool PeekRewardedAvailable(const std::string& place);
  // onCloseCallback(watched) runs once the advert closes, or at once with false when none can
  // be shown. It may be empty.
  void ShowRewarded(const std::string& place, std::function<void(bool)> onCloseCallback);

  void TrackLevelStarted(int level);
  void TrackLevelCompleted(int level, int score);
  void TrackLevelFailed(int level, int score);
  void TrackStageStarted(int level);
  void TrackStageCompleted(int stage, int level);
  void TrackStageFailed(int stage, int level);
  void TrackItem(const std::string& item);
  void TrackEvent(const std::string& eventName);
  void TrackEvent(const std::string& eventName, int eventParam);
  void TrackEvent(const std::string& eventName, int eventParam1, int eventParam2);
  void TrackEvent(const std::string& eventName, const std::string& eventParam);

  void EnablePremium();
  bool IsPremium() const;
  // True the first time ever; the kit records that the player was asked to rate the app.
  bool ShowRateAppPopup();
  std::optional<bool> IsGdprApplicable() const;
  void RevokeGdprConsent();

  float StageInterstitialDelay() const { return stageInterstitialDelay; }
  bool IsVideoActive() const { return _isVideoActive; }
  void SetIsVideoActive(bool value);
  bool IsInterstitialActive() const { return _isInterstitialActive; }
  void SetIsInterstitialActive(bool value);

  // Debug overlay hook; draws nothing.
  void CustomGUI_OnDebugGUI() {}

  void OnCreate() override;
  void OnRemove() override;

 private:
  template <class... Args>
  void WriteLog(const Args&... args) const;

  bool _isVideoActive = false;
  bool _isInterstitialActive = false;
  platform::ListenerId _debugGuiListener = 0;
};
