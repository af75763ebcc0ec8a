// The main job in-process: one run of twelve customers over a fresh data folder (one run per
// process: the engine, registries and kit are process-wide), and the refusals before any start.
#include "app/game_main/game_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/game_main/finger.h"
#include "app/game_main/screen_points.h"
#include "cutting/cuttable.h"
#include "cutting/cuttables_controller.h"
#include "cutting/cutting_board.h"
#include "cutting/cutting_board_level_stage.h"
#include "cutting/knife.h"
#include "game/camera_controller.h"
#include "game/level.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/storage/test_folder.h"
#include "ui/game_screen.h"
#include "ui/gui_manager.h"
#include "ui/joystick_event_source.h"
#include "ui/screen.h"
#include "ui/screen_manager.h"

namespace game_main {
namespace {

nlohmann::json Stored(const std::string& folder, const char* kind) {
  std::ifstream in(folder + "/settings.json");
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  return json.is_object() && json.contains(kind) ? json[kind] : nlohmann::json::object();
}

nlohmann::json StoredInts(const std::string& folder) { return Stored(folder, "ints"); }

TEST(GameRunTest, TwelveCustomersAcrossADayStoreWhatTheyPrint) {
  platform::TestFolder folder;
  GameOptions options;
  options.customers = 12;
  options.seed = 3;
  options.dataDir = folder.Path();
  std::ostringstream out;
  std::ostringstream err;
  const GameRunResult result = RunGame(options, out, err);

  ASSERT_EQ(result.exitCode, 0) << err.str() << out.str();
  ASSERT_EQ(result.customers.size(), 12u) << out.str();
  EXPECT_EQ(result.startLevelNumber, 0);
  EXPECT_EQ(result.startCoins, 0);

  // One line per customer, in level order, with the running balance.
  std::set<int> days;
  int cuts = 0;
  int dayCoins = 0;
  for (std::size_t i = 0; i < result.customers.size(); ++i) {
    const ServedCustomer& c = result.customers[i];
    SCOPED_TRACE("customer " + std::to_string(i));
    EXPECT_EQ(c.levelNumber, static_cast<int>(i));
    EXPECT_FALSE(c.recipe.empty());
    EXPECT_GT(c.coins, 0);
    EXPECT_NE(c.reaction, CustomerReactionType::None);
    EXPECT_GE(c.levelResult, 0.0f);
    EXPECT_LE(c.levelResult, 1.0f);
    // The day's last customer brings the day's coins once more, in the same save; the shop's
    // purchases before this customer change the balance too.
    dayCoins = (i > 0 && result.customers[i - 1].day == c.day ? dayCoins : 0) + c.coins;
    const int shop = c.levelNumber == result.shopLevelNumber ? result.shopCoinsDelta : 0;
    const int extra = c.balance - c.coins - shop - (i > 0 ? result.customers[i - 1].balance : 0);
    const bool lastOfDay =
        i + 1 < result.customers.size() ? result.customers[i + 1].day != c.day : extra != 0;
    EXPECT_EQ(extra, lastOfDay ? dayCoins : 0);
    EXPECT_NE(out.str().find(FormatCustomerLine(c)), std::string::npos);
    // Every stage played is named, in order, with the penalty it applied.
    ASSERT_FALSE(c.stages.empty());
    EXPECT_EQ(c.penalties.size(), c.stages.size());
    for (float penalty : c.penalties) EXPECT_GE(penalty, 0.0f);
    EXPECT_NE(FormatCustomerLine(c).find("  stages "), std::string::npos);
    days.insert(c.day);

    cuts += c.cuts;
  }
  EXPECT_GE(days.size(), 2u) << "the run crosses a day boundary";
  EXPECT_NE(out.str().find(FormatStagesPlayed(result.customers)), std::string::npos);
  // Old levels, customers and screens go: the scene does not grow from customer to customer
  // beyond what the cut pieces of one dish add. The baseline takes in the first customer after
  // the first day result (what the first day result, delivery and shop visit set up once); the
  // day result's reaction icons stay pooled, two objects each, as many as the longest day has.
  std::size_t firstDay = 0;
  for (std::size_t i = 0; i < 4; ++i)
    firstDay = std::max(firstDay, result.customers[i].liveObjects);
  std::map<int, std::size_t> levelsOfDay;
  std::size_t longestDay = 0;
  for (const ServedCustomer& c : result.customers) {
    EXPECT_LE(c.liveObjects, firstDay + 40 + 2 * longestDay) << "level " << c.levelNumber;
    longestDay = std::max(longestDay, ++levelsOfDay[c.day]);
  }
  EXPECT_GE(result.days, 1);
  EXPECT_GT(cuts, 0) << "the autoplay's knife cuts through the touch path";

  // Once it can afford a knife the autoplay visits the shop: a coin pack for a rewarded advert,
  // a knife from the roulette, equipped; the level rebuilt on the way back has that knife.
  EXPECT_EQ(result.startKnife, "1001");
  ASSERT_EQ(result.knivesBought.size(), 1u) << out.str();
  EXPECT_EQ(result.knifeAfterShop, result.knivesBought[0]);
  EXPECT_GE(result.shopLevelNumber, 1);
  EXPECT_NE(out.str().find("shop bought knife "), std::string::npos);
  EXPECT_NE(out.str().find("shop bought 250 coins "), std::string::npos);
  EXPECT_NE(out.str().find("shop equipped knife "), std::string::npos);

  // The stored settings on disk hold exactly what was printed, and the purchase.
  EXPECT_EQ(result.finalLevelNumber, 12);
  const nlohmann::json ints = StoredInts(folder.Path());
  EXPECT_EQ(ints.value(result.knivesBought[0] + "_is_open", 0), 1);
  EXPECT_NE(Stored(folder.Path(), "strings")
                .value("shop_equipped_items_key", "")
                .find("\"itemKey\":\"" + result.knivesBought[0] + "\""),
            std::string::npos);
  EXPECT_EQ(ints.value("current_level_number", -1), result.finalLevelNumber);
  EXPECT_EQ(ints.value("coins_count", -1), result.finalCoins);
  EXPECT_NE(out.str().find("coins 0 -> " + std::to_string(result.finalCoins) +
                           ", stored level number 12"),
            std::string::npos)
      << out.str();
}

// A player's first press on the first board of a fresh run, through the touch path (platform
// input, the cooking screen's touch area, the player controller, the knife and its mover): the
// food is laid away from where the knife stands, the finger drags the knife over it and holds,
// and that press cuts.
TEST(GameRunTest, TheFirstPressOfAFreshRunDragsTheKnifeOverTheFoodAndCuts) {
  using Phase = CuttingBoardLevelStage::CuttingBoardLevelStageState;
  platform::TestFolder folder;
  GameOptions options;
  options.customers = 1;
  options.dataDir = folder.Path();
  enum class Step { kTapCustomer, kWaitForKnife, kSettle, kPress, kDone } step = Step::kTapCustomer;
  Finger finger;
  long long stepFrame = 0;
  int presses = 0;
  bool knifeSawThePress = false;
  float progressBeforePress = -1.0f;
  float progressAtRelease = -1.0f;
  platform::Vector3 knifeAtPress, knifeAtRelease;
  platform::Handle<Cuttable> aim;
  RunHooks hooks;
  hooks.autoplay = false;
  hooks.beforeFrame = [&](long long frames) {
    const double now = static_cast<double>(frames) / 60.0;
    if (finger.BeforeFrame()) return true;
    GUIManager* gui = GUIManager::InstanceIfExist();
    CustomUI::ScreenManager* screens = gui ? gui->ScreenManager() : nullptr;
    CustomUI::Screen* screen = screens ? screens->ActualScreen() : nullptr;
    auto* board = dynamic_cast<CuttingBoardLevelStage*>(RunningStage());
    Knife* knife = board && board->CuttingBoard() ? board->CuttingBoard()->CurrentKnife() : nullptr;
    Level* level = board ? board->CachedLevel() : nullptr;
    CameraController* rig = level ? level->CameraController() : nullptr;
    platform::Camera* camera = rig ? rig->CurrentCamera() : nullptr;
    switch (step) {
      case Step::kTapCustomer:
        // A tap on the customer screen starts cooking.
        if (screen && screen->CurrentScreenType() == CustomUI::ScreenType::CustomerScreen &&
            !GUIManager::IsInputLocked() && frames - stepFrame > 60) {
          finger.Tap(ScreenCentre(), now);
          stepFrame = frames;
        }
        if (board) step = Step::kWaitForKnife;
        break;
      case Step::kWaitForKnife:
        if (board && board->CurrentStageState().Value() == Phase::Cut && knife &&
            knife->CurrentKnifeBehaviorType() == Knife::KnifeBehaviorType::Cut &&
            !GUIManager::IsInputLocked()) {
          // Lay the food in a row along the board's far side, out of the blade's reach where
          // the knife stands, and let it settle.
          const std::vector<Cuttable*> food = CuttablesController::Cuttables();
          const platform::Vector3 centre = board->CuttingBoard()->CenterTransform()->Position();
          for (std::size_t i = 0; i < food.size(); ++i) {
            const float x =
                -1.2f + 2.4f * static_cast<float>(i) /
                            static_cast<float>(std::max<std::size_t>(1, food.size() - 1));
            food[i]->GetTransform().SetPosition(centre + platform::Vector3(x, 0.5f, 0.8f));
            if (platform::Rigidbody* body = food[i]->CachedRigidbody()) {
              body->SetVelocity(platform::Vector3::Zero);
              body->SetAngularVelocity(platform::Vector3::Zero);
            }
          }
          if (!food.empty()) aim = food.front();
          step = Step::kSettle;
          stepFrame = frames;
        }
        break;
      case Step::kSettle:
        if (frames - stepFrame > 60 && knife && board) {
          auto* area = screen ? dynamic_cast<GameScreen*>(screen) : nullptr;
          auto* touchArea = area ? dynamic_cast<platform::Component*>(area->Joystick()) : nullptr;
          progressBeforePress = board->StageProgress().Value();
          knifeAtPress = knife->GetTransform().Position();
          finger.Press(
              FreePointOver(touchArea ? &touchArea->GetGameObject() : nullptr, ScreenCentre()));
          ++presses;
          step = Step::kPress;
          stepFrame = frames;
        }
        break;
      case Step::kPress: {
        if (knife && knife->IsPointerDown()) knifeSawThePress = true;
        // Steer the finger so the knife goes over the aimed food, as a player does.
        const Cuttable* target = aim.Get();
        if (knife && camera && target) {
          platform::Vector3 to = target->Center();
          to.y = knife->GetTransform().Position().y;
          const platform::Vector3 from = knife->GetTransform().Position();
          if (platform::Vector3::Distance(from, to) > 0.05f) {
            const platform::Vector3 a = camera->WorldToScreenPoint(from);
            const platform::Vector3 b = camera->WorldToScreenPoint(to);
            platform::Vector2 drag{b.x - a.x, b.y - a.y};
            const float length = drag.Magnitude();
            if (length > 6.0f) drag = drag * (6.0f / length);
            finger.MoveTo(finger.Position() + drag);
          }
        }
        const bool cut = board && board->StageProgress().Value() > progressBeforePress;
        if (cut || frames - stepFrame > 240) {
          progressAtRelease = board ? board->StageProgress().Value() : -1.0f;
          if (knife) knifeAtRelease = knife->GetTransform().Position();
          finger.Release();
          step = Step::kDone;
        }
        break;
      }
      case Step::kDone:
        return false;
    }
    return frames < 60 * 60;
  };
  std::ostringstream out, err;
  const GameRunResult result = RunGame(options, out, err, &hooks);
  ASSERT_EQ(result.exitCode, 0) << err.str() << out.str();
  ASSERT_EQ(step, Step::kDone) << "the board never became ready for the knife\n" << out.str();
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(knifeSawThePress);
  EXPECT_EQ(progressBeforePress, 0.0f);
  EXPECT_GT(progressAtRelease, 0.0f) << "the first press did not cut";
  EXPECT_GT(platform::Vector3::Distance(knifeAtPress, knifeAtRelease), 0.5f)
      << "the knife did not follow the finger over the board";
}

TEST(GameRunTest, CustomerLineNamesTheStagesAndTheirPenalties) {
  ServedCustomer c;
  c.recipe = "Fried Egg";
  c.stages = {LevelStageType::CuttingBoardStage, LevelStageType::FryingPanStage,
              LevelStageType::PlateStage};
  c.penalties = {0.1f, 0.25f, 0.0f};
  const std::string line = FormatCustomerLine(c);
  EXPECT_NE(line.find("  stages CuttingBoardStage>FryingPanStage>PlateStage  penalties "
                      "0.10>0.25>0.00"),
            std::string::npos)
      << line;
  ServedCustomer other;
  other.stages = {LevelStageType::PlateStage};
  EXPECT_EQ(FormatStagesPlayed({c, other}),
            "stages played: CuttingBoardStage 1, FryingPanStage 1, PlateStage 2");
  EXPECT_EQ(FormatStagesPlayed({}), "stages played: none");
}

TEST(GameRunTest, AnUnusableDataFolderFailsBeforeTheGameStarts) {
  platform::TestFolder folder;
  const std::string file = folder.Path() + "/plain_file";
  std::ofstream(file) << "x";
  GameOptions options;
  options.dataDir = file + "/data";
  std::ostringstream out;
  std::ostringstream err;
  const GameRunResult result = RunGame(options, out, err);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.customers.empty());
  EXPECT_NE(err.str().find("kitchen_chop: cannot create the data folder"), std::string::npos)
      << err.str();
}

}  // namespace
}  // namespace game_main
