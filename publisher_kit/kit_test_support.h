// Test support for the kit: a private data folder per test, a fresh kit, recording stand-ins
// for the native side and a wall clock that follows the engine's time.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/resources/resources.h"
#include "platform/scene/engine_fixture.h"
#include "platform/storage/data_folder.h"
#include "platform/time/time.h"
#include "publisher_kit/impression_log_manager.h"
#include "publisher_kit/kit_files.h"
#include "publisher_kit/novari.h"
#include "publisher_kit/novari_remote_settings.h"
#include "publisher_kit/remote_config_manager.h"
#include "publisher_kit/simulated_quillanto.h"
#include "publisher_kit/storage.h"
#include "publisher_kit/test_http_server.h"

// Stores the name and parameters of each tracked event in order of arrival, so tests can ask what
// was sent. The second argument of TrackEvent is ignored.
class RecordingEvents : public NovariEventsBridge {
 public:
  struct Entry {
    std::string name;
    nlohmann::json params;
  };
  void Init(const std::string&, const std::string&) override {}
  void TrackEvent(const std::string& name, const std::string&,
                  const nlohmann::json& params) override {
    entries.push_back({name, params});
  }
  bool Has(const std::string& name) const { return Last(name) != nullptr; }
  int Count(const std::string& name) const {
    int n = 0;
    for (const Entry& e : entries) n += e.name == name ? 1 : 0;
    return n;
  }
  // Searches from the back, so the newest event of that name wins. The pointer goes stale with the
  // next TrackEvent or Clear, because the vector may move its entries.
  const Entry* Last(const std::string& name) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }
  void Clear() { entries.clear(); }

  std::vector<Entry> entries;
};

// Stands in for the device side. An advertising identifier request is held until the next Tick, so
// the answer comes later as it would on a device. With deliverAdvertisingId off it stays pending,
// which lets a test reach the time-out.
class TestCore : public NovariCoreBridge {
 public:
  void ShowStoreRatingPopup() override { ++ratingPopups; }
  void AfterConsent() override {}
  RuntimeInfo DeviceInfo() override { return {"1.0", "TestPhone", "TestOS 1", "en", "", ""}; }
  void RequestAdvertisingId(std::function<void(std::string)> onDone) override {
    _pending = std::move(onDone);
  }
  bool IsInternetReachable() override { return true; }
  void Tick(float) override {
    if (!_pending || !deliverAdvertisingId) return;
    // The callback is moved out and the slot cleared before the call, so a new request made inside
    // it is not wiped.
    auto done = std::move(_pending);
    _pending = nullptr;
    done("TEST-IDFA-0001");
  }

  bool deliverAdvertisingId = true;
  int ratingPopups = 0;

 private:
  std::function<void(std::string)> _pending;
};

struct NoOpNotifications : NovariNotificationsBridge {
  void Start() override {}
};
struct NoOpLog : NovariLogBridge {
  void Write(const std::string&) override {}
};
struct NoOpPellamor : Pellamor {
  void Start() override {}
};

// A private data folder for the test; the kit's single instances start afresh.
class KitFolder {
 public:
  KitFolder() {
    static int counter = 0;
    // The process number keeps test processes running side by side apart, and the counter
    // separates the folders within one process.
    _path = std::filesystem::temp_directory_path() /
            ("kit_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    // A folder may be left over from an earlier process with the same number.
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
    platform::DataFolder::SetPath(_path.string());
    // Resources are read from the same folder, so WriteFile can also supply a resource.
    platform::Resources::SetAssetsFolder(_path.string());
    ResetKit();
  }
  ~KitFolder() {
    ResetKit();
    platform::DataFolder::SetPath("");
    platform::Resources::ResetForTests();
    std::error_code ignored;
    // The overload with an error code does not throw, which matters in a destructor.
    std::filesystem::remove_all(_path, ignored);
  }

  // Shutdown comes first, as it removes the live component and the hooks that still use the
  // instances.
  static void ResetKit() {
    Novari::Shutdown();
    Storage::ResetInstance();
    ImpressionLogManager::ResetInstance();
    NovariRemoteSettings::ResetInstance();
  }

  std::string Path(const std::string& name) const { return (_path / name).string(); }
  void WriteFile(const std::string& name, const std::string& text) const {
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
    // statement, so the text is in the file when this returns.
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

 private:
  std::filesystem::path _path;
};

// For tests that need only files and no engine.
class KitFilesFixture : public ::testing::Test {
 protected:
  KitFolder _folder;
};

// Runs the kit inside the engine fixture with simulated ads, recorded events and a clock tied to
// engine time. It only prepares the kit; a test calls Novari::init itself, after writing any
// cached configuration or service address it wants found.
class KitEngineFixture : public platform::EngineFixture {
 protected:
  static constexpr int64_t BASE_TIME = 1'700'000'000;
  static constexpr const char* APP_KEY = "testkey";

  KitEngineFixture() {
    // Adding 0.5 before the cast rounds to the nearest second, so 2.6 s of engine time reads as
    // BASE_TIME + 3. Changing _clockOffset jumps the clock without running frames.
    Novari::SetClock([this] {
      return BASE_TIME + _clockOffset +
             static_cast<int64_t>(platform::Time::UnscaledTimeSinceStart() + 0.5);
    });
    SimulatedAdsSettings ads;
    ads.startSeconds = 0.2f;
    ads.loadSeconds = 0.2f;
    ads.showSeconds = 1.0f;
    NovariNative native;
    auto core = std::make_unique<TestCore>();
    auto mediation = std::make_unique<SimulatedQuillanto>(ads);
    auto events = std::make_unique<RecordingEvents>();
    // Plain pointers are taken before ownership moves to the kit. They are valid until the kit is
    // shut down or given another native set.
    _core = core.get();
    _ads = mediation.get();
    _events = events.get();
    native.core = std::move(core);
    native.mediation = std::move(mediation);
    native.events = std::move(events);
    native.notifications = std::make_unique<NoOpNotifications>();
    native.log = std::make_unique<NoOpLog>();
    native.crossPromotion = std::make_unique<NoOpPellamor>();
    Novari::SetNative(std::move(native));
  }
  // The clock captures this fixture, so the kit has to let go of it before the members are
  // destroyed.
  ~KitEngineFixture() override { KitFolder::ResetKit(); }

  static NovariConfig TestConfig() {
    NovariConfig config;
    config.appKey = APP_KEY;
    return config;
  }
  void WriteCachedConfig(const std::string& text) {
    // The version must equal the one TestCore reports, or the kit would look for a cache file of
    // another name.
    _folder.WriteFile(RemoteConfigManager::CacheName(APP_KEY, "1.0"), text);
  }
  void UseConfigService(const std::string& address) {
    // The address is pasted into the JSON unescaped, so it must not hold quotes or backslashes.
    _folder.WriteFile(
        NovariRemoteSettings::RESOURCE_NAME,
        R"({"Configuration": [{"Name": "config_service_url", "Data": ")" + address + R"("}]})");
    // Drops the current instance so that the address just written is not hidden by settings
    // already in memory.
    NovariRemoteSettings::ResetInstance();
  }
  // Back to a filled advert layer with default behaviour and a player who is not ad-free.
  void RestartAds() {
    _ads->SetNoFill(false);
    _ads->Settings().grantReward = true;
    Storage::instance().set_isPremium(false);
    // Waits until nothing is on screen and both kinds of ad are loaded, so that a show can succeed
    // straight away.
    RunUntil(
        [this] {
          return _ads->Showing().empty() && _ads->IsInterstitialLoaded() &&
                 _ads->IsRewardedLoaded();
        },
        600);
  }

 public:
  SimulatedQuillanto& Ads() { return *_ads; }
  RecordingEvents& Events() { return *_events; }
  TestCore& Core() { return *_core; }

 protected:
  KitFolder _folder;
  int64_t _clockOffset = 0;
  SimulatedQuillanto* _ads = nullptr;
  RecordingEvents* _events = nullptr;
  TestCore* _core = nullptr;
};
