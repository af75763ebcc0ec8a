/*
 * Exercises the manager against a temporary folder and a loopback HTTP server, covering the
 * cached, embedded and remote sources and the ways each can fail. The fixture records analytics
 * events and the debug flag through the hooks. Since the manager's state is static, the fixture
 * resets it after each test, and tests that loop over cases reset it at the start of each round.
 * The remote tests call initRoutine and then tick until the manager counts as initialized.
 */
#include "publisher_kit/remote_config_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "platform/log/log.h"
#include "publisher_kit/kit_test_support.h"

namespace {

// The levels 3 and 9 both differ from the default of 5, so the value read back tells which source
// is in force.
constexpr const char* LOCAL = R"({"game_settings": {"rateUsPopupLevel": 3}})";
constexpr const char* REMOTE = R"({"game_settings": {"rateUsPopupLevel": 9}})";

class RemoteConfigManagerTest : public KitFilesFixture {
 protected:
  RemoteConfigManagerTest() {
    RemoteConfigManager::SetHooks({[this](const std::string& name, const std::string& text) {
                                     _events.push_back(name + ":" + text);
                                   },
                                   [this](int debug) { _debugFlag = debug; }});
  }
  ~RemoteConfigManagerTest() override {
    RemoteConfigManager::Reset();
    // Reset keeps the hooks, and these capture this fixture, so they must be cleared before it is
    // gone.
    RemoteConfigManager::SetHooks({});
  }

  static std::string CacheName() { return RemoteConfigManager::CacheName("testkey", "1.0"); }

  static RemoteConfigManager::RequestInfo Info(const std::string& base) {
    // The space and the plus sign are there to need escaping in the query.
    return {base, "testkey", "1.0", "dev id", "AB+CD"};
  }

  // Ticks the routine with game time following real time (20 ms frames), so a loopback
  // answer arrives well within the 5 s time-out, until the manager counts as initialized.
  static int RunRoutine(int maxFrames = 300) {
    // 300 frames of at least 20 ms make 6 s or more, longer than the 5 s time-out, so even an
    // unanswered request ends within the loop. The result is the number of frames ticked, or -1
    // when the manager never finished.
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (RemoteConfigManager::initialized()) return frame;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      RemoteConfigManager::Tick(0.02f);
    }
    return -1;
  }

  std::vector<std::string> _events;
  // The value -1 means the hook has not run; the configurations in these tests give 0 or 1.
  int _debugFlag = -1;
};

TEST_F(RemoteConfigManagerTest, AnswerWithStatus200IsAppliedAndCached) {
  _folder.WriteFile(CacheName(), LOCAL);
  RemoteConfigManager::initLocal("testkey", "1.0");
  ASSERT_EQ(RemoteConfigManager::config().game_settings.rateUsPopupLevel, 3);

  TestHttpServer server(200, REMOTE);
  RemoteConfigManager::initRoutine(Info(server.BaseAddress()));
  // The request has started, but it takes ticks to complete it.
  EXPECT_FALSE(RemoteConfigManager::initialized());
  ASSERT_GE(RunRoutine(), 0);
  EXPECT_EQ(RemoteConfigManager::config().game_settings.rateUsPopupLevel, 9);
  // The cache holds the answer byte for byte, in place of the earlier local text.
  EXPECT_EQ(_folder.ReadFile(CacheName()), REMOTE);
  EXPECT_FALSE(_folder.Exists(CacheName() + ".tmp"));
  EXPECT_EQ(_events.back(), "config_loaded:network");
}

// The cases stop at different checks. The HTML body lacks the opening brace, the truncated JSON
// passes that look and fails in the parse, and the 500 and 404 answers carry a valid body that the
// status alone must keep out.
TEST_F(RemoteConfigManagerTest, FailedAnswersKeepTheLocalConfiguration) {
  struct Case {
    const char* name;
    int status;
    const char* body;
    bool refused;
  } cases[] = {
      {"not JSON", 200, "<html>hello</html>", false},
      {"JSON that does not parse", 200, "{\"game_settings\": ", false},
      {"server error", 500, REMOTE, false},
      {"not found", 404, REMOTE, false},
      {"refused connection", 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the level 3 could be left over from the round before.
    RemoteConfigManager::Reset();
    _folder.WriteFile(CacheName(), LOCAL);
    RemoteConfigManager::initLocal("testkey", "1.0");
    std::unique_ptr<TestHttpServer> server;
    std::string base = "http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort());
    if (!c.refused) {
      server = std::make_unique<TestHttpServer>(c.status, c.body);
      base = server->BaseAddress();
    }
    RemoteConfigManager::initRoutine(Info(base));
    ASSERT_GE(RunRoutine(), 0);
    EXPECT_EQ(RemoteConfigManager::config().game_settings.rateUsPopupLevel, 3);
    EXPECT_EQ(_folder.ReadFile(CacheName()), LOCAL);
  }
}

TEST_F(RemoteConfigManagerTest, LateAnswerIsIgnoredForGood) {
  TestHttpServer server(200, REMOTE);
  server.Hold();
  double now = 100.0;
  RemoteConfigManager::SetClockForTests([&now] { return now; });
  RemoteConfigManager::initRoutine(Info(server.BaseAddress()));
  int ticks = 0;
  // Each pass adds 0.5 s of wall time but 0.1 s of game time. The clock goes from 100.0 to 105.0
  // in ten ticks, while game time has reached about 1 s.
  while (!RemoteConfigManager::initialized() && ticks < 100) {
    now += 0.5;  // wall time runs, game time hardly does
    RemoteConfigManager::Tick(RemoteConfigManager::POLL_SECONDS);
    ++ticks;
  }
  // The clock lambda refers to the local variable now, so it must be removed before the test
  // returns.
  RemoteConfigManager::SetClockForTests(nullptr);
  EXPECT_EQ(ticks, 10);  // 5 s of wall time, whatever the game time
  server.Release();
  // Gives the released answer time to arrive. The Tick that follows finds no request and returns
  // at once, so the default level stays and no cache file appears.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  RemoteConfigManager::Tick(RemoteConfigManager::POLL_SECONDS);
  EXPECT_EQ(RemoteConfigManager::config().game_settings.rateUsPopupLevel, 5);
  EXPECT_FALSE(_folder.Exists(CacheName()));
}

TEST_F(RemoteConfigManagerTest, QueryCarriesEncodedValuesButTheLogLineDoesNot) {
  TestHttpServer server(200, REMOTE);
  platform::LogCapture capture;
  RemoteConfigManager::initRoutine(Info(server.BaseAddress()));
  ASSERT_GE(RunRoutine(), 0);
  const std::vector<std::string> lines = server.RequestLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(std::regex_match(
      lines[0],
      std::regex(
          R"(GET /config/testkey\?version=1\.0&device_id=dev%20id&idfa=AB%2BCD&_=[1-8]\d{8} HTTP/1\.1)")))
      << lines[0];
  bool logged = false;
  for (const platform::LogEntry& entry : capture.Entries()) {
    if (entry.message.find("Getting config from ") == std::string::npos) continue;
    logged = true;
    // Escaping leaves "dev" and "AB" unchanged, so these checks would catch the identifiers in raw
    // or escaped form.
    EXPECT_EQ(entry.message.find("dev"), std::string::npos);
    EXPECT_EQ(entry.message.find("AB"), std::string::npos);
  }
  // Without a matching log line the loop above would check nothing and still pass.
  EXPECT_TRUE(logged);
}

TEST_F(RemoteConfigManagerTest, NoServiceAddressKeepsTheLocalConfigurationAtOnce) {
  _folder.WriteFile(CacheName(), LOCAL);
  RemoteConfigManager::initLocal("testkey", "1.0");
  RemoteConfigManager::initRoutine(Info(""));
  // No Tick is needed here, as initRoutine finishes by itself when the address is empty.
  EXPECT_TRUE(RemoteConfigManager::initialized());
  EXPECT_EQ(RemoteConfigManager::config().game_settings.rateUsPopupLevel, 3);
}

TEST_F(RemoteConfigManagerTest, CachedTextMustBeginWithABrace) {
  // The second text is valid JSON, yet its leading space is enough to have it refused, and the
  // default level of 5 remains.
  for (const char* text : {"", " {\"game_settings\": {\"rateUsPopupLevel\": 3}}", "[]"}) {
    RemoteConfigManager::Reset();
    _folder.WriteFile(CacheName(), text);
    RemoteConfigManager::initLocal("testkey", "1.0");
    EXPECT_EQ(RemoteConfigManager::config().game_settings.rateUsPopupLevel, 5) << text;
  }
}

TEST_F(RemoteConfigManagerTest, DamagedCachedConfigurationIsReportedAndSkipped) {
  // One closing brace is missing, so the text passes the quick look and fails in the full parse,
  // which is the path that reports the exception.
  _folder.WriteFile(CacheName(), "{\"runtime\": {\"debug\": 1}");
  platform::LogCapture capture;
  RemoteConfigManager::initLocal("testkey", "1.0");
  EXPECT_EQ(capture.Count(platform::LogLevel::kError, "RemoteConfigManager initLocal data size: "),
            1);
  EXPECT_EQ(capture.Count(platform::LogLevel::kError, "RemoteConfigManager initLocal exception: "),
            1);
  ASSERT_FALSE(_events.empty());
  EXPECT_EQ(_events.back().rfind("rcm_initLocal_exception:", 0), 0u);
  EXPECT_EQ(RemoteConfigManager::config().runtime.debug, 0);
  // The hook did not run at all, which differs from a run with the default flag of 0.
  EXPECT_EQ(_debugFlag, -1);
}

TEST_F(RemoteConfigManagerTest, EmbeddedConfigurationStandsInForAMissingOrDamagedCache) {
  platform::Resources::RegisterEmbedded(CacheName(), LOCAL);
  for (const char* cached : std::vector<const char*>{"", "{\"game_settings\": ", nullptr}) {
    RemoteConfigManager::Reset();
    if (cached) {
      _folder.WriteFile(CacheName(), cached);
    } else {
      // Removing a file that does not exist is no error, which matters because initLocal moves a
      // damaged one aside in the round before.
      std::filesystem::remove(_folder.Path(CacheName()));
    }
    RemoteConfigManager::initLocal("testkey", "1.0");
    EXPECT_EQ(RemoteConfigManager::config().game_settings.rateUsPopupLevel, 3)
        << (cached ? cached : "no file");
    EXPECT_EQ(_events.back(), "config_loaded:embedded");
  }
}

TEST_F(RemoteConfigManagerTest, DebugFlagOfEveryTakenConfigurationIsStored) {
  _folder.WriteFile(CacheName(), R"({"runtime": {"debug": 1}})");
  RemoteConfigManager::initLocal("testkey", "1.0");
  EXPECT_EQ(_debugFlag, 1);
}

}  // namespace
