/*
 * Supplies the desktop side of the kit and bundles it into one NovariNative. Device facts and the
 * advertising identifier come from the platform layer, adverts from a simulated layer set up from
 * the remote settings, and analytics go to a file in the data folder. An identifier request takes
 * two steps: the platform's reply is parked in shared state, and a later Tick hands it to the
 * caller. Starting notifications or cross-promotion does nothing here.
 */
#include "publisher_kit/novari_native.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/json.h"
#include "publisher_kit/kit_files.h"
#include "publisher_kit/novari_remote_settings.h"
#include "publisher_kit/simulated_quillanto.h"

namespace {

// "English" -> "en": the platform names the system language, the kit speaks in codes.
std::string LanguageCode(const std::string& name) {
  // Names are compared exactly, including case. All three Chinese names lead to the single code
  // "zh".
  static const std::pair<const char*, const char*> CODES[] = {{"English", "en"},
                                                              {"Russian", "ru"},
                                                              {"German", "de"},
                                                              {"French", "fr"},
                                                              {"Spanish", "es"},
                                                              {"Italian", "it"},
                                                              {"Portuguese", "pt"},
                                                              {"Japanese", "ja"},
                                                              {"Chinese", "zh"},
                                                              {"ChineseSimplified", "zh"},
                                                              {"ChineseTraditional", "zh"},
                                                              {"Korean", "ko"},
                                                              {"Arabic", "ar"},
                                                              {"Hindi", "hi"}};
  for (const auto& [language, code] : CODES)
    if (name == language) return code;
  // A name outside the table, or an empty one, counts as English.
  return "en";
}

// Holds one identifier request at a time. A second request replaces the stored callback, so a
// first one still waiting never runs.
class DesktopCore : public NovariCoreBridge {
 public:
  void ShowStoreRatingPopup() override { platform::LogInfo("[Novari] store rating popup"); }
  void AfterConsent() override {}
  RuntimeInfo DeviceInfo() override {
    // The values below fill RuntimeInfo by position, so their order must follow its declaration.
    // The last two, idfv and idfa, are left empty here.
    platform::IDevice& device = platform::Device::Get();
    return {device.ApplicationVersion(),
            device.DeviceModel(),
            device.OperatingSystem(),
            LanguageCode(device.SystemLanguage()),
            "",
            ""};
  }
  void RequestAdvertisingId(std::function<void(std::string)> onDone) override {
    // Delivered from Tick, never inside the request, as on the phones. The answer may come
    // after this object is gone, so it lands in shared state.
    _pending = std::move(onDone);
    // Each request gets its own Answer, so a late reply to an earlier request cannot complete a
    // newer one.
    _answer = std::make_shared<Answer>();
    platform::Device::Get().RequestAdvertisingIdentifier(
        [answer = _answer](const std::string& identifier, bool, const std::string&) {
          answer->identifier = identifier;
          // Tick looks only at this flag, so an empty identifier still counts as an answer.
          answer->arrived = true;
        });
  }
  bool IsInternetReachable() override {
    return platform::Device::Get().Reachability() != platform::NetworkReachability::NotReachable;
  }
  void Tick(float) override {
    if (!_pending || !_answer || !_answer->arrived) return;
    auto done = std::move(_pending);
    // Cleared before the call because the callback may make a new request, and clearing afterwards
    // would drop it. The explicit null is needed since a moved-from std::function has no specified
    // content.
    _pending = nullptr;
    done(_answer->identifier);
  }

 private:
  struct Answer {
    std::string identifier;
    bool arrived = false;
  };
  std::function<void(std::string)> _pending;
  std::shared_ptr<Answer> _answer;
};

// Analytics as JSON lines in the data folder; records carry no device or advertising ids. The
// file is rotated at MAX_FILE_BYTES (one older file kept as ".1"); a failed write is logged once.
class FileEvents : public NovariEventsBridge {
 public:
  static constexpr const char* FILE_NAME = "novari_events.jsonl";
  // The size is checked before a record is added, so the file can pass this limit by one record.
  static constexpr std::uintmax_t MAX_FILE_BYTES = 1024 * 1024;

  void Init(const std::string& appKey, const std::string& version) override {
    Append({{"event", "analytics_init"}, {"appKey", appKey}, {"version", version}});
  }
  void TrackEvent(const std::string& name, const std::string& tag,
                  const nlohmann::json& params) override {
    Append({{"event", name}, {"tag", tag}, {"params", params}});
  }

 private:
  // Takes the record by value because it adds the time, in whole seconds, at the top level. An
  // event's own "time" parameter sits under "params" and is not overwritten.
  void Append(nlohmann::json record) {
    using namespace std::chrono;
    record["time"] = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    platform::DataFolder::Ensure();
    const std::string path = novari_files::DataPath(FILE_NAME);
    std::error_code error;
    // For a file that does not exist yet, file_size returns the largest value and sets error. The
    // comparison is then true, and only the error test stops a rotation.
    if (std::filesystem::file_size(path, error) >= MAX_FILE_BYTES && !error) {
      // Replaces an earlier ".1", so at most two files remain. If the rename fails, the record is
      // simply added to the current file.
      std::filesystem::rename(path, path + ".1", error);
    }
    // Opened for each record and closed on return, so a reader finds the line as soon as the call
    // is over.
    std::ofstream out(path, std::ios::app);
    if (out) out << platform::ToJsonText(record) << '\n';
    // The flag silences repeats only. Later records still try the file, so writing resumes once
    // the path can be opened.
    if (!out && !_failureLogged) {
      _failureLogged = true;
      platform::LogWarning("[Novari] analytics cannot be written to ", path,
                           "; events are dropped from now on");
    }
  }

  bool _failureLogged = false;
};

struct DesktopNotifications : NovariNotificationsBridge {
  void Start() override {}
};

struct DesktopLog : NovariLogBridge {
  void Write(const std::string& line) override { platform::LogInfo("[Novari] ", line); }
};

struct DesktopPellamor : Pellamor {
  void Start() override {}
};

}  // namespace

// Reads the remote settings, loading them if this is their first use, so they must be in place
// beforehand. All six roles are filled, so no pointer in the result is null.
NovariNative NovariNative::CreateDesktop() {
  const NovariRemoteSettings& settings = NovariRemoteSettings::Instance();
  SimulatedAdsSettings ads;
  ads.noFill = settings.simulatedAdsNoFill;
  ads.showSeconds = settings.simulatedAdsShowSeconds;
  NovariNative native;
  native.core = std::make_unique<DesktopCore>();
  native.mediation = std::make_unique<SimulatedQuillanto>(ads);
  native.events = std::make_unique<FileEvents>();
  native.notifications = std::make_unique<DesktopNotifications>();
  native.log = std::make_unique<DesktopLog>();
  native.crossPromotion = std::make_unique<DesktopPellamor>();
  return native;
}
