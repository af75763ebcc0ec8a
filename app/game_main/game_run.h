// The headless main job: starts the engine, the content and the publisher kit, loads the
// loading scene (which loads "SampleScene") and lets the autoplay serve customers until the
// asked number has been served and the game has moved on to the next level, then quits, which
// saves the stored settings.
//
// One line per served customer goes to `out` as soon as it is rated, a day line when a day
// result has been credited, the knife the run starts with and a "shop ..." line for every
// purchase, equipped knife and closing of the shop (shop_recorder.h), and a summary at the end with
// how often each stage kind was played. Errors (unwritable data folder, a game that stops moving,
// settings that cannot be saved) go to `err` with a non-zero exit code. One run per process: the
// engine, the registries and the kit are process-wide.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/game_main/game_options.h"
#include "game/level_result_settings.h"
#include "game/model/game_types.h"

namespace game_main {

struct ServedCustomer {
  int levelNumber = 0;  // 0-based, as stored ("current_level_number")
  int day = 0;          // 1-based
  std::string recipe;
  int cuts = 0;
  int stars = 0;
  int starsTotal = 0;
  float levelResult = 0.0f;
  CustomerReactionType reaction = CustomerReactionType::None;
  int coins = 0;
  int balance = 0;              // the stored balance after the payment
  std::size_t liveObjects = 0;  // scene objects alive when the customer was rated
  // The stages played, in order, and the drop of the level result each one applied (before the
  // restaurant's random fault).
  std::vector<LevelStageType> stages;
  std::vector<float> penalties;
};

struct GameRunResult {
  int exitCode = 0;
  std::vector<ServedCustomer> customers;
  int days = 0;  // day results credited
  int startLevelNumber = 0;
  int startCoins = 0;
  int finalLevelNumber = 0;  // the stored level number at the end (the next customer's)
  int finalCoins = 0;
  long long frames = 0;
  std::string error;
  // The shop: the knife of the run's first level, the knives bought (content keys) and the
  // knife of the level built when the shop closed (empty when it never did).
  std::string startKnife;
  std::vector<std::string> knivesBought;
  std::string knifeAfterShop;
  // What the shop's purchases changed the balance by, before serving this (0-based) level
  // number; -1 without a purchase.
  int shopCoinsDelta = 0;
  int shopLevelNumber = -1;
};

// Frames one customer may take before the run is called stuck (10 minutes at 60 fps).
inline constexpr int MAX_FRAMES_PER_CUSTOMER = 60 * 60 * 10;

// Test hooks into the frame loop: before each frame's events are read (false stops the run as a
// closed window does) and after each frame was stepped and drawn (`frames` frames so far).
struct RunHooks {
  std::function<bool(long long frames)> beforeFrame;
  std::function<void(long long frames)> afterFrame;
  // False keeps the autoplay's finger off, also headless: the hooks play.
  bool autoplay = true;
};

// With --window a person plays at real speed; with --screenshot the frames are the headless
// run's fixed 1/60 s steps, drawn in the window or off-screen.
GameRunResult RunGame(const GameOptions& options, std::ostream& out, std::ostream& err,
                      const RunHooks* hooks = nullptr);

// "very happy", "happy", "sad", "very sad" or "none".
const char* ReactionName(CustomerReactionType reaction);

// The customer's line as printed.
std::string FormatCustomerLine(const ServedCustomer& customer);

// "stages played: CuttingBoardStage 9, PlateStage 12" in the enum's order.
std::string FormatStagesPlayed(const std::vector<ServedCustomer>& customers);

}  // namespace game_main
