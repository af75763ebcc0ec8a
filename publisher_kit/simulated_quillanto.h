// The desktop advert layer: simulated interstitial, rewarded and banner adverts.
//
// Driven by Tick(unscaled seconds): it starts after startSeconds, loads each advert kind in
// loadSeconds, shows an advert for showSeconds and then closes it (a rewarded one grants its
// reward just before closing when grantReward is set). With noFill nothing ever loads, so the
// kit refuses every show.
#pragma once

#include <string>

#include "publisher_kit/novari_native.h"

struct SimulatedAdsSettings {
  float startSeconds = 0.5f;
  float loadSeconds = 0.5f;
  float showSeconds = 2.0f;
  bool noFill = false;
  bool grantReward = true;
  int cpm = 0;
};

class SimulatedQuillanto : public Quillanto {
 public:
  explicit SimulatedQuillanto(SimulatedAdsSettings settings = {}) : _settings(settings) {}

  SimulatedAdsSettings& Settings() { return _settings; }
  // No fill also drops the adverts already loaded.
  void SetNoFill(bool noFill);
  bool IsStarted() const { return _started; }
  // Which advert is on screen: "" none, "i" interstitial, "r" rewarded.
  const std::string& Showing() const { return _showing; }

  void SetListener(Listener listener) override { _listener = std::move(listener); }
  void Start(const nlohmann::json& mediationSettings) override;
  void Tick(float unscaledDelta) override;

  bool IsInterstitialLoaded() const override { return _interstitial.loaded; }
  void LoadInterstitial() override;
  void ShowInterstitial(const std::string& place) override;
  bool IsRewardedLoaded() const override { return _rewarded.loaded; }
  void LoadRewarded() override;
  void ShowRewarded(const std::string& place) override;

  void CreateBanner() override { _bannerCreated = true; }
  void ShowBanner() override { _bannerShowing = _bannerCreated; }
  void HideBanner() override { _bannerShowing = false; }
  bool IsBannerShowing() const override { return _bannerShowing; }

  std::optional<bool> IsGdprApplicable() const override { return std::nullopt; }
  void RevokeConsent() override {}

 private:
  struct Slot {
    bool loading = false;
    bool loaded = false;
    float loadLeft = 0;
  };
  void TickLoad(Slot& slot, float delta);
  std::string Impression() const;

  SimulatedAdsSettings _settings;
  Listener _listener;
  bool _starting = false;
  bool _started = false;
  float _startLeft = 0;
  Slot _interstitial;
  Slot _rewarded;
  std::string _showing;
  std::string _showingPlace;
  float _showLeft = 0;
  bool _bannerCreated = false;
  bool _bannerShowing = false;
};
