// The main job as its own process under hostile conditions: killed with SIGKILL mid-run, started
// over damaged files in its data folder, and fed by a configuration service on 127.0.0.1 that
// answers well, badly or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/json.h"
#include "platform/storage/test_folder.h"
#include "publisher_kit/test_http_server.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// One run of the game executable; its output goes to files in `work`.
class GameProcess {
 public:
  GameProcess(const std::string& work, std::vector<std::string> args) {
    static int runs = 0;
    const std::string tag = work + "/run" + std::to_string(++runs);
    _outPath = tag + ".out";
    _errPath = tag + ".err";
    args.insert(args.begin(), KITCHEN_CHOP);
    _pid = ::fork();
    if (_pid == 0) {
      const int out = ::open(_outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(_errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(err, 2);
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~GameProcess() {
    if (_pid > 0 && !_reaped) {
      ::kill(_pid, SIGKILL);
      Wait();
    }
  }

  std::string Out() const { return ReadAll(_outPath); }
  std::string Err() const { return ReadAll(_errPath); }

  // Waits until the output holds `count` customer lines; false when the run ended first or
  // took more than `seconds`.
  bool WaitForCustomers(int count, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto reached = [&] {
      const std::string out = Out();
      return out.find(" coins (seed ") != std::string::npos && CountCustomers(out) >= count;
    };
    while (std::chrono::steady_clock::now() < deadline) {
      if (reached()) return true;
      int status = 0;
      if (::waitpid(_pid, &status, WNOHANG) == _pid) {
        _reaped = true;
        _status = status;
        return reached();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void Kill() { ::kill(_pid, SIGKILL); }
  // The exit code, or 128 + signal.
  int Wait() {
    if (!_reaped) {
      ::waitpid(_pid, &_status, 0);
      _reaped = true;
    }
    return WIFEXITED(_status) ? WEXITSTATUS(_status) : 128 + WTERMSIG(_status);
  }

  static int CountCustomers(const std::string& out) {
    int n = 0;
    for (std::size_t at = out.find("\nlevel "); at != std::string::npos;
         at = out.find("\nlevel ", at + 1)) {
      ++n;
    }
    return n + (out.rfind("level ", 0) == 0 ? 1 : 0);
  }

 private:
  pid_t _pid = -1;
  bool _reaped = false;
  int _status = 0;
  std::string _outPath;
  std::string _errPath;
};

struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
};

RunResult RunGameProcess(const std::string& work, const std::vector<std::string>& args) {
  GameProcess game(work, args);
  RunResult run;
  run.code = game.Wait();
  run.out = game.Out();
  run.err = game.Err();
  return run;
}

// "from level N with C coins" of a run's first line.
std::optional<std::pair<int, int>> StartState(const std::string& out) {
  std::smatch match;
  if (!std::regex_search(out, match, std::regex("from level ([0-9]+) with ([0-9]+) coins"))) {
    return std::nullopt;
  }
  return std::make_pair(std::stoi(match[1]) - 1, std::stoi(match[2]));
}

// (level reached, balance) after every customer line of a run's output.
std::vector<std::pair<int, int>> PrintedStates(const std::string& out) {
  std::vector<std::pair<int, int>> states;
  const std::regex line("level ([0-9]+)  day .* balance ([0-9]+)");
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it) {
    states.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
  }
  return states;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Every JSON file the game and the kit keep in the data folder parses. Right after a kill a
// temporary file cut short may be left (`afterKill`): the next start removes it.
void ExpectEveryFileParses(const std::string& folder, bool afterKill = false) {
  for (const std::string& name : Names(folder)) {
    if (name.find(".damaged-") != std::string::npos || name.find(".jsonl") != std::string::npos ||
        (afterKill && name.find(".tmp-") != std::string::npos) || name == "novari_settings") {
      continue;
    }
    const std::string text = ReadAll(folder + "/" + name);
    EXPECT_TRUE(platform::TryParseJson(text, name).has_value())
        << name << " (" << text.size() << " bytes)";
  }
}

bool HasTempFile(const std::string& folder) {
  for (const std::string& name : Names(folder)) {
    if (name.find(".tmp-") != std::string::npos) return true;
  }
  return false;
}

class MainJobResilienceTest : public testing::Test {
 protected:
  std::string Data() const { return _work.Path() + "/data"; }
  RunResult Play(int customers, unsigned seed = 7) {
    return RunGameProcess(_work.Path(), {"--customers", std::to_string(customers), "--seed",
                                         std::to_string(seed), "--data-dir", Data()});
  }

  platform::TestFolder _work;
};

// Killed at several points of a run, the next run starts from the last committed state: the
// level reached and the coins paid for it, never a level paid twice or a payment lost.
TEST_F(MainJobResilienceTest, SigkillAtAnyPointLeavesTheLastCommittedState) {
  struct Trial {
    unsigned seed;
    int afterCustomers;  // killed once this many customer lines are out
    int delayMs;         // and this much later
  } trials[] = {{3, 0, 30}, {5, 1, 0}, {7, 2, 15}, {11, 3, 40}, {13, 4, 5}};
  for (const Trial& t : trials) {
    SCOPED_TRACE("seed " + std::to_string(t.seed));
    GameProcess game(_work.Path(),
                     {"--customers", "8", "--seed", std::to_string(t.seed), "--data-dir", Data()});
    ASSERT_TRUE(game.WaitForCustomers(t.afterCustomers, 60)) << game.Err();
    std::this_thread::sleep_for(std::chrono::milliseconds(t.delayMs));
    game.Kill();
    EXPECT_EQ(game.Wait(), 128 + SIGKILL) << "the run ended before the kill";
    // The state the killed run started from, then the one after each customer it printed.
    const auto started = StartState(game.Out());
    ASSERT_TRUE(started.has_value()) << game.Out();
    std::vector<std::pair<int, int>> states{*started};
    for (const auto& state : PrintedStates(game.Out())) states.push_back(state);
    ExpectEveryFileParses(Data(), true);

    const RunResult next = Play(1, t.seed);
    ASSERT_EQ(next.code, 0) << next.err;
    EXPECT_FALSE(HasTempFile(Data())) << "the next start removes what the kill left";
    const auto start = StartState(next.out);
    ASSERT_TRUE(start.has_value()) << next.out;
    const auto& last = states.back();
    if (start->first == last.first) {
      EXPECT_EQ(start->second, last.second) << "level " << start->first;
    } else {
      // Killed between a commit and its line: one more level, paid.
      EXPECT_EQ(start->first, last.first + 1);
      EXPECT_GT(start->second, last.second);
    }
  }
}

// The damages every stored file must survive.
enum class Damage {
  Empty,
  Truncated,
  RandomBytes,
  WrongTypes,
  HugeFloat,
  Beyond64Bits,
  DeepNesting,
  InvalidUtf8,
  Folder
};

const char* DamageName(Damage d) {
  static const char* const NAMES[] = {"empty",        "truncated",     "random bytes",
                                      "wrong types",  "1e400",         "2^63",
                                      "deep nesting", "invalid UTF-8", "a folder in its place"};
  return NAMES[static_cast<int>(d)];
}

// A member put into the first object of `text` (for the settings file: into its ints).
std::string WithMember(const std::string& text, const std::string& member, bool settings) {
  const std::string anchor = settings ? "\"ints\": {" : "{";
  std::string out = text;
  const std::size_t at = out.find(anchor);
  if (at == std::string::npos) return "{" + member + "}";
  const std::size_t after = at + anchor.size();
  const bool empty = out.find_first_not_of(" \n", after) != std::string::npos &&
                     out[out.find_first_not_of(" \n", after)] == '}';
  return out.insert(after, member + (empty ? "" : ", "));
}

std::string Damaged(const std::string& good, Damage damage, bool settings) {
  switch (damage) {
    case Damage::Empty:
      return "";
    case Damage::Truncated:
      return good.substr(0, good.size() / 2);
    case Damage::RandomBytes: {
      std::string bytes;
      unsigned state = 12345;
      for (int i = 0; i < 512; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 16);
      }
      return bytes;
    }
    case Damage::WrongTypes:
      // One value of the wrong type in each place; the rest stays good.
      return settings ? std::regex_replace(good, std::regex("\"coins_count\": [0-9]+"),
                                           "\"coins_count\": \"x\"")
                      : WithMember(good,
                                   "\"idfv\": 5, \"FirstStartTimestamp\": \"x\", "
                                   "\"Data\": 3, \"ads_settings\": [1]",
                                   false);
    case Damage::HugeFloat:
      return WithMember(good, "\"huge\": 1e400", settings);
    case Damage::Beyond64Bits:
      return WithMember(good, "\"big\": 9223372036854775808", settings);
    case Damage::DeepNesting:
      return WithMember(good, "\"deep\": " + std::string(200000, '['), settings);
    case Damage::InvalidUtf8:
      return WithMember(good, "\"bad\xff\xfe\": 1", settings);
    case Damage::Folder:
      return good;
  }
  return good;
}

// The files the game and the kit write (the cached remote configuration under the kit's key);
struct StoredFile {
  const char* name;
  bool settings;
};
const StoredFile STORED_FILES[] = {{"settings.json", true},
                                   {"novari.json", false},
                                   {"novari_impression_log.txt", false},
                                   {"novari_devkeya_1.0.0", false},
                                   {"novari_events.jsonl", false}};

// Every damage of every file: the run plays on, says so, keeps what still reads and keeps the
// damaged text aside when it must overwrite it.
TEST_F(MainJobResilienceTest, DamagedFilesAreReportedKeptAsideAndTheGamePlaysOn) {
  const RunResult seed = Play(4);
  ASSERT_EQ(seed.code, 0) << seed.err;
  // A cached remote configuration, as a service would have left it.
  WriteAll(Data() + "/novari_devkeya_1.0.0", R"({"game_settings": {"rateUsPopupLevel": 3}})");
  const std::string good = _work.Path() + "/good";
  fs::copy(Data(), good, fs::copy_options::recursive);
  const auto goodState = StartState(Play(1).out);
  ASSERT_TRUE(goodState.has_value());
  fs::remove_all(Data());

  for (const StoredFile& file : STORED_FILES) {
    for (int d = 0; d <= static_cast<int>(Damage::Folder); ++d) {
      const Damage damage = static_cast<Damage>(d);
      SCOPED_TRACE(std::string(file.name) + ": " + DamageName(damage));
      fs::remove_all(Data());
      fs::copy(good, Data(), fs::copy_options::recursive);
      const std::string path = Data() + "/" + file.name;
      const std::string text = Damaged(ReadAll(path), damage, file.settings);
      if (damage == Damage::Folder) {
        fs::remove(path);
        fs::create_directories(path + "/inside");
      } else {
        WriteAll(path, text);
      }

      const RunResult run = Play(2);
      ASSERT_EQ(run.code, 0) << run.out << run.err;
      EXPECT_EQ(GameProcess::CountCustomers(run.out), 2) << run.out;
      EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
      EXPECT_LT(run.err.size(), 20000u) << "only a short prefix of bad input is quoted";
      EXPECT_FALSE(HasTempFile(Data()));
      if (damage != Damage::Folder) ExpectEveryFileParses(Data());

      const auto start = StartState(run.out);
      ASSERT_TRUE(start.has_value());
      int copies = 0;
      for (const std::string& name : Names(Data())) {
        if (name.rfind(std::string(file.name) + ".damaged-", 0) != 0) continue;
        ++copies;
        EXPECT_TRUE(ReadAll(Data() + "/" + name) == text) << "the copy is the damaged text";
      }
      if (std::string(file.name) == "novari_events.jsonl") continue;  // only ever appended to
      if (!file.settings) {
        // The kit's files: a text that does not parse is reported and kept aside.
        const bool unreadable = damage == Damage::Empty || damage == Damage::Truncated ||
                                damage == Damage::RandomBytes || damage == Damage::HugeFloat ||
                                damage == Damage::DeepNesting || damage == Damage::InvalidUtf8;
        const bool emptyLog =
            damage == Damage::Empty && std::string(file.name) == "novari_impression_log.txt";
        if (unreadable && !emptyLog) {
          EXPECT_EQ(copies, 1);
          EXPECT_NE(run.err.find(file.name), std::string::npos) << run.err;
        }
        continue;
      }
      // The settings file: every damage is reported, and what still reads is kept.
      if (damage == Damage::Folder) {
        EXPECT_NE(run.err.find("is a folder"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("progress was not saved"), std::string::npos) << run.err;
        continue;
      }
      EXPECT_NE(run.err.find("settings.json is damaged"), std::string::npos) << run.err;
      EXPECT_EQ(copies, 1);
      const bool localDamage = damage == Damage::WrongTypes || damage == Damage::HugeFloat ||
                               damage == Damage::Beyond64Bits || damage == Damage::InvalidUtf8;
      if (localDamage) {
        EXPECT_EQ(start->first, goodState->first) << "the level number is kept";
        if (damage != Damage::WrongTypes) {
          EXPECT_EQ(start->second, goodState->second) << "the coins are kept";
        }
      } else {
        EXPECT_EQ(*start, std::make_pair(0, 0));
      }
    }
  }
}

// The kit's settings in the data folder, pointing the kit at `service`.
std::string KitSettings(const std::string& service) {
  return R"({"Version": 1, "Error": "", "Platform": "desktop", "Configuration": [)"
         R"({"Name": "facebook_app_id", "Data": "100000000000001"},)"
         R"({"Name": "facebook_app_name", "Data": "Kitchen Chop Dev"},)"
         R"({"Name": "app_key_android", "Data": "devkeya"},)"
         R"({"Name": "simulated_ads_show_seconds", "Data": "1"},)"
         R"({"Name": "config_service_url", "Data": ")" +
         service + R"("}]})";
}

// The configuration service on 127.0.0.1: a good answer is taken and cached; every bad one keeps
// the local configuration with a clear line, and the game plays on.
TEST_F(MainJobResilienceTest, TheKitTakesAGoodRemoteAnswerAndSurvivesBadOnes) {
  const std::string remote = R"({"game_settings": {"rateUsPopupLevel": 9}})";
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool slow;
    const char* says;  // empty: taken
  } cases[] = {
      {"valid", 200, remote, false, ""},
      {"garbage", 200, "{\xff\xfe not json", false, "RemoteConfigManager initRoutine exception"},
      {"wrong types", 200, R"([{"game_settings": 3}])", false, "the answer is not a JSON object"},
      {"10 MB", 200, "{\"a\": \"" + std::string(10 << 20, 'x') + "\"}", false, "request failed"},
      {"302", 302, remote, false, "status 302"},
      {"500", 500, remote, false, "status 500"},
      {"slow", 200, remote, true, "RemoteConfigManager: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Data());
    fs::create_directories(Data());
    TestHttpServer server(c.status, c.body);
    if (c.slow) server.Hold();
    WriteAll(Data() + "/novari_settings", KitSettings(server.BaseAddress()));
    const RunResult run = Play(1);
    server.Release();
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(GameProcess::CountCustomers(run.out), 1);
    EXPECT_EQ(server.RequestLines().size(), 1u) << "the headless run really asks";
    const std::string cache = Data() + "/novari_devkeya_1.0.0";
    if (*c.says == '\0') {
      EXPECT_EQ(ReadAll(cache), remote) << run.err;
      EXPECT_EQ(run.err.find("RemoteConfigManager"), std::string::npos) << run.err;
    } else {
      EXPECT_FALSE(fs::exists(cache));
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
      EXPECT_LT(run.err.size(), 4000u) << "no echo of the answer";
    }
  }
}

// A long clean run: a hundred customers, no warning or error line at all (so none from the
// sanitizers either), every file parses.
TEST_F(MainJobResilienceTest, AHundredCustomersRunCleanly) {
  const RunResult run = Play(100, 21);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(GameProcess::CountCustomers(run.out), 100);
  EXPECT_EQ(run.err, "");
  ExpectEveryFileParses(Data());
}

}  // namespace
