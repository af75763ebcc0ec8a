/*
 * Passes the game's advert, analytics, premium and consent calls on to the static Novari
 * interface, logging many of them when showLogs is set. For full-screen adverts it also keeps an
 * active flag, raised by the show call and lowered by the wrapped close callback before the game's
 * own callback runs. Those wrappers hold a handle to the component, not a bare pointer, since an
 * advert may close after the component is gone.
 */
#include "publisher_kit/novari_manager.h"

#include "foundation/debug/custom_gui.h"
#include "platform/log/log.h"
#include "publisher_kit/novari.h"

template <class... Args>
void NovariManager::WriteLog(const Args&... args) const {
  if (showLogs) platform::LogInfo("-----[Novari]: ", args...);
}

void NovariManager::OnCreate() {
  SingletonComponent<NovariManager>::OnCreate();
  // The listener is stored outside this component, so it looks the manager up through the handle
  // at each call and does nothing once that yields null.
  platform::Handle<NovariManager> self(this);
  _debugGuiListener = CustomGUI::AddOnDebugGUI([self] {
    if (NovariManager* manager = self.Get()) manager->CustomGUI_OnDebugGUI();
  });
}

void NovariManager::OnRemove() {
  // Zero means that no listener is registered; resetting the id keeps a repeated OnRemove from
  // removing it twice.
  if (_debugGuiListener != 0) CustomGUI::RemoveOnDebugGUI(_debugGuiListener);
  _debugGuiListener = 0;
  SingletonComponent<NovariManager>::OnRemove();
}

bool NovariManager::IsInitialized() const { return Novari::isInitialized(); }

void NovariManager::ShowBanner() {
  WriteLog("ShowBanner");
  // Records the game's last request, not what is on screen: showBanner returns nothing that could
  // confirm it.
  isBannerActive = true;
  Novari::showBanner();
}

void NovariManager::HideBanner() {
  WriteLog("HideBanner");
  isBannerActive = false;
  Novari::hideBanner();
}

bool NovariManager::ShowInterstitial(const std::string& place) {
  WriteLog("ShowInterstitial  place:", place);
  SetIsInterstitialActive(true);
  return Novari::showInterstitial(place, nullptr);
}

bool NovariManager::ShowInterstitial(const std::string& place,
                                     std::function<void()> onCloseCallback) {
  WriteLog("ShowInterstitial  place:", place);
  // Must come before the call below: for an ad-free player the callback runs inside
  // showInterstitial, and raising the flag afterwards would leave it set.
  SetIsInterstitialActive(true);
  platform::Handle<NovariManager> self(this);
  return Novari::showInterstitial(place, [self, callback = std::move(onCloseCallback)] {
    // Lowered before the game's callback, so that if the callback opens another interstitial, the
    // flag raised for that one survives.
    if (NovariManager* manager = self.Get()) manager->SetIsInterstitialActive(false);
    // Runs even when the manager is gone. The test is needed because calling an empty
    // std::function throws.
    if (callback) callback();
  });
}

bool NovariManager::IsRewardedAvailable(const std::string& place) {
  // Kept in a local because asking counts as a request in the advert rules; a second call for the
  // log would count twice.
  const bool result = Novari::isRewardedAvailable(place);
  WriteLog("IsRewardedAvailable  place:", place, "  result:", result ? "True" : "False");
  return result;
}

bool NovariManager::PeekRewardedAvailable(const std::string& place) {
  return Novari::peekRewardedAvailable(place);
}

void NovariManager::ShowRewarded(const std::string& place,
                                 std::function<void(bool)> onCloseCallback) {
  WriteLog("ShowRewarded  place:", place);
  // Raised first because showRewarded calls back at once with false when no advert can be shown,
  // and that call has to lower it.
  SetIsVideoActive(true);
  platform::Handle<NovariManager> self(this);
  Novari::showRewarded(place, [self, callback = std::move(onCloseCallback)](bool watched) {
    if (NovariManager* manager = self.Get()) manager->SetIsVideoActive(false);
    if (callback) callback(watched);
  });
}

void NovariManager::TrackLevelStarted(int level) {
  WriteLog("TrackLevelStarted  level:", level);
  Novari::trackLevelStarted(level);
}

void NovariManager::TrackLevelCompleted(int level, int score) {
  WriteLog("TrackLevelCompleted  level:", level, " score:", score);
  Novari::trackLevelCompleted(level, score);
}

void NovariManager::TrackLevelFailed(int level, int score) {
  WriteLog("TrackLevelFailed  level:", level, " score:", score);
  Novari::trackLevelFailed(level, score);
}

void NovariManager::TrackStageStarted(int level) {
  WriteLog("TrackStageStarted  level:", level);
  Novari::trackLevelStageStarted(level);
}

void NovariManager::TrackStageCompleted(int stage, int level) {
  WriteLog("TrackStageCompleted  stage:", stage, " level:", level);
  Novari::trackLevelStageCompleted(stage, level);
}

void NovariManager::TrackStageFailed(int stage, int level) {
  WriteLog("TrackStageFailed  stage:", stage, " level:", level);
  Novari::trackLevelStageFailed(stage, level);
}

void NovariManager::TrackItem(const std::string& item) {
  WriteLog("TrackItem  item:", item);
  Novari::trackItem(item);
}

void NovariManager::TrackEvent(const std::string& eventName) {
  WriteLog("TrackEvent  eventName:", eventName);
  Novari::trackEvent(eventName);
}

void NovariManager::TrackEvent(const std::string& eventName, int eventParam) {
  WriteLog("TrackEvent  eventName:", eventName, "  eventParam:", eventParam);
  Novari::trackEvent(eventName, eventParam);
}

void NovariManager::TrackEvent(const std::string& eventName, int eventParam1, int eventParam2) {
  WriteLog("TrackEvent  eventName:", eventName, "  eventParam:", eventParam1,
           "  eventParam2:", eventParam2);
  Novari::trackEvent(eventName, eventParam1, eventParam2);
}

void NovariManager::TrackEvent(const std::string& eventName, const std::string& eventParam) {
  WriteLog("TrackEvent  eventName:", eventName, "  eventParam:", eventParam);
  Novari::trackEvent(eventName, eventParam);
}

void NovariManager::EnablePremium() { Novari::enablePremium(); }
bool NovariManager::IsPremium() const { return Novari::isPremium(); }

bool NovariManager::ShowRateAppPopup() {
  WriteLog("ShowRateAppPopup");
  // The kit records the first check, so true comes back only once; calling this merely to test
  // would use up the popup.
  return Novari::showRateAppPopup();
}

// An empty result differs from false, and a bare if on the optional tests only whether there is an
// answer.
std::optional<bool> NovariManager::IsGdprApplicable() const { return Novari::isGdprApplicable(); }
void NovariManager::RevokeGdprConsent() { Novari::revokeGdprConsent(); }

// A flag, not a count: after two raises a single false clears it.
void NovariManager::SetIsVideoActive(bool value) {
  if (_isVideoActive != value) _isVideoActive = value;
}

void NovariManager::SetIsInterstitialActive(bool value) {
  if (_isInterstitialActive != value) _isInterstitialActive = value;
}
