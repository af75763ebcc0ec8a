/*
 * Builds the desktop set of bridges that NovariNative holds. Logging goes to the platform log and
 * analytics to a file, adverts are simulated, and the rest gives fixed answers or does nothing.
 * The advertising id is the one delayed answer: the request is stored and Tick delivers it.
 */
#include <chrono>
#include <fstream>

#include "platform/log/log.h"
#include "platform/storage/data_folder.h"
#include "publisher_kit/kit_files.h"
#include "publisher_kit/novari_native.h"
#include "publisher_kit/novari_remote_settings.h"
#include "publisher_kit/simulated_quillanto.h"

namespace {

class DesktopCore : public NovariCoreBridge {
 public:
  void ShowStoreRatingPopup() override { platform::LogInfo("[Novari] store rating popup"); }
  void AfterConsent() override {}
  RuntimeInfo DeviceInfo() override { return {"1.0", "Desktop", "Linux", "en", "", ""}; }
  void RequestAdvertisingId(std::function<void(std::string)> onDone) override {
    _pending = std::move(onDone);
  }
  bool IsInternetReachable() override { return true; }
  void Tick(float) override {
    // The desktop has no advertising identifier: an empty one arrives a frame later.
    if (!_pending) return;
    // Moved out and cleared before the call, so a callback that asks again stores a new request
    // for the next Tick instead of having it wiped.
    auto done = std::move(_pending);
    _pending = nullptr;
    done(std::string());
  }

 private:
  std::function<void(std::string)> _pending;
};

// Analytics as JSON lines in the data folder; records carry no device or advertising ids.
class FileEvents : public NovariEventsBridge {
 public:
  static constexpr const char* FILE_NAME = "novari_events.jsonl";

  void Init(const std::string& appKey, const std::string& version) override {
    Append({{"event", "analytics_init"}, {"appKey", appKey}, {"version", version}});
  }
  void TrackEvent(const std::string& name, const std::string& tag,
                  const nlohmann::json& params) override {
    Append({{"event", name}, {"tag", tag}, {"params", params}});
  }

 private:
  // Takes the record by value because it adds the time, in whole seconds.
  void Append(nlohmann::json record) {
    using namespace std::chrono;
    record["time"] = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    // Opening a stream does not create folders, so this must come first.
    platform::DataFolder::Ensure();
    const std::string path = novari_files::DataPath(FILE_NAME);
    // Opened and closed for each record, so lines already written survive a later crash of the
    // game. If the file cannot be opened, the record is dropped.
    std::ofstream out(path, std::ios::app);
    if (out) out << record.dump() << '\n';
  }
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

// The advert settings are read once here, so they must be in place before this call. The caller
// owns the bridges through the returned object.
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
