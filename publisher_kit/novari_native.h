// The kit's native side, one role per class: core, mediation (Quillanto), events,
// notifications, log and cross-promotion (Pellamor), plus the device information source.
//
// The kit talks only to these interfaces; NovariNative::CreateDesktop() gives the desktop
// stand-ins (a simulated advert layer, JSON-lines analytics, the platform's device facts).
// Every call is made on the main thread; callbacks come back on the main thread, from Tick().
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// What the kit knows about the device and the install. Never a hardware id: idfv is a random
// install id kept in the kit's storage, idfa is empty on the desktop.
struct RuntimeInfo {
  std::string appVersion;
  std::string deviceModel;
  std::string os;
  std::string language;
  std::string idfv;
  std::string idfa;
};

// The native core class.
class NovariCoreBridge {
 public:
  virtual ~NovariCoreBridge() = default;
  virtual void ShowStoreRatingPopup() = 0;
  virtual void AfterConsent() = 0;
  // Device facts without the identifiers.
  virtual RuntimeInfo DeviceInfo() = 0;
  // Asks for the advertising identifier; `onDone` runs later from Tick() (maybe never).
  virtual void RequestAdvertisingId(std::function<void(std::string)> onDone) = 0;
  virtual bool IsInternetReachable() = 0;
  virtual void Tick(float unscaledDelta) = 0;
};

// The advert mediation class.
class Quillanto {
 public:
  struct Listener {
    std::function<void()> onStarted;
    // The impression details are JSON {cpm, appId, placeId} (or anything, when unknown).
    std::function<void(const std::string& impression)> onInterstitialShown;
    std::function<void()> onInterstitialDismissed;
    std::function<void(const std::string& error)> onInterstitialLoadFailed;
    std::function<void(const std::string& impression)> onRewardGranted;
    std::function<void()> onRewardedClosed;
    std::function<void(const std::string& error)> onRewardedFailedToPlay;
  };

  virtual ~Quillanto() = default;
  virtual void SetListener(Listener listener) = 0;
  virtual void Start(const nlohmann::json& mediationSettings) = 0;
  virtual void Tick(float unscaledDelta) = 0;

  virtual bool IsInterstitialLoaded() const = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial(const std::string& place) = 0;
  virtual bool IsRewardedLoaded() const = 0;
  virtual void LoadRewarded() = 0;
  virtual void ShowRewarded(const std::string& place) = 0;

  virtual void CreateBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool IsBannerShowing() const = 0;

  virtual std::optional<bool> IsGdprApplicable() const = 0;
  virtual void RevokeConsent() = 0;
};

// The native events (analytics) class.
class NovariEventsBridge {
 public:
  virtual ~NovariEventsBridge() = default;
  virtual void Init(const std::string& appKey, const std::string& version) = 0;
  // `params` is a JSON object of the event's numbers or text.
  virtual void TrackEvent(const std::string& name, const std::string& tag,
                          const nlohmann::json& params) = 0;
};

// The native notifications class.
class NovariNotificationsBridge {
 public:
  virtual ~NovariNotificationsBridge() = default;
  virtual void Start() = 0;
};

// The native log class: the kit's own debug lines.
class NovariLogBridge {
 public:
  virtual ~NovariLogBridge() = default;
  virtual void Write(const std::string& line) = 0;
};

// The cross-promotion answer: promotion lines the game never shows.
struct PellamorResponse {
  std::vector<std::string> lines;
};

// The cross-promotion class; its content is never shown by the game.
class Pellamor {
 public:
  virtual ~Pellamor() = default;
  virtual void Start() = 0;
};

struct NovariNative {
  std::unique_ptr<NovariCoreBridge> core;
  std::unique_ptr<Quillanto> mediation;
  std::unique_ptr<NovariEventsBridge> events;
  std::unique_ptr<NovariNotificationsBridge> notifications;
  std::unique_ptr<NovariLogBridge> log;
  std::unique_ptr<Pellamor> crossPromotion;

  static NovariNative CreateDesktop();
};
