// The kit's remote configuration: the local copy (cached answer or embedded resource) and the
// request to the publisher's configuration service.
//
// The configuration in force changes at most three times a run: defaults, the local copy at
// start-up, the remote answer when it arrives within TIMEOUT_SECONDS of wall time (not game time:
// a headless run steps frames faster than real time) with status 200 and a JSON object. A later
// answer is ignored for good. Main thread only; Tick() drives the request.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "publisher_kit/remote_config.h"

class WebRequest;

class RemoteConfigManager {
 public:
  static constexpr float TIMEOUT_SECONDS = 5.0f;
  static constexpr float POLL_SECONDS = 0.1f;

  struct Hooks {
    // Analytics event with one text parameter.
    std::function<void(const std::string& name, const std::string& text)> sendEvent;
    // Stores runtime.debug of every configuration taken (the "novariDebugFlag" setting).
    std::function<void(int debug)> storeDebugFlag;
  };

  struct RequestInfo {
    std::string baseAddress;  // empty: no service, the local configuration stays
    std::string appKey;
    std::string version;
    std::string idfv;
    std::string idfa;
  };

  static void SetHooks(Hooks hooks);
  // Seconds of wall time for the time-out; none restores the steady clock (tests).
  static void SetClockForTests(std::function<double()> clock);
  // The device language the messages are built for.
  static void SetLanguage(const std::string& language);

  // "novari_" + appKey + "_" + version.
  static std::string CacheName(const std::string& appKey, const std::string& version);
  // The request address; `forLog` leaves out the device and advertising identifiers.
  static std::string BuildAddress(const RequestInfo& info, int64_t random, bool forLog);

  static void initLocal(const std::string& appKey, const std::string& version);
  // Starts the remote request; the manager counts as initialized once it ends or gives up.
  static void initRoutine(const RequestInfo& info);
  static void Tick(float deltaSeconds);

  static bool initialized();
  static bool shouldInitLocal();
  static void setShouldInitLocal(bool value);
  static const RemoteConfig& config();
  // Back to the defaults (tests, and the end of the app): aborts a running request.
  static void Reset();

 private:
  static bool TakeText(const std::string& text, const char* source);
  static void Finish();
};
