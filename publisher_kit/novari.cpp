/*
 * Runs the kit's start-up, ads, banner and analytics calls on top of replaceable native bridges.
 * init sets the hooks and listeners, creates a lasting game object and takes the first start-up
 * step; from then on Tick advances the timers and moves the state from Platform through
 * RemoteConfig and Gdpr to Done. The show calls store a place and a callback, which the mediation
 * listener picks up when the ad closes. Nearly everything shared sits in one KitState reached
 * through K(), so SetNative and SetClock belong before init, and Shutdown returns the kit to a
 * blank state.
 */
#include "publisher_kit/novari.h"

#include <chrono>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "publisher_kit/ads_rules.h"
#include "publisher_kit/impression_log_manager.h"
#include "publisher_kit/kit_files.h"
#include "publisher_kit/novari_remote_settings.h"
#include "publisher_kit/remote_config_manager.h"
#include "publisher_kit/storage.h"

namespace {

constexpr float REACHABILITY_SECONDS = 1.0f;
constexpr float FETCH_SECONDS = 1.0f;
constexpr float FPS_REPORT_SECONDS = 30.0f;
constexpr const char* ENGINE_VERSION_EVENT = "engine_version";
constexpr const char* ENGINE_VERSION = "kitchen-engine 1.0";

// The kit's state lives in one struct so that Shutdown can clear it by assigning a new one. A
// field added here is reset along with the rest.
struct KitState {
  NovariConfig config;
  Novari::InitState initState = Novari::InitState::None;
  bool debugLog = false;
  NovariNative native;
  std::function<int64_t()> clock;
  platform::Handle<Novari> instance;

  RuntimeInfo runtime;
  bool runtimeRequested = false;
  // True once the request was answered or given up. The identifier itself may still be empty then.
  bool idfaReady = false;
  float idfaWaited = 0;
  bool reachable = true;
  float reachabilityWait = 0;

  float startupWait = 0;
  bool adsStarted = false;
  // A banner was asked for before it may show. Tick carries the request out later and hideBanner
  // cancels it.
  bool bannerWanted = false;
  bool bannerCreated = false;
  bool fetching = false;
  float fetchWait = 0;
  bool fpsReporting = false;
  float fpsWait = 0;
  int fpsFrames = 0;

  std::unique_ptr<NovariAdsRules> rules;
  std::function<void()> interstitialCallback;
  // Also the sign that an interstitial is on screen: it is set just before showing and cleared on
  // dismissal.
  std::string interstitialPlace;
  std::function<void(bool)> rewardedCallback;
  std::string rewardedPlace;
  bool watched = false;

  // -1 means that no level has been started yet.
  int trackedLevel = -1;
  int64_t levelStartTime = 0;
  int trackedStage = -1;
  int64_t stageStartTime = 0;
};

KitState& K() {
  static KitState state;
  // The static initialiser registers the reset once, on the first use of K().
  static const bool resetRegistered =
      (platform::RegisterTestReset([] { Novari::Shutdown(); }), true);
  (void)resetRegistered;
  return state;
}

NovariNative& EnsureNative() {
  KitState& k = K();
  // A missing core counts as no native set at all, and the whole set is then replaced by the
  // desktop one. A custom set must therefore include a core, or its other bridges are lost.
  if (!k.native.core) k.native = NovariNative::CreateDesktop();
  return k.native;
}

void KitLog(const std::string& line) {
  if (!K().debugLog) return;
  platform::LogInfo("[Novari] ", line);
  // Reads the bridge directly and not through EnsureNative, so a log line written early in init
  // does not create the desktop set.
  if (K().native.log) K().native.log->Write(line);
}

void SendEvent(const std::string& name, nlohmann::json params = nlohmann::json::object()) {
  EnsureNative().events->TrackEvent(name, "", params);
}

void PlaceEvent(const std::string& event, const std::string& place) {
  SendEvent(event, {{"place", place}});
}

NovariAdsRules& Rules() {
  KitState& k = K();
  // Made on first use, with PlaceEvent as the way its events go out.
  if (!k.rules) k.rules = std::make_unique<NovariAdsRules>(&PlaceEvent);
  return *k.rules;
}

// The configuration the advert rules read: none while the remote request runs.
const RemoteConfig* RulesConfig() {
  return RemoteConfigManager::initialized() ? &RemoteConfigManager::config() : nullptr;
}

bool IsSkipped(const std::string& place) {
  return Rules().IsSkipped(RulesConfig(), place, Novari::Now(), Storage::instance());
}

void ShowBannerNow() {
  KitState& k = K();
  // Checked when the banner is about to show and not when it was asked for, so a configuration or
  // premium purchase that arrives during the wait still counts.
  if (RemoteConfigManager::config().ads_settings.banner_disabled == 1 || Novari::isPremium())
    return;
  Quillanto& ads = *EnsureNative().mediation;
  // The banner is created once. Hiding keeps it, and later calls only show it again.
  if (!k.bannerCreated) {
    ads.CreateBanner();
    k.bannerCreated = true;
  }
  if (!ads.IsBannerShowing()) ads.ShowBanner();
}

bool BannerMayShow() {
  // The delay runs from the engine's start and not from the start of ads. The small margin absorbs
  // rounding when the time lands exactly on the limit.
  return K().adsStarted && platform::Time::TimeSinceStart() + 1e-6 >= Novari::BANNER_DELAY_SECONDS;
}

void SetInitState(Novari::InitState state) {
  K().initState = state;
  KitLog("init state " + std::to_string(static_cast<int>(state)));
}

// The device facts without identifiers; a missing fact must not stall the start-up.
RuntimeInfo DeviceFacts() {
  RuntimeInfo device = EnsureNative().core->DeviceInfo();
  // Any identifiers the device reports are dropped. RequestRuntimeInfo fills in the kit's own.
  device.idfv.clear();
  device.idfa.clear();
  for (std::string* fact : {&device.appVersion, &device.deviceModel, &device.os})
    if (fact->empty()) *fact = "unknown";
  if (device.language.empty()) device.language = "en";
  return device;
}

void RequestRuntimeInfo() {
  KitState& k = K();
  k.runtimeRequested = true;
  NovariCoreBridge& core = *EnsureNative().core;
  RuntimeInfo device = DeviceFacts();
  Storage& storage = Storage::instance();
  // The identifier is made on the first run and saved at once, so later runs report the same one
  // for as long as the stored data lasts.
  if (storage.idfv().empty()) {
    storage.set_idfv(novari_files::NewInstallId());
    storage.save();
  }
  device.idfv = storage.idfv();
  // The record and the flags must be set before the request. A core that answers at once writes
  // into them, and assigning afterwards would wipe the answer.
  k.runtime = device;
  k.idfaReady = false;
  k.idfaWaited = 0;
  core.RequestAdvertisingId([](std::string idfa) {
    KitState& state = K();
    if (state.idfaReady) return;  // late: the time-out already gave up on it
    state.runtime.idfa = std::move(idfa);
    state.idfaReady = true;
  });
}

bool RuntimeInfoComplete() {
  const KitState& k = K();
  // The advertising identifier is not checked for content, because going on without it is allowed.
  return k.runtimeRequested && k.idfaReady && !k.runtime.idfv.empty();
}

void OnAdsStarted() {
  KitState& k = K();
  k.adsStarted = true;
  // The start time goes to the rules, which judge whether a place is skipped.
  Rules().SetAdsStartTime(Novari::Now());
  Quillanto& ads = *EnsureNative().mediation;
  ads.LoadInterstitial();
  ads.LoadRewarded();
}

// Connects the mediation's events to the kit. The lambdas capture nothing and fetch the state
// through K(), so they hold no pointer that could go stale after a shutdown.
void SetMediationListener() {
  Quillanto::Listener listener;
  listener.onStarted = &OnAdsStarted;
  listener.onInterstitialShown = [](const std::string& impression) {
    ImpressionLogManager::Instance().SaveNewImpression({"i", 0, -1}, impression);
  };
  listener.onInterstitialDismissed = [] {
    KitState& k = K();
    EnsureNative().mediation->LoadInterstitial();
    // Callback and place are taken out and cleared before the callback runs. showInterstitial
    // refuses while a place is set, so without this the callback could not open another ad. A
    // moved-from function has no defined content, hence the explicit nullptr.
    std::function<void()> callback = std::move(k.interstitialCallback);
    k.interstitialCallback = nullptr;
    const std::string place = std::move(k.interstitialPlace);
    k.interstitialPlace.clear();
    if (callback) callback();
    PlaceEvent("interstitial_close", place);
  };
  listener.onInterstitialLoadFailed = [](const std::string& error) {
    SendEvent("interstitial_error", {{"text", error}});
    EnsureNative().mediation->LoadInterstitial();
  };
  listener.onRewardGranted = [](const std::string& impression) {
    KitState& k = K();
    k.watched = true;
    const int64_t now = Novari::Now();
    Rules().SetLastRewardedTime(now);
    // A reward is counted against the place's rules only when it is granted. An interstitial is
    // counted as soon as it is shown.
    Rules().OnShown(RemoteConfigManager::config(), k.rewardedPlace, now, Storage::instance());
    ImpressionLogManager::Instance().SaveNewImpression({"r", 0, -1}, impression);
  };
  listener.onRewardedClosed = [] {
    KitState& k = K();
    std::function<void(bool)> callback = std::move(k.rewardedCallback);
    k.rewardedCallback = nullptr;
    // Still false when the ad closed without a grant, so the caller learns that no reward is due.
    const bool watched = k.watched;
    const std::string place = std::move(k.rewardedPlace);
    k.rewardedPlace.clear();
    if (callback) callback(watched);
    EnsureNative().mediation->LoadRewarded();
    PlaceEvent("rewarded_close", place);
  };
  listener.onRewardedFailedToPlay = [](const std::string& error) {
    SendEvent("rewarded_error", {{"text", error}});
    EnsureNative().mediation->LoadRewarded();
  };
  EnsureNative().mediation->SetListener(std::move(listener));
}

// Takes at most one step of the start-up per call and returns. A state whose condition is not met
// stays put and is tried again on the next start-up tick.
void StartupStep() {
  KitState& k = K();
  NovariNative& native = EnsureNative();
  switch (k.initState) {
    case Novari::InitState::Platform: {
      if (!RuntimeInfoComplete()) {
        KitLog("Waiting for RuntimeInfoManager");
        return;
      }
      SetInitState(Novari::InitState::RemoteConfig);
      RemoteConfigManager::SetLanguage(k.runtime.language);
      RemoteConfigManager::RequestInfo info;
      info.baseAddress = NovariRemoteSettings::Instance().configServiceUrl;
      info.appKey = k.config.appKey;
      info.version = k.runtime.appVersion;
      info.idfv = k.runtime.idfv;
      info.idfa = k.runtime.idfa;
      // Starts the request. The RemoteConfig state then waits until the manager reports itself
      // initialised.
      RemoteConfigManager::initRoutine(info);
      return;
    }
    case Novari::InitState::RemoteConfig: {
      if (!RemoteConfigManager::initialized()) {
        KitLog("Waiting for RemoteConfigManager");
        return;
      }
      SetInitState(Novari::InitState::Gdpr);
      // The mediation settings come from the configuration, so ads cannot start before it is
      // there.
      native.mediation->Start(RemoteConfigManager::config().ads_settings.mediation);
      // The events bridge gets the key and version before the start events are sent through it.
      native.events->Init(k.config.appKey, k.runtime.appVersion);
      SendEvent("app_start", {{"value", Novari::version}});
      SendEvent("language", {{"text", k.runtime.language}});
      SendEvent(ENGINE_VERSION_EVENT, {{"text", ENGINE_VERSION}});
      native.notifications->Start();
      return;
    }
    case Novari::InitState::Gdpr:
      // This state waits for nothing and lasts a single step.
      SetInitState(Novari::InitState::Done);
      // Turns on the once-a-second reload check in Tick.
      k.fetching = true;
      k.fpsReporting = true;
      native.crossPromotion->Start();
      native.core->AfterConsent();
      return;
    case Novari::InitState::None:
    case Novari::InitState::Done:
      return;
  }
}

void ReadDebugSwitch() {
  K().debugLog = novari_files::ReadIntSetting(Novari::DEBUG_FLAG_KEY, 0) != 0;
}

}  // namespace

int64_t Novari::Now() {
  // A clock set through SetClock replaces the system time everywhere in the kit, including the
  // impression log. Otherwise half a second is added so that the cast rounds to the nearest
  // second.
  if (K().clock) return K().clock();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch() + milliseconds(500)).count();
}

// Call before init, which puts its listener on the mediation present at that moment. Replacing the
// set destroys the previous bridges.
void Novari::SetNative(NovariNative native) { K().native = std::move(native); }
void Novari::SetClock(std::function<int64_t()> now) { K().clock = std::move(now); }
NovariNative& Novari::Native() { return EnsureNative(); }

void Novari::init(const NovariConfig& config) {
  KitState& k = K();
  ReadDebugSwitch();
  // A second call changes nothing but the debug switch: its configuration is dropped and a warning
  // is logged.
  if (k.initState != InitState::None) {
    platform::LogWarning("Novari init was started earlier.");
    if (k.native.log) k.native.log->Write("Novari init was started earlier.");
    return;
  }
  SetInitState(InitState::Platform);
  k.config = config;
  EnsureNative();
  // The listener must be in place before any start-up step can start the mediation.
  SetMediationListener();

  ImpressionLogManager& impressions = ImpressionLogManager::Instance();
  // Hooks come before Init, which needs the clock. The wanted events are read from the
  // configuration at each check, so a remote value that arrives later takes effect without setting
  // the hooks again.
  impressions.SetHooks({&Novari::Now,
                        [] { return RemoteConfigManager::config().ads_settings.ping_events; },
                        [](const std::string& name) { SendEvent(name); }});
  impressions.Init();

  RemoteConfigManager::SetHooks({[](const std::string& name, const std::string& text) {
                                   SendEvent(name, {{"text", text}});
                                 },
                                 [](int debug) {
                                   // The value is stored first and then read back, so the switch
                                   // applies both now and on the next run.
                                   novari_files::WriteIntSetting(DEBUG_FLAG_KEY, debug);
                                   ReadDebugSwitch();
                                 }});
  // The version comes from DeviceFacts because the runtime record is not filled until
  // RequestRuntimeInfo below.
  RemoteConfigManager::initLocal(config.appKey, DeviceFacts().appVersion);

  platform::GameObject* object = platform::GameObject::Create(OBJECT_NAME);
  // The component carries Tick, so its object has to survive scene changes or the kit would stop.
  platform::DontDestroyOnLoad(object);
  k.instance = object->AddComponent<Novari>();

  k.reachable = k.native.core->IsInternetReachable();
  // Must precede StartupStep, whose first state waits for this request. If the core answers at
  // once, that step already moves on to the remote configuration.
  RequestRuntimeInfo();
  StartupStep();

  // Ads have not normally started yet, so this mostly records the wish for Tick to fulfil.
  if (!isPremium()) showBanner();
}

void Novari::Tick() {
  KitState& k = K();
  // Only the registered component drives the kit, so a second one cannot advance the timers twice.
  if (k.instance.Get() != this) return;
  NovariNative& native = EnsureNative();
  // The remote configuration and start-up steps use scaled time and so follow the game's time
  // scale. The identifier time-out, reachability, reload and frame rate timers use real time.
  const float scaled = platform::Time::DeltaTime();
  const float unscaled = platform::Time::UnscaledDeltaTime();

  native.core->Tick(unscaled);
  native.mediation->Tick(unscaled);

  if (!k.idfaReady) {
    k.idfaWaited += unscaled;
    if (k.idfaWaited >= ADVERTISING_ID_TIMEOUT_SECONDS) {
      platform::LogWarning("Novari: no advertising identifier within ",
                           ADVERTISING_ID_TIMEOUT_SECONDS, " s, going on without it");
      k.runtime.idfa.clear();
      // Lets the start-up go on, and makes the request's callback ignore an answer that comes
      // later.
      k.idfaReady = true;
    }
  }
  k.reachabilityWait += unscaled;
  if (k.reachabilityWait >= REACHABILITY_SECONDS) {
    k.reachabilityWait = 0;
    k.reachable = native.core->IsInternetReachable();
  }

  RemoteConfigManager::Tick(scaled);
  if (k.initState != InitState::Done) {
    k.startupWait += scaled;
    // Frame times summed as floats can end just short of the limit, so a small margin avoids
    // waiting one more frame.
    if (k.startupWait + 1e-4f >= STARTUP_TICK_SECONDS) {
      k.startupWait = 0;
      StartupStep();
    }
  }

  if (k.bannerWanted && BannerMayShow()) {
    // Cleared before the attempt, so a banner that is disabled or blocked by premium is not tried
    // again each frame.
    k.bannerWanted = false;
    ShowBannerNow();
  }
  if (k.fetching) {
    k.fetchWait += unscaled;
    if (k.fetchWait >= FETCH_SECONDS) {
      k.fetchWait = 0;
      // Asks again for whatever is not loaded, so a slot left empty does not stay so.
      if (!native.mediation->IsInterstitialLoaded()) native.mediation->LoadInterstitial();
      if (!native.mediation->IsRewardedLoaded()) native.mediation->LoadRewarded();
    }
  }
  if (k.fpsReporting) {
    k.fpsWait += unscaled;
    ++k.fpsFrames;
    if (k.fpsWait >= FPS_REPORT_SECONDS) {
      // Average over the whole period, rounded to the nearest whole: 1799 frames in 30.01 s is
      // 59.95 and is sent as 60.
      SendEvent("fps", {{"value", static_cast<int>(k.fpsFrames / k.fpsWait + 0.5f)}});
      k.fpsWait = 0;
      k.fpsFrames = 0;
    }
  }
}

void Novari::OnRemove() {
  // Removing a component that is not the registered one leaves the handle alone.
  if (K().instance.Raw() == this) K().instance.Reset();
}

void Novari::Shutdown() {
  KitState& k = K();
  // The component goes first, while the state its OnRemove touches is still valid.
  if (Novari* component = k.instance.Get()) platform::DestroyImmediate(&component->GetGameObject());
  // Destroys the native bridges and drops the clock and any pending callbacks without calling
  // them.
  k = KitState{};
  RemoteConfigManager::Reset();
  // The old hooks send events through EnsureNative, so one firing after the shutdown would bring a
  // desktop set to life.
  RemoteConfigManager::SetHooks({});
  ImpressionLogManager::ResetInstance();
  Storage::ResetInstance();
  NovariRemoteSettings::ResetInstance();
}

bool Novari::isInitialized() { return K().initState == InitState::Done; }

// Each state passed is a quarter of the way. The value shows which state was reached and not the
// time spent.
float Novari::initializedProgress() {
  switch (K().initState) {
    case InitState::None:
      return 0.0f;
    case InitState::Platform:
      return 0.25f;
    case InitState::RemoteConfig:
      return 0.5f;
    case InitState::Gdpr:
      return 0.75f;
    case InitState::Done:
      return 1.0f;
  }
  // Reached only for a value outside the enum.
  return 0.0f;
}

Novari::InitState Novari::initState() { return K().initState; }
const NovariGameConfig& Novari::gameConfig() { return RemoteConfigManager::config().game_settings; }
const RemoteConfig& Novari::remoteConfig() { return RemoteConfigManager::config(); }
bool Novari::isInternetReachable() { return K().reachable; }
const RuntimeInfo& Novari::runtimeInfo() { return K().runtime; }

void Novari::showBanner() {
  if (!BannerMayShow()) {
    // Too early: the wish is kept and Tick shows the banner once ads have started and the delay is
    // over.
    K().bannerWanted = true;
    return;
  }
  ShowBannerNow();
}

void Novari::hideBanner() {
  // Also cancels a banner that is still waiting, which would otherwise appear after it was hidden.
  K().bannerWanted = false;
  Quillanto& ads = *EnsureNative().mediation;
  if (ads.IsBannerShowing()) ads.HideBanner();
}

// Returns true only when an ad was handed to the mediation, and the callback then runs on
// dismissal. A premium player gets the callback at once together with false. The other refusals
// return false and never call it, so the caller must go on by itself.
bool Novari::showInterstitial(const std::string& place, std::function<void()> onCloseCallback) {
  KitState& k = K();
  if (!k.adsStarted) return false;
  if (place.empty()) {
    SendEvent("interstitial_error", {{"text", "showInterstitial: Empty place."}});
    return false;
  }
  if (isPremium()) {
    if (onCloseCallback) onCloseCallback();
    return false;
  }
  if (IsSkipped(place)) return false;
  // One is on screen: the advert layer would refuse this one, so nothing is recorded.
  if (!k.interstitialPlace.empty()) return false;
  Quillanto& ads = *EnsureNative().mediation;
  if (!ads.IsInterstitialLoaded()) {
    Rules().PlaceEvent(place, "interstitial_not_loaded");
    return false;
  }
  Rules().PlaceEvent(place, "interstitial_tag");
  // Place and callback must be stored before the show call, since the dismissal listener reads
  // them and could fire at any time after it.
  k.interstitialPlace = place;
  k.interstitialCallback = std::move(onCloseCallback);
  const int64_t now = Now();
  // The time is taken when the ad starts to show and not when it closes.
  Rules().SetLastInterstitialTime(now);
  Rules().OnShown(RemoteConfigManager::config(), place, now, Storage::instance());
  ads.ShowInterstitial(place);
  return true;
}

// Sends an event for the place when no ad is loaded, so it suits the moment a player is offered
// the ad. peekRewardedAvailable asks the same without that event.
bool Novari::isRewardedAvailable(const std::string& place) {
  if (!K().adsStarted || IsSkipped(place)) return false;
  if (!EnsureNative().mediation->IsRewardedLoaded()) {
    Rules().PlaceEvent(place, "rewarded_not_loaded");
    return false;
  }
  return true;
}

bool Novari::peekRewardedAvailable(const std::string& place) {
  if (!K().adsStarted) return false;
  if (Rules().IsSkipped(RulesConfig(), place, Novari::Now(), Storage::instance(), false))
    return false;
  return EnsureNative().mediation->IsRewardedLoaded();
}

// Each refusal calls the callback with false, so a caller always gets an answer from a refused
// request. An accepted one hands the callback to the close listener, which reports whether the
// reward was granted.
void Novari::showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback) {
  KitState& k = K();
  auto refuse = [&onCloseCallback] {
    if (onCloseCallback) onCloseCallback(false);
  };
  if (place.empty() || !k.adsStarted) {
    SendEvent("rewarded_error", {{"text", "showRewarded: Empty place."}});
    refuse();
    return;
  }
  if (IsSkipped(place)) {
    refuse();
    return;
  }
  Quillanto& ads = *EnsureNative().mediation;
  if (!ads.IsRewardedLoaded()) {
    SendEvent("rewarded_error", {{"text", "showRewarded: NotLoaded."}});
    // Asks for an ad straight away so that a later try can succeed.
    ads.LoadRewarded();
    refuse();
    return;
  }
  Rules().PlaceEvent(place, "rewarded_tag");
  k.rewardedPlace = place;
  k.rewardedCallback = std::move(onCloseCallback);
  // Cleared for each new ad, or a grant from the previous one would be reported again.
  k.watched = false;
  ads.ShowRewarded(place);
}

void Novari::trackLevelStarted(int level) {
  // Only the latest start is remembered, so starting another level discards the earlier time.
  K().trackedLevel = level;
  K().levelStartTime = Now();
  SendEvent("level_started", {{"level", level}});
}

namespace {
int64_t SecondsSince(int tracked, int current, int64_t start) {
  // Gives 0 when the level or stage that ended is not the one last started. With level 3 started
  // at 100 and ended at 145 the result is 45, while ending level 4 then gives 0.
  return tracked == current ? Novari::Now() - start : 0;
}
}  // namespace

void Novari::trackLevelCompleted(int level, int score) {
  const KitState& k = K();
  SendEvent("level_completed",
            {{"level", level},
             {"score", score},
             {"seconds", SecondsSince(k.trackedLevel, level, k.levelStartTime)}});
}

void Novari::trackLevelFailed(int level, int score) {
  const KitState& k = K();
  SendEvent("level_failed", {{"level", level},
                             {"score", score},
                             {"seconds", SecondsSince(k.trackedLevel, level, k.levelStartTime)}});
}

void Novari::trackLevelStageStarted(int number) {
  // Stages have their own number and start time, so starting one does not disturb the level's
  // time.
  K().trackedStage = number;
  K().stageStartTime = Now();
  SendEvent("level_stage_started", {{"stage", number}});
}

void Novari::trackLevelStageCompleted(int number, int score) {
  const KitState& k = K();
  SendEvent("level_stage_completed",
            {{"stage", number},
             {"score", score},
             {"seconds", SecondsSince(k.trackedStage, number, k.stageStartTime)}});
}

void Novari::trackLevelStageFailed(int number, int score) {
  const KitState& k = K();
  SendEvent("level_stage_failed",
            {{"stage", number},
             {"score", score},
             {"seconds", SecondsSince(k.trackedStage, number, k.stageStartTime)}});
}

void Novari::trackEvent(const std::string& eventName) { SendEvent(eventName); }
void Novari::trackEvent(const std::string& eventName, int value) {
  SendEvent(eventName, {{"value", value}});
}
void Novari::trackEvent(const std::string& eventName, int value1, int value2) {
  SendEvent(eventName, {{"value", value1}, {"value2", value2}});
}
void Novari::trackEvent(const std::string& eventName, const std::string& value) {
  SendEvent(eventName, {{"text", value}});
}
void Novari::trackItem(const std::string& item) { SendEvent("item", {{"text", item}}); }

bool Novari::showCustomRateAppPopup() {
  Storage& storage = Storage::instance();
  // Answers true a single time. The flag is saved before returning, so the popup is not offered
  // again after a restart.
  if (storage.rateAppPopupWasShowed()) return false;
  storage.set_rateAppPopupWasShowed(true);
  storage.save();
  return true;
}

bool Novari::showRateAppPopup() {
  // Shares the flag with the custom popup, so whichever is asked for first uses up the one chance.
  if (!showCustomRateAppPopup()) return false;
  EnsureNative().core->ShowStoreRatingPopup();
  return true;
}

void Novari::enablePremium() {
  Storage& storage = Storage::instance();
  // Saved before the banner is hidden. Later banner and interstitial requests check this flag,
  // while rewarded ads are not stopped by it here.
  storage.set_isPremium(true);
  storage.save();
  hideBanner();
  SendEvent("premium_enabled");
}

bool Novari::isPremium() { return Storage::instance().isPremium(); }

void Novari::revokeGdprConsent() {
  SendEvent("gdpr_revoke_consent");
  EnsureNative().mediation->RevokeConsent();
}

std::optional<bool> Novari::isGdprApplicable() {
  return EnsureNative().mediation->IsGdprApplicable();
}
