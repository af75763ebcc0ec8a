/*
 * Keeps one process-wide configuration and replaces it when a local or remote text parses.
 * initLocal takes the cached file or, failing that, the embedded resource; initRoutine starts the
 * request, and Tick polls it until an answer or the time-out. Both sources pass through TakeText,
 * which swaps the configuration, builds its messages and reports the debug flag. Each way out of
 * the remote path ends in Finish, which drops the request and marks the manager initialized,
 * whether or not the answer was usable. An accepted answer is also written to the cache for the
 * next start.
 */
#include "publisher_kit/remote_config_manager.h"

#include <chrono>
#include <random>

#include "platform/log/log.h"
#include "platform/storage/json.h"
#include "publisher_kit/json_fields.h"
#include "publisher_kit/kit_files.h"
#include "publisher_kit/web_request.h"

namespace {

struct State {
  RemoteConfigManager::Hooks hooks;
  std::string language = "en";
  bool initialized = false;
  bool shouldInitLocal = false;
  RemoteConfig config;
  std::string appKey;
  std::string version;
  std::unique_ptr<WebRequest> request;
  double startedAt = 0;
  float sincePoll = 0;
};

// Held apart from State, so Reset leaves a replaced clock in place; it has to be cleared through
// SetClockForTests.
std::function<double()>& Clock() {
  static std::function<double()> clock;
  return clock;
}

double WallSeconds() {
  if (Clock()) return Clock()();
  using namespace std::chrono;
  // The steady clock is not moved by changes to the system time. Its starting point is arbitrary,
  // so just differences between two readings mean something.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

State& S() {
  static State state;
  return state;
}

void SendEvent(const std::string& name, const std::string& text) {
  if (S().hooks.sendEvent) S().hooks.sendEvent(name, text);
}

// Checks the scheme prefix alone, in lower case; the rest of the address is not examined.
bool ValidBaseAddress(const std::string& base) {
  return base.rfind("http://", 0) == 0 || base.rfind("https://", 0) == 0;
}

}  // namespace

void RemoteConfigManager::SetHooks(Hooks hooks) { S().hooks = std::move(hooks); }
void RemoteConfigManager::SetClockForTests(std::function<double()> clock) {
  Clock() = std::move(clock);
}
// Takes effect when the next configuration is taken. Messages already built keep their language,
// so this belongs before initLocal and initRoutine.
void RemoteConfigManager::SetLanguage(const std::string& language) {
  S().language = language.empty() ? "en" : language;
}

bool RemoteConfigManager::initialized() { return S().initialized; }
bool RemoteConfigManager::shouldInitLocal() { return S().shouldInitLocal; }
void RemoteConfigManager::setShouldInitLocal(bool value) { S().shouldInitLocal = value; }
const RemoteConfig& RemoteConfigManager::config() { return S().config; }

void RemoteConfigManager::Reset() {
  // The hooks are carried over, because assigning a fresh State would wipe them along with the
  // configuration, the language and the request.
  Hooks hooks = std::move(S().hooks);
  S() = State{};
  S().hooks = std::move(hooks);
}

std::string RemoteConfigManager::CacheName(const std::string& appKey, const std::string& version) {
  return "novari_" + appKey + "_" + version;
}

std::string RemoteConfigManager::BuildAddress(const RequestInfo& info, int64_t random,
                                              bool forLog) {
  // Trailing slashes are removed so that joining gives one slash: a base ending in "host/" becomes
  // "host/config/...".
  std::string base = info.baseAddress;
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::string address = base + "/config/" + WebRequest::Escape(info.appKey) +
                        "?version=" + WebRequest::Escape(info.version);
  if (!forLog) {
    address +=
        "&device_id=" + WebRequest::Escape(info.idfv) + "&idfa=" + WebRequest::Escape(info.idfa);
  }
  return address + "&_=" + std::to_string(random);
}

// Parses a configuration text; on success it becomes the one in force.
bool RemoteConfigManager::TakeText(const std::string& text, const char* source) {
  std::optional<RemoteConfig> parsed = RemoteConfig::Parse(text);
  if (!parsed) {
    const std::string size = std::to_string(text.size());
    // Only a short prefix of the damaged text goes out: it may be megabytes of anything.
    const std::string shown = platform::TextPrefix(text);
    // The two event names differ in form; analytics dashboards match them as they are.
    SendEvent(std::string(source) == "initLocal" ? "rcm_initLocal_exception"
                                                 : "rcm_initRoutine_exception: ",
              "not a JSON object Data size: " + size + " data: " + shown);
    platform::LogError("RemoteConfigManager ", source, " data size: ", size, " json: ", shown);
    platform::LogError("RemoteConfigManager ", source, " exception: not a JSON object");
    return false;
  }
  // Reached after a successful parse, so a damaged text leaves the previous configuration and the
  // stored debug flag untouched. init has to follow the move, as a freshly parsed configuration
  // has no localized messages yet.
  S().config = std::move(*parsed);
  S().config.init(S().language);
  if (S().hooks.storeDebugFlag) S().hooks.storeDebugFlag(S().config.runtime.debug);
  return true;
}

void RemoteConfigManager::initLocal(const std::string& appKey, const std::string& version) {
  S().shouldInitLocal = false;
  S().appKey = appKey;
  S().version = version;
  const std::string name = CacheName(appKey, version);
  if (novari_files::Exists(name)) {
    std::optional<std::string> text = novari_files::Read(name);
    // A quick look before the full parse. A file that is unreadable, fails this look or fails to
    // parse falls through to being moved aside, and the embedded resource is tried next.
    if (text && novari_json::LooksLikeObject(*text)) {
      SendEvent("config_loaded", "cached");
      platform::LogInfo("Success from cached.");
      if (TakeText(*text, "initLocal")) return;
    }
    // Moved aside, so the next start neither reads nor reports it again.
    const std::string aside = novari_files::MoveDamagedAside(name);
    platform::LogWarning("RemoteConfigManager initLocal: damaged cached configuration ", name,
                         aside.empty() ? std::string() : ", moved to " + aside,
                         ", using the embedded one");
  }
  std::optional<std::string> embedded = novari_files::ReadResource(name);
  if (!embedded) return;
  SendEvent("config_loaded", "embedded");
  platform::LogInfo("Success from embedded.");
  if (!embedded->empty() && novari_json::LooksLikeObject(*embedded))
    TakeText(*embedded, "initLocal");
}

void RemoteConfigManager::initRoutine(const RequestInfo& info) {
  State& s = S();
  // Drops a request still running from an earlier call, so its answer cannot end the new routine.
  s.request.reset();
  s.initialized = false;
  s.startedAt = WallSeconds();
  s.sincePoll = 0;
  platform::LogInfo("Config key is ", CacheName(info.appKey, info.version));
  if (s.shouldInitLocal) initLocal(info.appKey, info.version);
  // Set here as well because initLocal may have been skipped. Tick builds the cache name from
  // these two values when the answer arrives.
  s.appKey = info.appKey;
  s.version = info.version;
  if (info.baseAddress.empty()) {
    platform::LogInfo(
        "RemoteConfigManager: no configuration service set, keeping the local "
        "configuration");
    Finish();
    return;
  }
  if (!ValidBaseAddress(info.baseAddress)) {
    platform::LogError(
        "RemoteConfigManager: the configuration service address must start with "
        "http:// or https://; keeping the local configuration");
    Finish();
    return;
  }
  std::random_device device;
  std::uniform_int_distribution<int64_t> pick(100000000, 899999999);
  // Drawn once and used for both addresses, so the logged line and the request carry the same
  // nine-digit number.
  const int64_t random = pick(device);
  platform::LogInfo("Getting config from ", BuildAddress(info, random, true));
  s.request = WebRequest::Get(BuildAddress(info, random, false), TIMEOUT_SECONDS);
}

void RemoteConfigManager::Tick(float deltaSeconds) {
  State& s = S();
  if (!s.request) return;
  const float delta = deltaSeconds > 0 ? deltaSeconds : 0;
  s.sincePoll += delta;
  // The small tolerance absorbs float rounding: five frames of 0.02 s may add up to slightly less
  // than 0.1 and should still count as a full poll interval.
  if (s.sincePoll + 1e-4f < POLL_SECONDS) return;
  s.sincePoll = 0;
  if (!s.request->IsDone()) {
    // Measured from startedAt in wall time, while the poll interval counts game time. With a start
    // at 100.0, the first poll at 105.0 or later gives up.
    if (WallSeconds() - s.startedAt + 1e-4 >= TIMEOUT_SECONDS) {
      platform::LogWarning("RemoteConfigManager: no answer within ", TIMEOUT_SECONDS,
                           " s, keeping the local configuration");
      Finish();
    }
    return;
  }
  // This reference points into s.request, which Finish destroys, so Finish has to stay the last
  // step.
  const WebRequest& request = *s.request;
  if (!request.Completed()) {
    platform::LogWarning(
        "RemoteConfigManager: request failed: ", platform::TextPrefix(request.Error()),
        ", keeping the local configuration");
  } else if (request.Status() != 200) {
    platform::LogWarning("RemoteConfigManager: status ", request.Status(),
                         ", keeping the local configuration");
  } else if (request.Text().empty() || !novari_json::LooksLikeObject(request.Text())) {
    platform::LogWarning(
        "RemoteConfigManager: the answer is not a JSON object, keeping the "
        "local configuration");
  } else {
    SendEvent("config_loaded", "network");
    if (TakeText(request.Text(), "initRoutine")) {
      const std::string name = CacheName(s.appKey, s.version);
      platform::LogInfo("Saving config to ", novari_files::DataPath(name));
      // The received text is stored as it came, and not before it has parsed, so a bad answer
      // never overwrites a good cached copy.
      novari_files::Write(name, request.Text());
    }
  }
  Finish();
}

void RemoteConfigManager::Finish() {
  S().request.reset();  // a late answer is dropped with the request
  S().initialized = true;
}
