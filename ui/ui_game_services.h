// What the screens read of, and ask from, the restaurant loop, reached through one registry.
//
// `ui` is a dependency of `game`: the screens see only the shared kitchen types of game/model,
// never the rest of game. The restaurant
// registers an IUIGameFlow (SetGameFlow) and clears it when removed (ClearGameFlow only clears
// the flow it is given). Levels and stages are seen through IUILevel / IUIStage views that the
// game keeps alive while they are current. While no flow is registered the screens see no level,
// the stored "current_level_number" and "coins_count", no day data, and requests are logged.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game/model/game_types.h"
#include "game/model/level_behaviour_state.h"
#include "platform/events/subscription.h"

class ContentRoom;

namespace platform {
class Component;
}

// A kitchen stage as the cooking screen and its panels see it.
class IUIStage {
 public:
  virtual ~IUIStage() = default;
  virtual LevelStageType StageType() const = 0;
  // The current value is delivered at once.
  virtual platform::Subscription SubscribeState(
      std::function<void(LevelBehaviourState)> observer) = 0;
  virtual platform::Subscription SubscribeProgress(std::function<void(float)> observer) = 0;
  // The stage component itself, for panels that need the concrete stage.
  virtual platform::Component* StageComponent() const = 0;
  // The cutting board's phase; nullopt for every other stage.
  virtual std::optional<CuttingBoardLevelStageState> CuttingBoardPhase() const {
    return std::nullopt;
  }
  virtual void StartClearStage() {}
};

// A cooking level.
class IUILevel {
 public:
  virtual ~IUILevel() = default;
  // Current value at once; null while no stage runs.
  virtual platform::Subscription SubscribeCurrentLevelStage(
      std::function<void(IUIStage*)> observer) = 0;
  virtual platform::Subscription SubscribeState(std::function<void(LevelState)> observer) = 0;
  virtual IUIStage* CurrentLevelStage() const = 0;
  virtual void StartNextStage() = 0;
};

// The scales and spawner of the fridge stage, for the recipe ribbon.
class IUIFridgeStage {
 public:
  virtual ~IUIFridgeStage() = default;
  // (ingredient type, emotion, entered) of the scales container.
  virtual platform::Subscription SubscribeIngredientEvent(
      std::function<void(IngredientType, IngredientEmotion, bool)> observer) = 0;
  // The spawn controller's mass factor (0..1); current value at once.
  virtual platform::Subscription SubscribeMassFactor(std::function<void(float)> observer) = 0;
};

// Where the current level stands in its day.
struct UIDayInfo {
  int dayIndex = 0;        // 0-based
  int recipesCount = 0;    // recipes of the day
  int recipePosition = 0;  // the current recipe's position in its day
};

// One level's stored result in the day progress.
struct UILevelResult {
  CustomerReactionType customerReactionType = CustomerReactionType::None;
  int coinsReward = 0;
  float levelResult = 0.0f;
};

// One rating threshold, in the table's own order.
struct UIResultThreshold {
  float maxLevelResult = 0.0f;
  CustomerReactionType customerReactionType = CustomerReactionType::None;
  float coinsRewardMultiplier = 1.0f;
};

class IUIGameFlow {
 public:
  virtual ~IUIGameFlow() = default;
  // The restaurant's current level; current value at once, null between levels.
  virtual platform::Subscription SubscribeCurrentLevel(std::function<void(IUILevel*)> observer) = 0;
  virtual IUILevel* CurrentLevel() = 0;
  // Restaurant::StartCooking.
  virtual void StartCooking() = 0;
  // GameManager::CreateNextLevel.
  virtual void CreateNextLevel() = 0;
  // StatisticsManager::CurrentLevelNumber (0-based) and CoinsCount.
  virtual int CurrentLevelNumber() = 0;
  virtual int CoinsCount() = 0;
  // The day of the current recipe; nullopt when no recipe data exists.
  virtual std::optional<UIDayInfo> CurrentDay() = 0;
  // The stored day-progress entry at `position`; nullopt when there is none.
  virtual std::optional<UILevelResult> DayLevelResult(int position) = 0;
  // LevelResultSettings::resultInfos.
  virtual std::vector<UIResultThreshold> ResultInfos() = 0;
  // Restaurant::CreateContentRoom: the delivery room, set up; null when there is none.
  virtual ContentRoom* CreateContentRoom() { return nullptr; }
};

class UIGameServices {
 public:
  // The registered flow, or the fallback described at the top.
  static IUIGameFlow& GameFlow();
  static bool HasGameFlow();
  static void SetGameFlow(IUIGameFlow* flow);
  static void ClearGameFlow(IUIGameFlow* flow);
};
