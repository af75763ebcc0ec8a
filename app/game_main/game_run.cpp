/*
 * Plays one session of the game from start-up to summary and returns what happened together with
 * an exit code. RunGame checks the data folder, seeds the random source, brings up the engine and
 * the content, and then loops: attach listeners, test the stop conditions, move the finger, step
 * the engine and draw if there is a view. CustomerRecorder and the callbacks subscribed in RunGame
 * write to the same result and output stream as the loop, and the loop reads the number of
 * recorded customers to decide when to stop. The formatting functions work from their arguments
 * alone.
 */
#include "app/game_main/game_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <thread>

#include "app/content/default_content.h"
#include "app/game_main/autoplay.h"
#include "app/game_main/sample_scene.h"
#include "app/game_main/shop_recorder.h"
#include "app/game_main/stage_players.h"
#include "cutting/cut_with_knife_objects_level_stage.h"
#include "cutting/cutting_board_level_stage.h"
#include "foundation/storage/stored_settings.h"
#include "game/day_progress_controller.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "game/model/recipe.h"
#include "game/restaurant.h"
#include "game/statistics_manager.h"
#include "platform/events/subscription.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template_registry.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/json.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/text_file.h"
#include "platform/window/game_view.h"
#include "publisher_kit/novari.h"
#include "publisher_kit/novari_app.h"
#include "ui/day_result_screen.h"
#include "ui/rate_us_popup.h"

namespace game_main {

namespace {

// Whether a file can be written in the data folder (made when missing).
bool DataFolderWritable(std::string& why) {
  const std::string folder = platform::DataFolder::Path();
  if (!platform::DataFolder::Ensure()) {
    why = "cannot create the data folder " + folder;
    return false;
  }
  const auto probe = platform::JoinPath(folder, ".write_probe");
  // A real write is tried because a folder can exist and still refuse new files. The probe file is
  // removed afterwards, and a failure to remove it does not matter to the answer.
  if (!probe || !platform::WriteTextFileAtomic(*probe, "ok")) {
    why = "the data folder " + folder + " is not writable";
    return false;
  }
  std::remove(probe->c_str());
  return true;
}

// A start-up step; what it throws is logged and the run goes on, as in a frame step.
template <class F>
void StartupStep(const char* name, F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    platform::LogError("Start-up step ", name, " threw: ", platform::TextPrefix(e.what(), 200));
  } catch (...) {
    platform::LogError("Start-up step ", name, " threw an unknown exception");
  }
}

// Stars of a cutting board: the thresholds its cutting progress reached. Cuts on the counter
// count too.
void ReadBoard(Level& level, ServedCustomer& served) {
  for (LevelStage* stage : level.CurrentLevelStages()) {
    if (auto* counter = dynamic_cast<CutWithKnifeObjectsLevelStage*>(stage)) {
      served.cuts += counter->CutObjectsCounter();
      continue;
    }
    auto* board = dynamic_cast<CuttingBoardLevelStage*>(stage);
    if (!board) continue;
    served.cuts += static_cast<int>(std::lround(board->CutObjectsCounter()));
    const auto& thresholds = board->CuttingProgressInfos();
    // Thresholds are scaled by the last one, so the last star needs a progress of 1: thresholds of
    // 2, 4 and 5 give stars at 0.4, 0.8 and 1.0. With an empty list the 1.0 merely avoids calling
    // back() on it.
    const float last = thresholds.empty() ? 1.0f : thresholds.back().needCutCountFactor;
    const float progress = board->StageProgress().Value();
    for (const auto& info : thresholds) {
      ++served.starsTotal;
      // The small tolerance still grants a star when rounding leaves the progress a hair under its
      // threshold.
      if (info.needCutCountFactor / last <= progress + 1e-6f) ++served.stars;
    }
  }
}

// Listens to the restaurant and records every rated customer.
class CustomerRecorder {
 public:
  CustomerRecorder(std::ostream& out, GameRunResult& result) : _out(out), _result(result) {}

  void Watch() {
    GameManager* game = GameManager::InstanceIfExist();
    Restaurant* restaurant = game ? game->CurrentRestaurant() : nullptr;
    // The loop calls this on every pass, so a restaurant that is already watched is passed over.
    // Before the game manager or its restaurant exists nothing is done, and a later pass tries
    // again.
    if (!restaurant || restaurant == _restaurant.Get()) return;
    // Stored ahead of the subscription because the callbacks lead to Record, which needs the
    // restaurant.
    _restaurant = restaurant;
    _levelWatch = restaurant->CurrentLevel().Subscribe(
        [this](const platform::Handle<Level>& level) { OnLevel(level); });
  }

 private:
  void OnLevel(const platform::Handle<Level>& handle) {
    // The old level's listeners go before the lists are cleared, so none of them can write into
    // the next customer's record.
    _levelState.Dispose();
    _levelStage.Dispose();
    _stageState.Dispose();
    _stages.clear();
    _penalties.clear();
    _stageStartResult = 1.0f;
    _rated = false;
    if (!handle.Get()) return;
    // Subscribed after the restaurant's own listener, so the rating is done when this runs.
    _levelState = handle.Get()->CurrentState().Subscribe([this, handle](const Level::State& s) {
      if (s == Level::State::LastStageFinishing) Record(handle.Get());
    });
    _levelStage = handle.Get()->CurrentLevelStage().Subscribe(
        [this, handle](const platform::Handle<LevelStage>& stage) { OnStage(handle, stage); });
  }

  // A stage's penalty is the drop of the level result from its start to the next stage's start
  // or, for the last one, to its finishing report (taken before the level rates the dish).
  void OnStage(const platform::Handle<Level>& level, const platform::Handle<LevelStage>& stage) {
    _stageState.Dispose();
    if (!level.Get() || !stage.Get() || _rated) return;
    // Closes the stage before this one, and must run before the push below or the drop would be
    // booked on the new stage. If the first stage starts at a result of 1.0 and the second at 0.8,
    // the first gets 0.2. At the first stage the list is still empty and the call does nothing.
    TakePenalty(level.Get());
    _stages.push_back(stage.Get()->StageType());
    _penalties.push_back(0.0f);
    _stageStartResult = level.Get()->LevelResult();
    // Subscribed before the level's own listener: runs before the rating.
    _stageState =
        stage.Get()->CurrentState().Subscribe([this, level](const LevelBehaviourState& s) {
          if (s == LevelBehaviourState::Finishing && level.Get()) TakePenalty(level.Get());
        });
  }

  void TakePenalty(Level* level) {
    if (_rated || _penalties.empty()) return;
    // Assigned and not added: a stage can be measured when it reports Finishing and again when the
    // next one starts, and the later measure replaces the earlier.
    _penalties.back() = _stageStartResult - level->LevelResult();
  }

  void Record(Level* level) {
    Restaurant* restaurant = _restaurant.Get();
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (!level || !restaurant || !statistics) return;
    // From here until the next level resets the flag, OnStage and TakePenalty do nothing, so a
    // result changed by the rating is not taken for a stage's penalty.
    _rated = true;
    ServedCustomer served;
    served.stages = _stages;
    served.penalties = _penalties;
    // The level number stays as stored and gains its one in FormatCustomerLine, whereas the day
    // gains its one already here; adding one again in either place would shift the printed line.
    served.levelNumber = restaurant->LevelNumber();
    served.day = restaurant->CurrentDay() + 1;
    if (Recipe* recipe = restaurant->CurrentRecipe()) {
      served.recipe = recipe->recipeName.empty() ? recipe->recipeKey : recipe->recipeName;
    }
    ReadBoard(*level, served);
    served.levelResult = level->LevelResult();
    const auto entries = DayProgressController::GetDayProgressData().levelResultDatas;
    const int position = restaurant->CurrentRecipeIndexInDay();
    // The day's results are looked up by the recipe's place in the day. Without an entry there,
    // the reaction and the coins keep the values a new ServedCustomer starts with.
    if (position >= 0 && position < static_cast<int>(entries.size())) {
      served.reaction = entries[static_cast<std::size_t>(position)].customerReactionType;
      served.coins = entries[static_cast<std::size_t>(position)].coinsReward;
    }
    served.balance = statistics->CoinsCount().Value();
    served.liveObjects = platform::GameObject::LiveCount();
    // Written before the push, because the record is moved from there. The push is also what the
    // main loop notices as progress.
    _out << FormatCustomerLine(served) << std::endl;
    _result.customers.push_back(std::move(served));
  }

  // Both are references, so the stream and the result have to outlive the recorder; RunGame
  // declares the result ahead of it.
  std::ostream& _out;
  GameRunResult& _result;
  platform::Handle<Restaurant> _restaurant;
  platform::ScopedSubscription _levelWatch;
  platform::ScopedSubscription _levelState;
  platform::ScopedSubscription _levelStage;
  platform::ScopedSubscription _stageState;
  // Parallel lists: entry i of both belongs to the i-th stage recorded for the current level.
  std::vector<LevelStageType> _stages;
  std::vector<float> _penalties;
  // The level result when the newest stage began, from which its penalty is measured.
  float _stageStartResult = 1.0f;
  bool _rated = false;
};

// As the game reads them (clamped), so no sum below overflows.
int StoredLevelNumber() {
  return StatisticsManager::SaneLevelNumber(
      StoredSettings::GetInt(StatisticsManager::CURRENT_LEVEL_NUMBER_KEY, 0));
}
int StoredCoins() {
  return StatisticsManager::SaneCoinsCount(
      StoredSettings::GetInt(StatisticsManager::COINS_COUNT_KEY, 0));
}

}  // namespace

const char* ReactionName(CustomerReactionType reaction) {
  switch (reaction) {
    case CustomerReactionType::VeryHappy:
      return "very happy";
    case CustomerReactionType::Happy:
      return "happy";
    case CustomerReactionType::Sad:
      return "sad";
    case CustomerReactionType::VerySad:
      return "very sad";
    default:
      return "none";
  }
}

std::string FormatCustomerLine(const ServedCustomer& c) {
  char line[512];
  // A very long recipe name cuts the text at 511 characters and does not overrun the buffer.
  // Stages and penalties are appended to the string afterwards, so they are kept even then.
  std::snprintf(line, sizeof line,
                "level %d  day %d  %-16s  cuts %d  stars %d/%d  result %.2f  %-10s  +%d coins  "
                "balance %d",
                c.levelNumber + 1, c.day, c.recipe.c_str(), c.cuts, c.stars, c.starsTotal,
                static_cast<double>(c.levelResult), ReactionName(c.reaction), c.coins, c.balance);
  std::string text = line;
  text += "  stages ";
  for (std::size_t i = 0; i < c.stages.size(); ++i) {
    if (i > 0) text += '>';
    text += LevelStageTypeName(c.stages[i]);
  }
  text += "  penalties ";
  for (std::size_t i = 0; i < c.penalties.size(); ++i) {
    char penalty[32];
    // Adding 0.0 turns a negative zero into a plain one, which would otherwise print as -0.00.
    std::snprintf(penalty, sizeof penalty, "%s%.2f", i > 0 ? ">" : "",
                  static_cast<double>(c.penalties[i]) + 0.0);
    text += penalty;
  }
  return text;
}

std::string FormatStagesPlayed(const std::vector<ServedCustomer>& customers) {
  // Keyed by the stage type's number, so the types come out in the order of the enum and not in
  // the order they were played.
  std::map<int, int> played;
  for (const ServedCustomer& c : customers) {
    for (LevelStageType type : c.stages) ++played[static_cast<int>(type)];
  }
  std::string text = "stages played:";
  const char* separator = " ";
  for (const auto& [type, count] : played) {
    text += separator;
    text += LevelStageTypeName(static_cast<LevelStageType>(type));
    text += ' ' + std::to_string(count);
    separator = ", ";
  }
  if (played.empty()) text += " none";
  return text;
}

GameRunResult RunGame(const GameOptions& options, std::ostream& out, std::ostream& err,
                      const RunHooks* hooks) {
  GameRunResult result;
  // Failures leave through this lambda, which returns a copy of the result, so customers and
  // frames gathered before the failure still reach the caller.
  auto fail = [&](int code, const std::string& why) {
    result.exitCode = code;
    result.error = why;
    err << "kitchen_chop: " << why << std::endl;
    return result;
  };
  if (!options.verbose) platform::SetMinLogLevel(platform::LogLevel::kWarning);
  // The path has to be set before the folder is probed, and both come ahead of the engine so that
  // an unusable folder ends the run before anything has started.
  if (options.dataDir) platform::DataFolder::SetPath(*options.dataDir);
  if (std::string why; !DataFolderWritable(why)) return fail(1, why);

  // Seeded ahead of content registration and scene loading, so random draws made there follow from
  // the seed too.
  platform::Random::InitState(options.seed);
  // Teardown order: the kit's object and the listeners go before the engine, and the registered
  // templates go after it while the object table still exists (not at static destruction).
  struct TemplatesTeardown {
    ~TemplatesTeardown() { platform::TemplateRegistry::Clear(); }
  } templatesTeardown;
  // Locals are destroyed in reverse order of declaration, so the place of this line between the
  // two guards is what sets the teardown order.
  platform::Engine engine;
  struct KitTeardown {
    ~KitTeardown() { Novari::Shutdown(); }
  } kitTeardown;
  StartupStep("RegisterDefaultContent", [] { content::RegisterDefaultContent(); });
  StartupStep("RegisterGameContent", [] { RegisterGameContent(); });
  StartupStep("NovariApp::init", [] { NovariApp::init(); });

  result.startLevelNumber = StoredLevelNumber();
  result.startCoins = StoredCoins();
  // With a stored level number of 7 and 12 customers to serve, the target is 19.
  const int target = result.startLevelNumber + options.customers;
  CustomerRecorder recorder(out, result);
  ShopRecorder shopRecorder(out);
  platform::ScopedSubscription dayWatch(
      DayResultScreen::OnDayResultCreated().Subscribe([&](const DayResultScreen::ShownInfo& info) {
        ++result.days;
        out << "day result: day " << info.dayNumber << ", " << info.reactions.size()
            << " customers (";
        for (std::size_t i = 0; i < info.reactions.size(); ++i) {
          out << (i ? ", " : "") << ReactionName(info.reactions[i]);
        }
        // The day's second credit is already in the balance (committed with the last rating).
        out << "), the day's " << info.earnedCash << " coins credited again, balance "
            << StoredCoins() << ", "
            << (info.delivery ? DayResultScreen::DELIVERY_LABEL : DayResultScreen::CONTINUE_LABEL)
            << std::endl;
      }));
  Autoplay autoplay(options.seed);
  autoplay.SetReport([&](const std::string& line) { out << line << std::endl; });
  platform::ScopedSubscription storeWatch(
      RateUsPopupBase::OnStorePageOpened().Subscribe([&](const std::string& url) {
        out << "rate-us: the store page " << url << " is recorded, not opened" << std::endl;
      }));

  // The window (a person plays, or watches the autoplay) or the off-screen view of a screenshot.
  std::unique_ptr<platform::GameView> view;
  if (options.window || options.screenshot) {
    platform::WindowSettings settings;
    settings.offscreen = !options.window;
    settings.vsync = options.window && !options.screenshot;
    std::string why;
    view = platform::GameView::Open(settings, why);
    if (!view) return fail(1, why);
    if (options.window) {
      out << "kitchen_chop: window open (" << view->Window().Width() << "x"
          << view->Window().Height() << "); Escape pauses, closing the window quits" << std::endl;
    }
  }
  // The finger plays in every run without a window and in a window with --autoplay; in both cases
  // the hooks can still switch it off.
  const bool fingerPlays = (!options.window || options.autoplay) && (!hooks || hooks->autoplay);
  // Only a window without a screenshot follows the clock. The other runs step by the engine's
  // fixed frame time, so the length of a step does not depend on how fast the machine is.
  const bool realTime = options.window && !options.screenshot;
  // 0: no limit.
  long long frameLimit = 0;
  // An explicit --frames wins, and a screenshot without a window falls back to 300. A window with
  // a screenshot but no --frames has no limit, and its picture is taken after the loop.
  if (options.frames) {
    frameLimit = *options.frames;
  } else if (options.screenshot && !options.window) {
    frameLimit = GameOptions::DEFAULT_SCREENSHOT_FRAMES;
  }
  const std::string from = " from level " + std::to_string(result.startLevelNumber + 1) + " with " +
                           std::to_string(result.startCoins) + " coins (seed " +
                           std::to_string(options.seed) + ", data in " +
                           platform::DataFolder::Path() + ")";
  if (options.screenshot) {
    out << "kitchen_chop: autoplay for a screenshot" << from << std::endl;
  } else if (options.window) {
    out << "kitchen_chop: playing in a window" << from << std::endl;
  } else {
    out << "kitchen_chop: serving " << options.customers << " customers" << from << std::endl;
  }
  StartupStep("LoadScene", [] { platform::SceneManager::LoadScene(LOADING_SCENE); });

  const float frame = engine.Settings().frameDeltaTime;
  long long lastProgressFrame = 0;
  std::size_t served = 0;
  int level = StoredLevelNumber();
  double played = 0.0;  // seconds the game has run (pauses excluded)
  bool paused = false;
  auto lastClock = std::chrono::steady_clock::now();
  while (true) {
    // Returning false from the hook ends the run in the normal way, with the summary below.
    if (hooks && hooks->beforeFrame && !hooks->beforeFrame(result.frames)) break;
    if (view) {
      const platform::WindowEvents events = view->PumpEvents();
      if (events.quit) break;
      // Toggles are applied one by one, so two in the same pass give a pause and a resume, and the
      // engine is told of both.
      for (int i = 0; i < events.pauseToggles; ++i) {
        paused = !paused;
        engine.SetAppPaused(paused);  // the application manager saves on pause
        view->SetPaused(paused);
        out << (paused ? "paused" : "resumed") << std::endl;
      }
    }
    recorder.Watch();
    shopRecorder.Watch();
    const int stored = StoredLevelNumber();
    // A frame limit replaces the customer count as the end of the run. Without a limit, a headless
    // run waits for the records and the stored level number: from a stored 7 with 12 customers it
    // needs 12 records and a stored number of at least 19.
    if (frameLimit > 0) {
      if (result.frames >= frameLimit) break;
    } else if (!options.window &&
               result.customers.size() >= static_cast<std::size_t>(options.customers) &&
               stored >= target) {
      break;
    }
    // Either a new record or a changed level number counts as progress and restarts the stall
    // count.
    if (result.customers.size() != served || stored != level) {
      served = result.customers.size();
      level = stored;
      lastProgressFrame = result.frames;
    }
    if (Novari::initState() == Novari::InitState::RemoteConfig) {
      // The kit waits for the configuration service (its time-out counts wall time): no frame
      // counts against the game meanwhile, and the loop does not spin.
      lastProgressFrame = result.frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Measured in frames stepped, so pauses do not count. It applies only when the finger plays,
    // as a person may leave the game idle for any length of time.
    if (fingerPlays && result.frames - lastProgressFrame > MAX_FRAMES_PER_CUSTOMER) {
      engine.Quit();
      return fail(1, "the game stopped moving at level " + std::to_string(stored + 1) + " after " +
                         std::to_string(result.customers.size()) + " customers; the autoplay was " +
                         autoplay.Doing());
    }
    float delta = frame;
    if (realTime) {
      const auto now = std::chrono::steady_clock::now();
      // A step is at most a tenth of a second: after a hitch of half a second the game moves on by
      // 0.1 s and the rest is dropped.
      delta = std::clamp(std::chrono::duration<float>(now - lastClock).count(), 0.0f, 0.1f);
      // Updated on paused passes as well, otherwise the whole pause would show up in the first
      // step after it.
      lastClock = now;
    }
    // While paused, the frame count and the played time stand still, but the view below goes on
    // drawing.
    if (!paused) {
      // The finger acts before the step, so its pointer events are there for the frame about to
      // run. It is given the game's played time and not the wall clock, which keeps its tap
      // spacing in step with the game.
      if (fingerPlays) autoplay.BeforeFrame(played);
      engine.Step(delta);
      played += delta;
      ++result.frames;
    }
    if (view) {
      view->Render();
      if (hooks && hooks->afterFrame) hooks->afterFrame(result.frames);
      // The count has already gone up for this frame, so with a limit of 300 the picture shows the
      // state after the 300th step, and the next pass leaves the loop.
      const bool last = frameLimit > 0 && result.frames >= frameLimit;
      if (last && options.screenshot) {
        std::string why;
        if (!view->Capture(*options.screenshot, why)) {
          engine.Quit();
          return fail(1, why);
        }
        out << "screenshot: " << *options.screenshot << " after " << result.frames << " frames"
            << std::endl;
      }
      if (options.window) view->Present();
    }
  }
  // A run that reached its limit wrote its picture inside the loop and is passed over here. What
  // remains is a run ended early or one without a limit.
  if (options.screenshot && !(frameLimit > 0 && result.frames >= frameLimit) && view) {
    // The window closed first: the last frame still makes the picture.
    std::string why;
    if (!view->Capture(*options.screenshot, why)) {
      engine.Quit();
      return fail(1, why);
    }
    out << "screenshot: " << *options.screenshot << " after " << result.frames << " frames"
        << std::endl;
  }

  engine.Quit();  // the application manager saves the stored settings
  // The outcome is kept and judged only at the end, so the summary is printed even if saving
  // failed.
  const bool saved = platform::Settings::Save();
  result.finalLevelNumber = StoredLevelNumber();
  result.finalCoins = StoredCoins();
  result.startKnife = shopRecorder.StartKnife();
  result.knivesBought = shopRecorder.KnivesBought();
  result.knifeAfterShop = shopRecorder.KnifeAfterShop();
  result.shopCoinsDelta = shopRecorder.CoinsDelta();
  result.shopLevelNumber = shopRecorder.VisitLevel();
  out << "served " << result.customers.size() << " customers over " << result.days
      << " finished days in " << result.frames << " frames (" << played << " s): coins "
      << result.startCoins << " -> " << result.finalCoins << ", stored level number "
      << result.finalLevelNumber << " (the next customer is level " << result.finalLevelNumber + 1
      << "), " << autoplay.Taps() << " taps and " << autoplay.Chops() << " chops" << std::endl;
  out << FormatStagesPlayed(result.customers) << std::endl;
  if (view) {
    const platform::RenderStats stats = view->Backend().Stats();
    out << "render: " << stats.drawCalls << " draw calls, " << stats.triangles << " triangles, "
        << stats.cachedMeshes << " meshes on the GPU in the last frame" << std::endl;
  }
  // A store that reports itself unwritable gets a message and leaves the exit code alone; if the
  // store is writable and the save still failed, the run ends with code 1.
  if (const std::string why = platform::Settings::Store().Unwritable(); !why.empty()) {
    // Said at the start; the run played on without saving, as it was told.
    err << "kitchen_chop: progress was not saved: " << why << std::endl;
  } else if (!saved) {
    return fail(1, "the stored settings could not be saved in " + platform::DataFolder::Path());
  }
  return result;
}

}  // namespace game_main
