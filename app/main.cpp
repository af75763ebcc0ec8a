// Headless main job. Until the restaurant loop lands this runs an engine demo scene: it loads a
// scene asynchronously, spins a few objects with timers and routines for a number of frames,
// prints what happened and stores a run counter in the settings of the data folder.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/math/quaternion.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/timers.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/settings_store.h"
#include "platform/time/time.h"

namespace {

using platform::Component;

struct Stats {
  int ticks = 0;
  int timerFires = 0;
  int routineSteps = 0;
};
Stats g_stats;

class Spinner : public Component {
  PLATFORM_COMPONENT(Spinner)

 public:
  void OnCreate() override {
    _speed = platform::Random::Range(30.0f, 180.0f);
    platform::Timers::Repeat(this, 0.5f, [] { ++g_stats.timerFires; });
    StartRoutine(Pulse());
  }
  void Tick() override {
    ++g_stats.ticks;
    platform::Transform& t = GetGameObject().GetTransform();
    t.SetRotation(platform::Quaternion::Euler(0, _speed * platform::Time::DeltaTime(), 0) *
                  t.Rotation());
  }

 private:
  platform::Routine Pulse() {
    for (;;) {
      ++g_stats.routineSteps;
      co_await platform::WaitForSeconds(1.0f);
    }
  }
  float _speed = 90.0f;
};

void PrintHelp() {
  std::puts(
      "usage: kitchen_chop [--frames N] [--seed S] [--data-dir DIR] [--verbose] [--help]\n"
      "Runs the engine demo scene headless and prints what happened.");
}

bool ParseInt(const char* text, int& out) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 1000000) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  int seed = 1;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](int& out) {
      if (i + 1 >= argc || !ParseInt(argv[++i], out)) {
        std::fprintf(stderr, "kitchen_chop: %s needs a whole number\n", arg.c_str());
        std::exit(2);
      }
    };
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    } else if (arg == "--frames") {
      value(frames);
    } else if (arg == "--seed") {
      value(seed);
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (arg == "--data-dir") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "kitchen_chop: --data-dir needs a folder\n");
        return 2;
      }
      platform::DataFolder::SetPath(argv[++i]);
    } else {
      std::fprintf(stderr, "kitchen_chop: unknown option %s (see --help)\n", arg.c_str());
      return 2;
    }
  }
  if (!verbose) platform::SetMinLogLevel(platform::LogLevel::kWarning);
  if (!platform::DataFolder::Ensure()) {
    std::fprintf(stderr, "kitchen_chop: cannot create the data folder %s\n",
                 platform::DataFolder::Path().c_str());
    return 1;
  }

  platform::Random::InitState(static_cast<std::uint32_t>(seed));
  platform::Engine engine;
  platform::SceneManager::Register("DemoScene", [](platform::Scene& scene) {
    for (int i = 0; i < 3; ++i) {
      scene.CreateObject("Spinner " + std::to_string(i))->AddComponent<Spinner>();
    }
  });
  auto load = platform::SceneManager::LoadSceneAsync("DemoScene");
  int loadFrames = 0;
  engine.RunUntil([&] { return load->IsDone(); }, 100);
  loadFrames = static_cast<int>(engine.Clock().FrameCount());
  engine.RunFrames(frames);

  int runs = platform::Settings::GetInt("demo_runs", 0) + 1;
  platform::Settings::SetInt("demo_runs", runs);
  bool saved = platform::Settings::Save();
  std::printf("scene \"DemoScene\" loaded after %d frames\n", loadFrames);
  std::printf("%d frames, %.2f s game time: %d ticks, %d timer fires, %d routine steps\n", frames,
              platform::Time::TimeSinceStart(), g_stats.ticks, g_stats.timerFires,
              g_stats.routineSteps);
  std::printf("run %d stored in %s\n", runs, platform::DataFolder::Path().c_str());
  if (!saved) {
    std::fprintf(stderr, "kitchen_chop: the settings could not be saved\n");
    return 1;
  }
  return 0;
}
